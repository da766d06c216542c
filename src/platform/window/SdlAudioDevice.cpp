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
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return R::Fail("no sound: " + error);
    }
    Mix_AllocateChannels(CHANNELS);
    // The background tracks are Ogg Vorbis; without its decoder the game plays on without music.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Info(std::string("no music: ") + Mix_GetError());
    return R::Ok(std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice()));
}

SdlAudioDevice::~SdlAudioDevice() {
    FreeMusic();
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
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return channel;
}

void SdlAudioDevice::Stop(int channel) {
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudioDevice::IsPlaying(int channel) const { return channel >= 0 && Mix_Playing(channel) != 0; }

void SdlAudioDevice::StopSounds() { Mix_HaltChannel(-1); }

void SdlAudioDevice::FreeMusic() {
    if (!_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(_music);
    _music = nullptr;
    _track = -1;
}

void SdlAudioDevice::ApplyMusicVolume() const {
    Mix_VolumeMusic(static_cast<int>(std::clamp(_trackVolume * _musicLevel, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int SdlAudioDevice::PlayMusic(const std::string& filePath, float volume) {
    FreeMusic();
    _music = Mix_LoadMUS(filePath.c_str());
    if (!_music) {
        Log::Warning("music \"" + filePath + "\" cannot be played: " + Mix_GetError());
        return -1;
    }
    _trackVolume = volume;
    ApplyMusicVolume();
    // Ogg Vorbis loops sample-exact: the track's end runs straight into its start.
    if (Mix_PlayMusic(_music, -1) != 0) {
        Log::Warning("music \"" + filePath + "\" cannot be played: " + Mix_GetError());
        FreeMusic();
        return -1;
    }
    _track = _tracks++;
    return _track;
}

void SdlAudioDevice::StopMusic(int track) {
    if (track >= 0 && track == _track) FreeMusic();
}

bool SdlAudioDevice::IsMusicPlaying(int track) const {
    return track >= 0 && track == _track && Mix_PlayingMusic() != 0;
}

void SdlAudioDevice::SetMusicVolume(float volume) {
    _musicLevel = volume;
    ApplyMusicVolume();
}
