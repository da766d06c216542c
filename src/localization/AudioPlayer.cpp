/*
 * Starts and stops clips on the AudioSource of the player's object. Play works in a fixed order:
 * settings read, source found, a different clip cut off, the level checked, and only then the new
 * clip started and remembered in _paingClip. That remembered name lets a repeated request for a
 * sounding clip be ignored.
 */
#include "localization/AudioPlayer.h"

#include "localization/AudioManager.h"
#include "localization/Singleton.h"
#include "platform/AudioSource.h"
#include "platform/World.h"

void AudioPlayer::Awake() {
    _audioSource = GetComponent<AudioSource>();
    if (AudioSource* source = _audioSource.Get()) {
        Volume = source->Volume;
        _isPlaying = source->IsPlaying();
    }
}

void AudioPlayer::Play(const std::string& audioClip) {
    if (AudioManager* audio = Singleton<AudioManager>::Instance(); audio && !audio->Initialized)
        audio->InitializeManager();
    if (!_audioSource) _audioSource = GetComponent<AudioSource>();  // a source added after this player
    AudioSource* source = _audioSource.Get();
    if (!source) return;
    source->IsMusic = IsMusic;
    const std::string clip = IsMusic ? source->Clip : audioClip;
    if (source->IsPlaying()) {
        if (clip == _paingClip) return;
        source->Stop();
    }
    if (clip.empty()) return;
    const AudioDevice::Kind kind = IsMusic ? AudioDevice::Kind::Music : AudioDevice::Kind::Sound;
    if (AudioDevice::Level(kind) <= 0.0f) return;
    // Loop is only switched on here, never off, so an effect keeps what a subclass set beforehand,
    // as HeroSounds does.
    if (IsMusic) source->Loop = true;
    source->Volume = Volume;
    source->PlayClip(clip);
    _isPlaying = true;
    _paingClip = clip;
}

void AudioPlayer::Play(const std::string& audioClip, double delaySeconds) {
    GetWorld().After(*this, delaySeconds, [this, audioClip] { Play(audioClip); });
}

void AudioPlayer::Stop() {
    if (AudioSource* source = _audioSource.Get()) source->Stop();
    _isPlaying = false;
}
