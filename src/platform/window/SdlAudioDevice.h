#pragma once

#include "platform/AudioSource.h"
#include "platform/Result.h"

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name behind Mix_Music

// Plays sound clips through SDL_mixer on 16 channels, and one background track streamed from
// its file beside them. Clips are read once and kept; a track is opened when it starts.
class SdlAudioDevice : public AudioDevice {
public:
    // Fails (and the game stays silent) when the machine has no sound output.
    static Result<std::unique_ptr<SdlAudioDevice>> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int Play(const std::string& filePath, float volume, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void StopSounds() override;
    int PlayMusic(const std::string& filePath, float volume) override;
    void StopMusic(int track) override;
    bool IsMusicPlaying(int track) const override;
    void SetMusicVolume(float volume) override;

private:
    SdlAudioDevice() = default;
    void FreeMusic();
    void ApplyMusicVolume() const;
    std::map<std::string, Mix_Chunk*> _clips;
    _Mix_Music* _music = nullptr;
    int _track = -1;            // the number of the track playing, -1 for none
    int _tracks = 0;            // tracks started so far
    float _trackVolume = 1.0f;  // the track's own volume
    float _musicLevel = 1.0f;   // the player's music volume
};
