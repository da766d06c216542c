#include "localization/AudioManager.h"

#include "localization/LanguagesController.h"
#include "localization/Singleton.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cctype>

namespace {
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
const char* FlagText(bool on) { return on ? "True" : "False"; }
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

void AudioManager::InitializeManager() {
    Initialized = true;
    IsMusicOn = ReadFlag(MUSIC_KEY, true);
    IsSoundsOn = ReadFlag(SOUNDS_KEY, true);
    if (LanguagesController* languages = Singleton<LanguagesController>::Instance()) {
        const std::string stored = Settings::GetString(LANGUAGE_KEY, DEFAULT_LANGUAGE);
        languages->SelectedLanguage = LanguagesController::GetLanguageByName(stored);
        if (LanguagesController::GetLanguageName(languages->SelectedLanguage) != stored)
            Log::Warning("settings: \"" + std::string(LANGUAGE_KEY) + "\" holds \"" + stored +
                         "\", not a language of the game; " +
                         LanguagesController::GetLanguageName(languages->SelectedLanguage) + " is used");
        // A game started without the language list speaks the stored language from the first text on.
        if (!languages->LanguagesDictionary) languages->ReloadLanguages();
    }
}

void AudioManager::SaveSettings() {
    LanguagesController* languages = Singleton<LanguagesController>::Instance();
    Settings::SetString(MUSIC_KEY, FlagText(IsMusicOn));
    Settings::SetString(SOUNDS_KEY, FlagText(IsSoundsOn));
    if (!languages) return;
    Settings::SetString(LANGUAGE_KEY, LanguagesController::GetLanguageName(languages->SelectedLanguage));
    languages->ReloadLanguages();
    languages->WaitAndReloadAll(3);
    languages->WaitAndReloadAll(10);
}

bool AudioManager::SoundsAllowed() {
    AudioManager* audio = Singleton<AudioManager>::Instance();
    if (!audio) return true;
    if (!audio->Initialized) audio->InitializeManager();
    return audio->IsSoundsOn;
}

// No authored fields: the flags come from the settings store when the manager starts.
void AudioManager::DescribeFields(FieldTable<AudioManager>&) {}
