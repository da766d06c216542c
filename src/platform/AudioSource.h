#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <functional>
#include <string>

// Plays sound clips (resource paths of .wav/.ogg files under content/) at a volume.
// Without a sound device (headless runs) it only remembers what it would play.
// A music source (IsMusic) plays its clip as the one background track of the device, looping;
// an effect source plays on a channel of its own beside the other sounds.
class AudioSource : public Component {
public:
    static constexpr const char* TYPE_NAME = "AudioSource";
    std::string Clip;
    float Volume = 1.0f;  // 0..1, before the player's music or sound volume
    bool Loop = false;
    bool PlayOnStart = false;
    bool IsMusic = false;  // follows the music setting instead of the sound one

    void Play();
    void PlayClip(const std::string& clip);
    void Stop();
    // A clip that finished by itself no longer counts as playing, nor a track another one replaced.
    bool IsPlaying() const;
    // The clip last started; empty before the first.
    const std::string& PlayingClip() const { return _clip; }

    void Start() override;
    void OnDestroy() override;
    static void DescribeFields(FieldTable<AudioSource>& table);

private:
    bool _playing = false;
    int _channel = -1;  // the device's channel, or its music track for a music source
    std::string _clip;
};

// The sound device the window frontend offers; none in headless runs.
class AudioDevice {
public:
    // Which of the player's settings a sound follows.
    enum class Kind { Sound, Music };

    virtual ~AudioDevice() = default;
    // Returns a channel number, or -1 when the clip cannot be played.
    virtual int Play(const std::string& filePath, float volume, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    // Stops every sound on every channel (the music track goes on).
    virtual void StopSounds() {}
    // The background track: one at a time, looping until stopped or replaced by the next one.
    // Returns the track's number, or -1 when the file cannot be played.
    virtual int PlayMusic(const std::string& /*filePath*/, float /*volume*/) { return -1; }
    virtual void StopMusic(int /*track*/) {}
    // Whether the track is the one playing now.
    virtual bool IsMusicPlaying(int /*track*/) const { return false; }
    virtual void SetMusicVolume(float /*volume*/) {}

    static AudioDevice* Current();
    static void SetCurrent(AudioDevice* device);
    // Plays a clip by resource path ("Sounds/Click") once, with no source to follow it.
    static void PlayOnce(const std::string& resourcePath, float volume = 1.0f);

    // The player's level for a kind of sound at this moment, 0 (off) to 1: the game answers from
    // its music and sound settings. Every sound, from a source or played once, asks it before it
    // reaches the device and plays at its own volume times the level; while it is 0, nothing of
    // that kind starts. Without an answer, everything plays at full level.
    using Levels = std::function<float(Kind)>;
    static void SetLevels(Levels levels);
    static float Level(Kind kind);
    static bool SoundsOn() { return Level(Kind::Sound) > 0.0f; }
    static bool MusicOn() { return Level(Kind::Music) > 0.0f; }

    // The player has just switched the kind off or turned its level down: what plays of it stops
    // at once (sounds) or goes quiet (music follows its new level, stopping at 0). Effect sources
    // of the world stop as well, so a looping one (a hero's steps) starts again only when asked.
    static void LevelsChanged(Kind kind);
};
