#pragma once

#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class BackgroundMusic;

// The player's sound and language preferences, read from the settings store on first need and
// written back on every change. One instance for the whole program (Singleton<AudioManager>).
// Music and effect playback follow the flags and volumes held here, at once: switching sounds
// off silences what plays (the hero's steps, a click, a blow), switching music off stops the
// background track.
class AudioManager : public Component {
public:
    static constexpr const char* TYPE_NAME = "AudioManager";

    // Settings store keys; flags are "True"/"False" (read ignoring case), volumes whole percents
    // ("0" to "100"), the language a name of LanguagesController::LanguagesNames.
    static constexpr const char* MUSIC_KEY = "IsMusicOn";
    static constexpr const char* SOUNDS_KEY = "IsSoundsOn";
    static constexpr const char* LANGUAGE_KEY = "Lang";
    static constexpr const char* MUSIC_VOLUME_KEY = "MusicVolume";
    static constexpr const char* SOUNDS_VOLUME_KEY = "SoundsVolume";
    static constexpr const char* TIPS_KEY = "HelpfulTipsNeedsEnd";
    static constexpr const char* GRID_KEY = "NeedsGrid";
    static constexpr const char* DEFAULT_LANGUAGE = "ENG";
    static constexpr int DEFAULT_VOLUME = 80;  // percent
    static constexpr int VOLUME_STEP = 10;     // percent per press of the settings screen's - and +

    bool IsMusicOn = true;
    bool IsSoundsOn = true;
    int MusicVolume = DEFAULT_VOLUME;   // percent, 0..100
    int SoundsVolume = DEFAULT_VOLUME;  // percent, 0..100
    bool Initialized = false;           // the settings have been read
    // The music players present when the settings were read.
    std::vector<Ref<BackgroundMusic>> AllBackgroundMusic;

    void Start() override;

    // Reads the flags, volumes and the selected language from the settings store; a key that is
    // absent or unreadable takes its default (music on, sounds on, 80 percent, the language of the
    // system's locale: "РУС" for a Russian one, else "ENG"). Loads that language's file when no
    // language file has been loaded yet. With a game running, also its grid flag.
    void InitializeManager();
    // Stores the music and sound flags and volumes and the selected language, reloads the language
    // file and refreshes every localised screen text 3 and again 10 seconds later.
    void SaveSettings();
    // Stores "HelpfulTipsNeedsEnd" (from the tips, through the reader the screens set) and
    // "NeedsGrid" (from the running game); without a game, nothing.
    void SaveOthers();

    // The player's switches and volumes; each takes effect at once and is saved (SaveSettings).
    void SetSoundsOn(bool on);
    void SetMusicOn(bool on);
    void SetSoundsVolume(int percent);  // clamped to 0..100
    void SetMusicVolume(int percent);

    // Music on (when on is true) and every music player in AllBackgroundMusic asked to play.
    void StartAllBackgroundMusic(bool on);
    // Music off and every music player stopped.
    void StopAllBackgroundMusic();

    // The level a kind of sound plays at now: its volume while its switch is on, else 0; the
    // settings read on first need. Every sound asks it (the platform's levels, set when the
    // localisation registers); without a manager (the program is closing) everything plays.
    static float LevelOf(AudioDevice::Kind kind);
    // The language name the first start picks from a locale text ("ru_RU.UTF-8" -> "РУС").
    static std::string LanguageOfLocale(const std::string& locale);
    // The locale the system asks for (LC_ALL, LC_MESSAGES, then LANG); empty when none is set.
    static std::string SystemLocale();

    // How SaveOthers learns whether the helpful tips have been worked through: none while no
    // tips panel is known. Set by the screens.
    using TipsReader = std::function<std::optional<bool>()>;
    static void SetTipsReader(TipsReader reader);

    static void DescribeFields(FieldTable<AudioManager>& table);

private:
    static bool ReadFlag(const std::string& key, bool fallback);
    static int ReadVolume(const std::string& key);
    void ApplyGrid() const;
};
