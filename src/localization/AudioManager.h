#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <string>

// The player's sound and language preferences, read from the settings store on first need and
// written back on every change. One instance for the whole program (Singleton<AudioManager>).
// Music and effect playback follow the IsMusicOn and IsSoundsOn flags held here.
class AudioManager : public Component {
public:
    static constexpr const char* TYPE_NAME = "AudioManager";

    // Settings store keys; values are "True"/"False" (read ignoring case) and a language name.
    static constexpr const char* MUSIC_KEY = "IsMusicOn";
    static constexpr const char* SOUNDS_KEY = "IsSoundsOn";
    static constexpr const char* LANGUAGE_KEY = "Lang";
    static constexpr const char* DEFAULT_LANGUAGE = "ENG";

    bool IsMusicOn = true;
    bool IsSoundsOn = true;
    bool Initialized = false;  // the settings have been read

    void Start() override;

    // Reads the music and sound flags and the selected language from the settings store; a key that
    // is absent or unreadable takes its default (music on, sounds on, "ENG"). Loads that language's
    // file when no language file has been loaded yet.
    void InitializeManager();
    // Stores the music and sound flags and the selected language, reloads the language file and
    // refreshes every localised screen text 3 and again 10 seconds later.
    void SaveSettings();

    // Whether sound effects play now: IsSoundsOn of the program's manager, the settings read on
    // first need. Every sound asks it (the platform's sounds switch, set when the localisation
    // registers); without a manager (the program is closing) sounds play.
    static bool SoundsAllowed();

    static void DescribeFields(FieldTable<AudioManager>& table);

private:
    static bool ReadFlag(const std::string& key, bool fallback);
};
