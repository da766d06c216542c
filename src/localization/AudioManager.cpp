#include "localization/AudioManager.h"

#include "localization/BackgroundMusic.h"
#include "localization/LanguagesController.h"
#include "localization/Singleton.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "turns/MainController.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace {
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
const char* FlagText(bool on) { return on ? "True" : "False"; }
int ClampedPercent(int percent) { return std::clamp(percent, 0, 100); }

AudioManager::TipsReader& Tips() {
    static AudioManager::TipsReader reader;
    return reader;
}
}  // namespace

// A text looked up before the manager starts has read the settings already; reading them again
// would only repeat their warnings.
void AudioManager::Start() {
    if (!Initialized) InitializeManager();
}

bool AudioManager::ReadFlag(const std::string& key, bool fallback) {
    if (!Settings::HasKey(key)) return fallback;
    std::string text = Lowered(content_values::Trim(Settings::GetString(key)));
    if (text == "true") return true;
    if (text == "false") return false;
    Log::Warning("settings: \"" + key + "\" holds \"" + Settings::GetString(key) + "\", not True or False; taken as " +
                 FlagText(fallback));
    return fallback;
}

int AudioManager::ReadVolume(const std::string& key) {
    if (!Settings::HasKey(key)) return DEFAULT_VOLUME;
    const std::string text = content_values::Trim(Settings::GetString(key));
    const bool digits = !text.empty() && text.size() <= 3 &&
                        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    if (digits) return ClampedPercent(std::stoi(text));
    Log::Warning("settings: \"" + key + "\" holds \"" + Settings::GetString(key) +
                 "\", not a volume from 0 to 100; taken as " + std::to_string(DEFAULT_VOLUME));
    return DEFAULT_VOLUME;
}

std::string AudioManager::LanguageOfLocale(const std::string& locale) {
    return Lowered(locale).rfind("ru", 0) == 0 ? "РУС" : DEFAULT_LANGUAGE;
}

std::string AudioManager::SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "";
}

void AudioManager::InitializeManager() {
    Initialized = true;
    IsMusicOn = ReadFlag(MUSIC_KEY, true);
    IsSoundsOn = ReadFlag(SOUNDS_KEY, true);
    MusicVolume = ReadVolume(MUSIC_VOLUME_KEY);
    SoundsVolume = ReadVolume(SOUNDS_VOLUME_KEY);
    if (LanguagesController* languages = Singleton<LanguagesController>::Instance()) {
        const std::string stored =
            Settings::HasKey(LANGUAGE_KEY) ? Settings::GetString(LANGUAGE_KEY) : LanguageOfLocale(SystemLocale());
        languages->SelectedLanguage = LanguagesController::GetLanguageByName(stored);
        if (LanguagesController::GetLanguageName(languages->SelectedLanguage) != stored)
            Log::Warning("settings: \"" + std::string(LANGUAGE_KEY) + "\" holds \"" + stored +
                         "\", not a language of the game; " +
                         LanguagesController::GetLanguageName(languages->SelectedLanguage) + " is used");
        // A game started without the language list speaks the stored language from the first text on.
        if (!languages->LanguagesDictionary) languages->ReloadLanguages();
    }
    AllBackgroundMusic.clear();
    if (World* world = World::Current())
        for (BackgroundMusic* music : world->FindAll<BackgroundMusic>(true)) AllBackgroundMusic.emplace_back(music);
}

void AudioManager::SaveSettings() {
    LanguagesController* languages = Singleton<LanguagesController>::Instance();
    Settings::SetString(MUSIC_KEY, FlagText(IsMusicOn));
    Settings::SetString(SOUNDS_KEY, FlagText(IsSoundsOn));
    Settings::SetString(MUSIC_VOLUME_KEY, std::to_string(MusicVolume));
    Settings::SetString(SOUNDS_VOLUME_KEY, std::to_string(SoundsVolume));
    if (!languages) return;
    Settings::SetString(LANGUAGE_KEY, LanguagesController::GetLanguageName(languages->SelectedLanguage));
    languages->ReloadLanguages();
    languages->WaitAndReloadAll(3);
    languages->WaitAndReloadAll(10);
}

void AudioManager::SetTipsReader(TipsReader reader) { Tips() = std::move(reader); }

void AudioManager::SaveOthers() {
    MainController* game = MainController::CurrentMainController.Get();
    if (!game) return;
    if (const TipsReader& reader = Tips())
        if (std::optional<bool> finished = reader()) Settings::SetString(TIPS_KEY, FlagText(*finished));
    Settings::SetString(GRID_KEY, FlagText(game->NeedsGrid));
}

void AudioManager::SetSoundsOn(bool on) {
    IsSoundsOn = on;
    AudioDevice::LevelsChanged(AudioDevice::Kind::Sound);
    SaveSettings();
}

void AudioManager::SetMusicOn(bool on) {
    if (on)
        StartAllBackgroundMusic(true);
    else
        StopAllBackgroundMusic();
    SaveSettings();
}

void AudioManager::SetSoundsVolume(int percent) {
    SoundsVolume = ClampedPercent(percent);
    AudioDevice::LevelsChanged(AudioDevice::Kind::Sound);
    SaveSettings();
}

void AudioManager::SetMusicVolume(int percent) {
    MusicVolume = ClampedPercent(percent);
    AudioDevice::LevelsChanged(AudioDevice::Kind::Music);
    SaveSettings();
}

void AudioManager::StartAllBackgroundMusic(bool on) {
    if (on) IsMusicOn = true;
    for (const Ref<BackgroundMusic>& music : AllBackgroundMusic)
        if (BackgroundMusic* player = music.Get()) player->PlayOwnTrack();
}

void AudioManager::StopAllBackgroundMusic() {
    IsMusicOn = false;
    for (const Ref<BackgroundMusic>& music : AllBackgroundMusic)
        if (BackgroundMusic* player = music.Get()) player->Stop();
    AudioDevice::LevelsChanged(AudioDevice::Kind::Music);  // players made since stop as well
}

float AudioManager::LevelOf(AudioDevice::Kind kind) {
    AudioManager* audio = Singleton<AudioManager>::Instance();
    if (!audio) return 1.0f;
    if (!audio->Initialized) audio->InitializeManager();
    const bool on = kind == AudioDevice::Kind::Music ? audio->IsMusicOn : audio->IsSoundsOn;
    const int percent = kind == AudioDevice::Kind::Music ? audio->MusicVolume : audio->SoundsVolume;
    return on ? static_cast<float>(percent) / 100.0f : 0.0f;
}

// No authored fields: the flags come from the settings store when the manager starts.
void AudioManager::DescribeFields(FieldTable<AudioManager>&) {}
