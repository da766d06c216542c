#include "platform/window/SdlAudioDevice.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <type_traits>

namespace {
constexpr int CHANNELS = 16;
// SDL_mixer and the codec, synthesiser and sound-server libraries it pulls in are loaded only when
// a window opens the sound output: a headless run never loads them.
constexpr const char* MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";

// The SDL_mixer functions the device calls, looked up once in the loaded library.
struct Mixer {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWavRw = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_LoadMUS) LoadMusic = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
};

// The loaded library's functions, or the reason it cannot be used. Loaded once per process and
// kept (unloading a sound library under a running audio thread is not safe).
Result<const Mixer*> LoadMixer() {
    static Mixer mixer;
    static std::string error;
    static bool tried = false;
    if (!tried) {
        tried = true;
        void* library = dlopen(MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* reason = dlerror();
            error = std::string(MIXER_LIBRARY) + " cannot be loaded: " + (reason ? reason : "unknown reason");
        } else {
            auto find = [&](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
                if (!function && error.empty()) error = std::string(MIXER_LIBRARY) + " has no " + name;
            };
            find(mixer.OpenAudio, "Mix_OpenAudio");
            find(mixer.AllocateChannels, "Mix_AllocateChannels");
            find(mixer.HaltChannel, "Mix_HaltChannel");
            find(mixer.FreeChunk, "Mix_FreeChunk");
            find(mixer.CloseAudio, "Mix_CloseAudio");
            find(mixer.LoadWavRw, "Mix_LoadWAV_RW");
            find(mixer.PlayChannelTimed, "Mix_PlayChannelTimed");
            find(mixer.Volume, "Mix_Volume");
            find(mixer.Playing, "Mix_Playing");
            find(mixer.Init, "Mix_Init");
            find(mixer.LoadMusic, "Mix_LoadMUS");
            find(mixer.PlayMusic, "Mix_PlayMusic");
            find(mixer.HaltMusic, "Mix_HaltMusic");
            find(mixer.FreeMusic, "Mix_FreeMusic");
            find(mixer.VolumeMusic, "Mix_VolumeMusic");
            find(mixer.PlayingMusic, "Mix_PlayingMusic");
        }
    }
    if (!error.empty()) return Result<const Mixer*>::Fail(error);
    return Result<const Mixer*>::Ok(&mixer);
}

// Only called on a device, which exists only once the library was loaded.
const Mixer& Loaded() { return **LoadMixer(); }
}  // namespace

Result<std::unique_ptr<SdlAudioDevice>> SdlAudioDevice::Open() {
    using R = Result<std::unique_ptr<SdlAudioDevice>>;
    auto mixer = LoadMixer();
    if (!mixer) return R::Fail("no sound: " + mixer.Error());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return R::Fail(std::string("no sound: ") + SDL_GetError());
    if ((*mixer)->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string error = SDL_GetError();  // SDL_mixer reports through SDL's error text
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return R::Fail("no sound: " + error);
    }
    (*mixer)->AllocateChannels(CHANNELS);
    // The background tracks are Ogg Vorbis; without its decoder the game plays on without music.
    if (((*mixer)->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Info(std::string("no music: ") + Mix_GetError());
    return R::Ok(std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice()));
}

SdlAudioDevice::~SdlAudioDevice() {
    FreeMusic();
    const Mixer& mixer = Loaded();
    mixer.HaltChannel(-1);
    for (auto& [path, clip] : _clips)
        if (clip) mixer.FreeChunk(clip);
    mixer.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::Play(const std::string& filePath, float volume, bool loop) {
    const Mixer& mixer = Loaded();
    auto found = _clips.find(filePath);
    if (found == _clips.end()) {
        Mix_Chunk* clip = mixer.LoadWavRw(SDL_RWFromFile(filePath.c_str(), "rb"), 1);
        if (!clip) Log::Warning("sound \"" + filePath + "\" cannot be played: " + SDL_GetError());
        found = _clips.emplace(filePath, clip).first;  // a clip that failed is not tried again
    }
    if (!found->second) return -1;
    int channel = mixer.PlayChannelTimed(-1, found->second, loop ? -1 : 0, -1);
    if (channel >= 0) mixer.Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return channel;
}

void SdlAudioDevice::Stop(int channel) {
    if (channel >= 0) Loaded().HaltChannel(channel);
}

bool SdlAudioDevice::IsPlaying(int channel) const { return channel >= 0 && Loaded().Playing(channel) != 0; }

void SdlAudioDevice::StopSounds() { Loaded().HaltChannel(-1); }

void SdlAudioDevice::FreeMusic() {
    if (!_music) return;
    Loaded().HaltMusic();
    Loaded().FreeMusic(_music);
    _music = nullptr;
    _track = -1;
}

void SdlAudioDevice::ApplyMusicVolume() const {
    Loaded().VolumeMusic(static_cast<int>(std::clamp(_trackVolume * _musicLevel, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int SdlAudioDevice::PlayMusic(const std::string& filePath, float volume) {
    FreeMusic();
    _music = Loaded().LoadMusic(filePath.c_str());
    if (!_music) {
        Log::Warning("music \"" + filePath + "\" cannot be played: " + Mix_GetError());
        return -1;
    }
    _trackVolume = volume;
    ApplyMusicVolume();
    // Ogg Vorbis loops sample-exact: the track's end runs straight into its start.
    if (Loaded().PlayMusic(_music, -1) != 0) {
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
    return track >= 0 && track == _track && Loaded().PlayingMusic() != 0;
}

void SdlAudioDevice::SetMusicVolume(float volume) {
    _musicLevel = volume;
    ApplyMusicVolume();
}
