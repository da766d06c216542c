#include "platform/AudioSource.h"

#include "platform/World.h"

#include <utility>

namespace {
AudioDevice* g_device = nullptr;
AudioDevice::SoundsSwitch& Switch() {
    static AudioDevice::SoundsSwitch soundsOn;
    return soundsOn;
}
}  // namespace

AudioDevice* AudioDevice::Current() { return g_device; }
void AudioDevice::SetCurrent(AudioDevice* device) { g_device = device; }
void AudioDevice::SetSoundsSwitch(SoundsSwitch soundsOn) { Switch() = std::move(soundsOn); }

bool AudioDevice::SoundsOn() {
    const SoundsSwitch& soundsOn = Switch();
    return !soundsOn || soundsOn();
}

void AudioDevice::PlayOnce(const std::string& resourcePath, float volume) {
    AudioDevice* device = Current();
    World* world = World::Current();
    if (!device || !world || resourcePath.empty() || !SoundsOn()) return;
    std::string path = world->GetContent().ResolveSound(resourcePath);
    if (!path.empty()) device->Play(path, volume, false);
}

bool AudioSource::IsPlaying() const {
    if (!_playing) return false;
    AudioDevice* device = AudioDevice::Current();
    return !device || _channel < 0 || Loop || device->IsPlaying(_channel);
}

void AudioSource::Play() { PlayClip(Clip); }

void AudioSource::PlayClip(const std::string& clip) {
    Stop();
    if (!AudioDevice::SoundsOn()) return;  // sounds are off: the source stays silent
    _playing = true;
    AudioDevice* device = AudioDevice::Current();
    if (!device || clip.empty()) return;
    std::string path = GetWorld().GetContent().ResolveSound(clip);
    if (path.empty()) return;
    _channel = device->Play(path, Volume, Loop);
}

void AudioSource::Stop() {
    if (_channel >= 0 && AudioDevice::Current()) AudioDevice::Current()->Stop(_channel);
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
        .Field("PlayOnStart", &AudioSource::PlayOnStart);
}
