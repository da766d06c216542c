#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <functional>
#include <string>

// Plays sound clips (resource paths of .wav/.ogg files under content/) at a volume.
// Without a sound device (headless runs) it only remembers what it would play.
class AudioSource : public Component {
public:
    static constexpr const char* TYPE_NAME = "AudioSource";
    std::string Clip;
    float Volume = 1.0f;  // 0..1
    bool Loop = false;
    bool PlayOnStart = false;

    void Play();
    void PlayClip(const std::string& clip);
    void Stop();
    // A clip that finished by itself no longer counts as playing.
    bool IsPlaying() const;

    void Start() override;
    void OnDestroy() override;
    static void DescribeFields(FieldTable<AudioSource>& table);

private:
    bool _playing = false;
    int _channel = -1;
};

// The sound device the window frontend offers; none in headless runs.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Returns a channel number, or -1 when the clip cannot be played.
    virtual int Play(const std::string& filePath, float volume, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    static AudioDevice* Current();
    static void SetCurrent(AudioDevice* device);
    // Plays a clip by resource path ("Sounds/Click") once, with no source to follow it.
    static void PlayOnce(const std::string& resourcePath, float volume = 1.0f);

    // Whether sounds may play at this moment: the game answers from the player's sound setting.
    // Every sound, from a source or played once, asks it before it reaches the device; while it
    // says no, nothing starts (sounds already playing go on). Without one, sounds always play.
    using SoundsSwitch = std::function<bool()>;
    static void SetSoundsSwitch(SoundsSwitch soundsOn);
    static bool SoundsOn();
};
