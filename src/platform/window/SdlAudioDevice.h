#pragma once

#include "platform/AudioSource.h"
#include "platform/Result.h"

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

// Plays sound clips through SDL_mixer on 16 channels. Clips are read once and kept.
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

private:
    SdlAudioDevice() = default;
    std::map<std::string, Mix_Chunk*> _clips;
};
