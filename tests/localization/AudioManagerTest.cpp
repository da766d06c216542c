#include "localization/LocalizationFixture.h"

#include "localization/UiTextLocalization.h"
#include "platform/Log.h"
#include "platform/Widget.h"

#include <tuple>
#include <vector>

namespace {
using Language = LanguagesController::Languages;

class StoredSettings : public LocalizationFixture {};

const char* SCREEN = R"(<Scene name="map">
  <Object name="end turn"><Text Value="End turn"/><UiTextLocalization/></Object>
</Scene>)";
}  // namespace

TEST_F(StoredSettings, FirstStartWithAnEmptyStoreHasMusicSoundsAndEnglish) {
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
    for (const auto& [stored, expected, warned] : cases) {
        Settings::SetString("IsMusicOn", stored);
        Settings::SetString("IsSoundsOn", stored);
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
        Texts().SelectedLanguage = expected == Language::English ? Language::Russian : Language::English;
        Settings::SetString("Lang", stored);
        LogRecorder log;
        Audio().InitializeManager();
        EXPECT_EQ(Texts().SelectedLanguage, expected) << stored;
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
        Settings::Reload();
        Texts().SelectedLanguage = language == Language::English ? Language::Russian : Language::English;
        LogRecorder log;
        Audio().InitializeManager();
        EXPECT_EQ(Texts().SelectedLanguage, language);
        EXPECT_EQ(Audio().IsMusicOn, music);
        EXPECT_TRUE(Audio().IsSoundsOn);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        EXPECT_EQ(Settings::GetString("Lang"), language == Language::English ? "ENG" : "РУС");
    }
}

TEST_F(StoredSettings, SavingStoresTheSettingsLoadsTheLanguageAndRefreshesScreenTextsTwice) {
    ASSERT_TRUE(World->LoadSceneFromText(SCREEN));
    World.Frames(2);
    Text* text = World->Find("end turn")->GetComponent<Text>();
    EXPECT_EQ(text->Value, "End turn");

    Audio().IsMusicOn = false;
    Texts().SelectedLanguage = Language::Russian;
    Audio().SaveSettings();
    Settings::Reload();  // as the next run reads them
    EXPECT_EQ(Settings::GetString("IsMusicOn"), "False");
    EXPECT_EQ(Settings::GetString("IsSoundsOn"), "True");
    EXPECT_EQ(Settings::GetString("Lang"), "РУС");
    EXPECT_EQ(Texts().GetLocalString("End turn"), "Конец хода");  // loaded at once
    EXPECT_EQ(text->Value, "End turn");                           // shown later

    World.Advance(2.9);
    EXPECT_EQ(text->Value, "End turn");
    World.Advance(0.2);
    EXPECT_EQ(text->Value, "Конец хода");

    // A file loaded without saving shows at the second refresh.
    Texts().SelectedLanguage = Language::English;
    Texts().ReloadLanguages();
    World.Advance(6.7);
    EXPECT_EQ(text->Value, "Конец хода");
    World.Advance(0.3);
    EXPECT_EQ(text->Value, "End turn");
}
