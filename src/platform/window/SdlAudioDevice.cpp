/*
 * Opens SDL's audio subsystem and the mixer, then plays clips by file path on whichever channel is
 * free. Play hands out a channel number, or a negative one when nothing plays, which Stop and
 * IsPlaying accept as "no sound".
 */
#include "platform/window/SdlAudioDevice.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace {
constexpr int CHANNELS = 16;
}

Result<std::unique_ptr<SdlAudioDevice>> SdlAudioDevice::Open() {
    using R = Result<std::unique_ptr<SdlAudioDevice>>;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return R::Fail(std::string("no sound: ") + SDL_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the shutdown, which could replace the pending error text.
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return R::Fail("no sound: " + error);
    }
    Mix_AllocateChannels(CHANNELS);
    return R::Ok(std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice()));
}

SdlAudioDevice::~SdlAudioDevice() {
    // Playback stops first because channels read from the clips, and the clips are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [path, clip] : _clips)
        if (clip) Mix_FreeChunk(clip);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::Play(const std::string& filePath, float volume, bool loop) {
    auto found = _clips.find(filePath);
    if (found == _clips.end()) {
        Mix_Chunk* clip = Mix_LoadWAV(filePath.c_str());
        if (!clip) Log::Warning("sound \"" + filePath + "\" cannot be played: " + Mix_GetError());
        found = _clips.emplace(filePath, clip).first;  // a clip that failed is not tried again
    }
    if (!found->second) return -1;
    int channel = Mix_PlayChannel(-1, found->second, loop ? -1 : 0);
    // The channel is known only once playing has started, so its volume follows; 0.5 becomes 64 of
    // 128.
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return channel;
}

void SdlAudioDevice::Stop(int channel) {
    // The mixer takes -1 as every channel, so a failed Play's result must not get through.
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudioDevice::IsPlaying(int channel) const { return channel >= 0 && Mix_Playing(channel) != 0; }
