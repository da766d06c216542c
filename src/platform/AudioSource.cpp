/*
 * Plays sounds and music for the world's components through one shared device pointer, which may
 * be null. Volume comes from a shared levels function, where zero means switched off. Each source
 * keeps a playing flag and a device channel, with -1 for no channel, and starting a clip first
 * stops the one before.
 */
#include "platform/AudioSource.h"

#include "platform/World.h"

#include <algorithm>
#include <utility>

namespace {
// Only stored here, never deleted.
AudioDevice* g_device = nullptr;
AudioDevice::Levels& CurrentLevels() {
    static AudioDevice::Levels levels;
    return levels;
}
}  // namespace

AudioDevice* AudioDevice::Current() { return g_device; }
void AudioDevice::SetCurrent(AudioDevice* device) { g_device = device; }
void AudioDevice::SetLevels(Levels levels) { CurrentLevels() = std::move(levels); }

float AudioDevice::Level(Kind kind) {
    const Levels& levels = CurrentLevels();
    // Without a levels function everything plays at full level; a returned 1.5 counts as 1.0.
    return levels ? std::clamp(levels(kind), 0.0f, 1.0f) : 1.0f;
}

// Music follows a new level while it plays and its sources stop only at zero. A sound has the
// level multiplied into its volume when it starts, so any change stops the sounds instead. Nothing
// is restarted when a level rises again.
void AudioDevice::LevelsChanged(Kind kind) {
    const float level = Level(kind);
    World* world = World::Current();
    if (kind == Kind::Music) {
        if (level <= 0.0f && world)
            for (AudioSource* source : world->FindAll<AudioSource>(true))
                if (source->IsMusic) source->Stop();
        if (Current()) Current()->SetMusicVolume(level);
        return;
    }
    if (world)
        for (AudioSource* source : world->FindAll<AudioSource>(true))
            if (!source->IsMusic) source->Stop();
    // Sounds from PlayOnce belong to no source, so the loop above cannot reach them.
    if (Current()) Current()->StopSounds();
}

void AudioDevice::PlayOnce(const std::string& resourcePath, float volume) {
    AudioDevice* device = Current();
    World* world = World::Current();
    if (!device || !world || resourcePath.empty() || !SoundsOn()) return;
    std::string path = world->GetContent().ResolveSound(resourcePath);
    if (!path.empty()) device->Play(path, volume * Level(Kind::Sound), false);
}

bool AudioSource::IsPlaying() const {
    if (!_playing) return false;
    AudioDevice* device = AudioDevice::Current();
    // With no device or no channel there is no end to ask about, so the source counts as playing
    // until Stop.
    if (!device || _channel < 0) return true;
    if (IsMusic) return device->IsMusicPlaying(_channel);
    return Loop || device->IsPlaying(_channel);
}

void AudioSource::Play() { PlayClip(Clip); }

void AudioSource::PlayClip(const std::string& clip) {
    // Comes before the level check, so playing while switched off still ends the earlier clip, and
    // the early returns below leave the channel at -1.
    Stop();
    const AudioDevice::Kind kind = IsMusic ? AudioDevice::Kind::Music : AudioDevice::Kind::Sound;
    const float level = AudioDevice::Level(kind);
    if (level <= 0.0f) return;  // switched off: the source stays silent
    // Set before the device and clip checks, so IsPlaying answers true even when nothing can be
    // heard.
    _playing = true;
    _clip = clip;
    AudioDevice* device = AudioDevice::Current();
    if (!device || clip.empty()) return;
    std::string path = GetWorld().GetContent().ResolveSound(clip);
    if (path.empty()) return;
    // A track plays at its own volume; the player's music level is the device's music volume.
    if (IsMusic) {
        device->SetMusicVolume(level);
        _channel = device->PlayMusic(path, Volume);
    } else {
        // Volume 0.5 at level 0.4 starts at 0.2.
        _channel = device->Play(path, Volume * level, Loop);
    }
}

void AudioSource::Stop() {
    if (AudioDevice* device = AudioDevice::Current(); device && _channel >= 0) {
        if (!IsMusic)
            device->Stop(_channel);
        else if (device->IsMusicPlaying(_channel))
            device->StopMusic(_channel);  // never a track another source started since
    }
    // Clearing the channel makes a second Stop harmless, as when OnDestroy follows one.
    _channel = -1;
    _playing = false;
}

void AudioSource::Start() {
    if (PlayOnStart) Play();
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::DescribeFields(FieldTable<AudioSource>& table) {
    table.Field("Clip", &AudioSource::Clip)
        .Field("Volume", &AudioSource::Volume, field_ranges::UNIT_INTERVAL)
        .Field("Loop", &AudioSource::Loop)
        .Field("PlayOnStart", &AudioSource::PlayOnStart)
        .Field("IsMusic", &AudioSource::IsMusic);
}
