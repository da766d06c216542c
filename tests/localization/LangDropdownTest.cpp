#include "localization/LocalizationFixture.h"

#include "localization/LangDropdown.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"

#include <string>
#include <vector>

namespace {
using Language = LanguagesController::Languages;

class LanguageChoice : public LocalizationFixture {
protected:
    // A shown text, a text on a hidden panel and the language choice.
    void Open() {
        ASSERT_TRUE(World->LoadSceneFromText(R"(<Scene name="settings">
          <Object name="end turn"><Text Value="End turn"/><UiTextLocalization/></Object>
          <Object name="hidden panel" active="false">
            <Object name="task"><Text Value="Task"/><UiTextLocalization/></Object>
          </Object>
          <Object name="language"><Widget/><LangDropdown OptionPrefab="Prefabs/UI/Settings/LangOption"/></Object>
        </Scene>)"));
        World.Frames(2);
        Dropdown = World->Find("language")->GetComponent<LangDropdown>();
    }
    std::string Shown(const char* name) { return World->Find(name, true)->GetComponent<Text>()->Value; }

    LangDropdown* Dropdown = nullptr;
};
}  // namespace

TEST_F(LanguageChoice, OffersEveryLanguageAndSelectsTheStoredOne) {
    for (const auto& [stored, index] : std::vector<std::pair<std::string, int>>{{"ENG", 0}, {"РУС", 1}}) {
        Settings::SetString("Lang", stored);
        Audio().InitializeManager();  // as a run that starts with it reads it
        Open();
        ASSERT_NE(Dropdown, nullptr);
        EXPECT_EQ(Dropdown->OptionNames(), (std::vector<std::string>{"ENG", "РУС"}));
        EXPECT_EQ(Dropdown->SelectedIndex(), index) << stored;
        ASSERT_NE(Dropdown->Option(1), nullptr);
        Text* label = Dropdown->Option(1)->Object().GetComponentInChildren<Text>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Value, "РУС");  // a language's own name, in every language
        EXPECT_EQ(Dropdown->Option(index)->Color, Dropdown->SelectedColor) << stored;
        EXPECT_EQ(Dropdown->Option(1 - index)->Color, Dropdown->OptionColor) << stored;
        Dropdown->Init();  // a second Init adds nothing
        EXPECT_EQ(Dropdown->OptionNames().size(), 2u);
    }
}

// Picking a language changes every localised text on the spot, hidden panels' too, and stores
// the choice for the next run.
TEST_F(LanguageChoice, PickingALanguageChangesEveryTextAtOnce) {
    Settings::SetString("Lang", "ENG");
    Open();
    ASSERT_NE(Dropdown, nullptr);
    EXPECT_EQ(Shown("end turn"), "End turn");

    Dropdown->Option(1)->Click();
    EXPECT_EQ(Shown("end turn"), "Конец хода");
    EXPECT_EQ(Shown("task"), "Задание");
    EXPECT_EQ(Texts().SelectedLanguage, Language::Russian);
    EXPECT_EQ(Dropdown->SelectedIndex(), 1);
    Settings::Reload();
    EXPECT_EQ(Settings::GetString("Lang"), "РУС");

    Dropdown->Option(0)->Click();
    EXPECT_EQ(Shown("end turn"), "End turn");
    EXPECT_EQ(Shown("task"), "Task");
    EXPECT_EQ(Settings::GetString("Lang"), "ENG");

    Dropdown->IndexChanged(5);  // no such option
    EXPECT_EQ(Dropdown->SelectedIndex(), 0);
}
