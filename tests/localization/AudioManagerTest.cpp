/*
 * Checks how the audio switches, the volumes and the language are read from the stored settings
 * and written back. A typical test puts raw text into Settings, calls InitializeManager and
 * compares the fields of Audio() and Texts() and the warnings caught by a LogRecorder. Where a
 * saved choice must survive a restart, SaveSettings comes first and Settings::Reload stands for
 * the next run. Fields are often set to a wrong value before the read, so that the expected one
 * has to come from the store.
 */
#include "localization/LocalizationFixture.h"

#include "localization/UiTextLocalization.h"
#include "platform/Log.h"
#include "platform/Widget.h"

#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

namespace {
using Language = LanguagesController::Languages;

class StoredSettings : public LocalizationFixture {};

// The system's locale while it lives (LC_ALL, which wins over the others).
class ScopedLocale {
public:
    explicit ScopedLocale(const char* locale) {
        // getenv points into the environment, which setenv may change, so the old value is copied
        // before it is replaced.
        if (const char* before = std::getenv("LC_ALL")) _before = before;
        ::setenv("LC_ALL", locale, 1);
    }
    // Puts back the earlier value, or removes the variable if there was none, so later tests see
    // the environment they would have had.
    ~ScopedLocale() {
        if (_before)
            ::setenv("LC_ALL", _before->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    // A copy would restore the locale when it dies, while the original still needs its own.
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    // No value means LC_ALL was unset, which differs from being set to an empty string.
    std::optional<std::string> _before;
};

const char* SCREEN = R"(<Scene name="map">
  <Object name="end turn"><Text Value="End turn"/><UiTextLocalization/></Object>
</Scene>)";
}  // namespace

TEST_F(StoredSettings, FirstStartWithAnEmptyStoreHasMusicSoundsAndEnglish) {
    // With no stored language the system's locale decides, so it is pinned here; otherwise the
    // result would depend on the machine.
    ScopedLocale english("en_GB.UTF-8");
    // Russian is selected first, so English at the end proves that the read chose it.
    Texts().SelectedLanguage = Language::Russian;
    EXPECT_FALSE(Audio().Initialized);
    EXPECT_EQ(Texts().GetLocalString("End turn"), "End turn");  // the first lookup reads the settings
    EXPECT_TRUE(Audio().Initialized);
    EXPECT_TRUE(Audio().IsMusicOn);
    EXPECT_TRUE(Audio().IsSoundsOn);
    EXPECT_EQ(Texts().SelectedLanguage, Language::English);
    EXPECT_FALSE(Settings::HasKey("Lang"));  // reading writes nothing
}

TEST_F(StoredSettings, FlagsAreReadIgnoringCaseAndUnreadableOnesTakeTheDefault) {
    // stored text, expected flag, warned
    const std::vector<std::tuple<std::string, bool, bool>> cases = {
        {"True", true, false},     {"False", false, false}, {"false", false, false}, {"FALSE", false, false},
        {"tRuE", true, false},     {"0", true, true},       {"", true, true},        {"no", true, true},
        {" False ", false, false}, {"False!", true, true}};
    // Blanks around a flag are ignored, so " False " is false without a warning, while "False!" is
    // no flag and gives true with one.
    for (const auto& [stored, expected, warned] : cases) {
        Settings::SetString("IsMusicOn", stored);
        Settings::SetString("IsSoundsOn", stored);
        // A new recorder for each case keeps a warning of an earlier case from counting here.
        LogRecorder log;
        Audio().InitializeManager();
        EXPECT_EQ(Audio().IsMusicOn, expected) << "\"" << stored << "\"";
        EXPECT_EQ(Audio().IsSoundsOn, expected) << "\"" << stored << "\"";
        EXPECT_EQ(log.Contains("IsMusicOn"), warned) << "\"" << stored << "\"";
    }
}

TEST_F(StoredSettings, TheStoredLanguageIsSelectedAndAnUnknownOneSelectsEnglishWithAWarning) {
    const std::vector<std::tuple<std::string, Language, bool>> cases = {{"ENG", Language::English, false},
                                                                        {"РУС", Language::Russian, false},
                                                                        {"DEU", Language::English, true},
                                                                        {"рус", Language::English, true},
                                                                        {"", Language::English, true}};
    for (const auto& [stored, expected, warned] : cases) {
        // Starts from the other language: for "DEU" Russian is selected, and the fallback has to
        // change it to English.
        Texts().SelectedLanguage = expected == Language::English ? Language::Russian : Language::English;
        Settings::SetString("Lang", stored);
        LogRecorder log;
        Audio().InitializeManager();
        EXPECT_EQ(Texts().SelectedLanguage, expected) << stored;
        // A stored empty text warns too, with nothing between the quotes; it does not count as a
        // missing key.
        EXPECT_EQ(log.Contains("\"Lang\" holds \"" + stored + "\", not a language of the game; ENG is used"), warned)
            << stored;
    }
}

// A settings file as another system writes it, with CRLF line ends, reads as the game wrote it.
TEST_F(StoredSettings, ASettingsFileWithWindowsLineEndsReadsAsItsPlainTwin) {
    // file text, language, music
    const std::vector<std::tuple<std::string, Language, bool>> cases = {
        {"Lang=ENG\r\nIsMusicOn=False\r\nIsSoundsOn=True\r\n", Language::English, false},
        {"Lang=РУС\r\nIsMusicOn=True\r\n", Language::Russian, true},
        {"IsMusicOn=False\r\nLang=ENG\r\n", Language::English, false},
        {"Lang=ENG\nIsMusicOn=False\n", Language::English, false},
    };
    for (const auto& [text, language, music] : cases) {
        SCOPED_TRACE(text);
        WriteFile("data/settings.txt", text);
        // The file was written past Settings, which has to read it again before the manager asks
        // for values.
        Settings::Reload();
        Texts().SelectedLanguage = language == Language::English ? Language::Russian : Language::English;
        LogRecorder log;
        Audio().InitializeManager();
        EXPECT_EQ(Texts().SelectedLanguage, language);
        EXPECT_EQ(Audio().IsMusicOn, music);
        // Just the first case stores IsSoundsOn; in the others the missing key gives true, and
        // without a warning.
        EXPECT_TRUE(Audio().IsSoundsOn);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        // A carriage return left at the end of the value would show here as a mismatch.
        EXPECT_EQ(Settings::GetString("Lang"), language == Language::English ? "ENG" : "РУС");
    }
}

TEST_F(StoredSettings, SavingStoresTheSettingsLoadsTheLanguageAndRefreshesScreenTextsTwice) {
    ASSERT_TRUE(World->LoadSceneFromText(SCREEN));
    World.Frames(2);
    Text* text = World->Find("end turn")->GetComponent<Text>();
    EXPECT_EQ(text->Value, "End turn");

    // The changes come after the first frames, because the first lookup reads the settings and
    // would overwrite them.
    Audio().IsMusicOn = false;
    Texts().SelectedLanguage = Language::Russian;
    Audio().SaveSettings();
    Settings::Reload();  // as the next run reads them
    EXPECT_EQ(Settings::GetString("IsMusicOn"), "False");
    EXPECT_EQ(Settings::GetString("IsSoundsOn"), "True");
    EXPECT_EQ(Settings::GetString("Lang"), "РУС");
    EXPECT_EQ(Texts().GetLocalString("End turn"), "Конец хода");  // loaded at once
    EXPECT_EQ(text->Value, "End turn");                           // shown later

    // The first refresh falls between 2.9 and 3.1 after saving: the text is still old at 2.9 and
    // new 0.2 later.
    World.Advance(2.9);
    EXPECT_EQ(text->Value, "End turn");
    World.Advance(0.2);
    EXPECT_EQ(text->Value, "Конец хода");

    // A file loaded without saving shows at the second refresh.
    Texts().SelectedLanguage = Language::English;
    Texts().ReloadLanguages();
    // 3.1 + 6.7 = 9.8 after saving the old text still stands; the second refresh comes before
    // 10.1.
    World.Advance(6.7);
    EXPECT_EQ(text->Value, "Конец хода");
    World.Advance(0.3);
    EXPECT_EQ(text->Value, "End turn");
}

// The first start speaks the language of the system's locale; a stored choice wins over it.
TEST_F(StoredSettings, TheFirstStartPicksTheLanguageOfTheSystemLocale) {
    // locale, stored choice ("" for none), language
    const std::vector<std::tuple<const char*, std::string, Language>> cases = {
        {"ru_RU.UTF-8", "", Language::Russian},
        {"ru", "", Language::Russian},
        {"RU_ru", "", Language::Russian},
        {"en_US.UTF-8", "", Language::English},
        {"C", "", Language::English},
        {"de_DE", "", Language::English},
        {"ru_RU.UTF-8", "ENG", Language::English},
        {"en_US.UTF-8", "РУС", Language::Russian},
        {"uk_UA.UTF-8", "", Language::English}};
    for (const auto& [locale, stored, expected] : cases) {
        ScopedLocale system(locale);
        // An empty choice means no key at all here, so a key left by the case before must be
        // deleted, not set to "".
        if (stored.empty())
            Settings::DeleteKey("Lang");
        else
            Settings::SetString("Lang", stored);
        Audio().InitializeManager();
        EXPECT_EQ(Texts().SelectedLanguage, expected) << locale << " with \"" << stored << "\"";
        if (stored.empty()) {
            EXPECT_FALSE(Settings::HasKey("Lang")) << locale;  // picked, not stored
        }
    }
}

// What the player sets is what the next run reads: the switches, the volumes and the language.
TEST_F(StoredSettings, TheSwitchesVolumesAndLanguageMakeTheRoundTrip) {
    Audio().InitializeManager();
    EXPECT_EQ(Audio().MusicVolume, AudioManager::DEFAULT_VOLUME);
    EXPECT_EQ(Audio().SoundsVolume, AudioManager::DEFAULT_VOLUME);
    Audio().SetMusicOn(false);
    Audio().SetSoundsOn(false);
    Audio().SetMusicVolume(35);
    Audio().SetSoundsVolume(100);
    Texts().SelectedLanguage = Language::Russian;
    Audio().SaveSettings();

    Settings::Reload();  // the next run
    // Each saved field gets a value other than the saved one, so the read below has to restore all
    // five.
    Audio().IsMusicOn = Audio().IsSoundsOn = true;
    Audio().MusicVolume = Audio().SoundsVolume = 0;
    Texts().SelectedLanguage = Language::English;
    Audio().InitializeManager();
    EXPECT_FALSE(Audio().IsMusicOn);
    EXPECT_FALSE(Audio().IsSoundsOn);
    EXPECT_EQ(Audio().MusicVolume, 35);
    EXPECT_EQ(Audio().SoundsVolume, 100);
    EXPECT_EQ(Texts().SelectedLanguage, Language::Russian);
    EXPECT_FLOAT_EQ(AudioManager::LevelOf(AudioDevice::Kind::Music), 0.0f);  // off wins over the volume
}

TEST_F(StoredSettings, AVolumeThatIsNoPercentTakesTheDefaultWithAWarning) {
    // stored text, volume read, warned
    const std::vector<std::tuple<std::string, int, bool>> cases = {
        {"0", 0, false},    {"100", 100, false}, {" 45 ", 45, false}, {"250", 100, false},      {"-5", 80, true},
        {"loud", 80, true}, {"", 80, true},      {"4.5", 80, true},   {"99999999999", 80, true}};
    // A number above the range is cut to 100 without a warning, as with "250". A negative,
    // fractional or overlong one counts as unreadable and gives 80 with a warning.
    for (const auto& [stored, expected, warned] : cases) {
        Settings::SetString("SoundsVolume", stored);
        LogRecorder log;
        Audio().InitializeManager();
        EXPECT_EQ(Audio().SoundsVolume, expected) << "\"" << stored << "\"";
        EXPECT_EQ(log.Contains("SoundsVolume"), warned) << "\"" << stored << "\"";
    }
}
