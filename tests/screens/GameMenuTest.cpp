#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "battle/presentation/BattleSpeed.h"
#include "localization/AudioManager.h"
#include "localization/LangDropdown.h"
#include "localization/Singleton.h"
#include "missions/SceneLoader.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/UiScaleSetting.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"
#include "platform/WindowSetting.h"
#include "screens/EscapeMenuController.h"
#include "screens/SettingsPanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace map_scenes;

namespace {
// The map of the turn tests with the human player's hero, a computer player, a modal panel that
// closes on Escape (as the castle and hero screens do) and the game's menu, last in the scene.
class GameMenu : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string body =
            std::string(
                R"(<Object name="main" id="main"><MainController UserPlayerController="#human" ResourcesPanelController="#resources"
                DayInfoPanelController="#dayPanel" ActionOfEnemyPanel="#enemyPanel" NextStepButton="#nextStep"
                TargetHeroImage="#heroImage" TargetHeroSteps="#heroSteps" TargetMapCastleImage="#castleImage"
                TargetHeroName="#heroName" PlusButton="#plus" TextConsole="#debugConsole" UserConsole="#userConsole"/></Object>
               <Object name="heroName" id="heroName"><Text/></Object>)") +
            FIELD + SCREEN +
            R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero" TargetMapHero="#hero"/></Object>
               <Object name="orcs" id="orcs"><PlayerController Color="1 0 0 1"/></Object>
               <Object name="castle panel" active="false"><Widget Modal="true" Color="0 0 0 1"/>
                 <AvailableEffectsUiController CloseOnEscape="true"/></Object>
               <Object name="GameMenu" template="Prefabs/UI/GameMenu"/>)" +
            Hero("hero", "10 0 10", "Name=\"Elwen the Ranger\"");
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.ShowMapScreen();
        widgets = std::make_unique<WidgetSystem>(*world);
        world.Advance(0.2);
        menu = world->Find("GameMenu")->GetComponent<EscapeMenuController>();
        settings = world->Find("SettingsScreen", true)->GetComponent<SettingsPanelController>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(settings, nullptr);
    }

    bool Shown(const char* name) {
        SceneObject* object = world->Find(name, true);
        return object && object->ActiveInHierarchy();
    }
    // Clicks the button of the named object under the parent (the menu or the settings).
    void Click(const char* parent, const char* name) {
        SceneObject* holder = world->Find(parent, true);
        ASSERT_NE(holder, nullptr) << parent;
        for (Button* button : holder->GetComponentsInChildren<Button>(true))
            if (button->Object().Name == name) {
                button->Click();
                world.Frames(1);
                return;
            }
        FAIL() << "no button " << name << " in " << parent;
    }
    std::string ValueOf(const char* name) { return world->Find(name, true)->GetComponentInChildren<Text>(true)->Value; }

    MapTestWorld world{MarkerTemplates()};
    std::unique_ptr<WidgetSystem> widgets;  // routes taps and finds the modal panels, as in the game
    EscapeMenuController* menu = nullptr;
    SettingsPanelController* settings = nullptr;
};
}  // namespace

// While the menu shows, the map waits: Space does not end the turn, and a tap on the end-turn
// button under the menu does not reach it. Escape closes the menu, and the map plays on.
TEST_F(GameMenu, TheMenuIsModalAndEscapeOpensAndClosesIt) {
    MainController* main = MainController::CurrentMainController.Get();
    PlayerController* human = world->Find("human")->GetComponent<PlayerController>();
    world.PressKey("Escape");
    ASSERT_TRUE(menu->IsShown());
    world.PressKey("Space");
    world.Frames(2);
    EXPECT_EQ(main->TargetPlayerController.Get(), human);
    // The end-turn button of the test screen fills the window; its corner lies outside the menu.
    const UiRect endTurn = world->Find("nextStep")->GetComponent<Widget>()->ScreenRect();
    world.TapScreen(glm::vec2{endTurn.X + 10, endTurn.Y + 10});
    EXPECT_FALSE(settings->IsShown());
    world.Frames(2);
    EXPECT_EQ(main->TargetPlayerController.Get(), human);

    world.PressKey("Escape");
    EXPECT_FALSE(menu->IsShown());
    world.PressKey("Space");
    EXPECT_NE(main->TargetPlayerController.Get(), human);
}

// Escape closes the top panel first: a panel over the map closes and the menu stays closed; the
// settings over the menu close and the menu stays; the next Escape closes the menu.
TEST_F(GameMenu, EscapeClosesTheTopPanelFirst) {
    world->Find("castle panel", true)->SetActive(true);
    world.Frames(1);
    world.PressKey("Escape");
    EXPECT_FALSE(Shown("castle panel"));
    EXPECT_FALSE(menu->IsShown());

    world.PressKey("Escape");
    ASSERT_TRUE(menu->IsShown());
    Click("MenuPanel", "SettingsButton");
    ASSERT_TRUE(settings->IsShown());
    Click("SettingsPanel", "ShortcutsButton");
    EXPECT_TRUE(Shown("KeysPage"));

    // keys page, settings, menu: one panel a press; after each: keys, settings, menu shown
    const std::vector<std::tuple<bool, bool, bool>> after = {
        {false, true, true}, {false, false, true}, {false, false, false}};
    for (const auto& [keys, settingsShown, menuShown] : after) {
        world.PressKey("Escape");
        world.Frames(1);
        EXPECT_EQ(Shown("KeysPage"), keys);
        EXPECT_EQ(settings->IsShown(), settingsShown);
        EXPECT_EQ(menu->IsShown(), menuShown);
    }
}

TEST_F(GameMenu, TheMenuOpensTheShortcutsAndQuits) {
    world.PressKey("Escape");
    Click("MenuPanel", "KeysButton");
    EXPECT_TRUE(Shown("KeysPage"));
    Click("KeysPage", "BackButton");
    EXPECT_FALSE(Shown("KeysPage"));
    EXPECT_FALSE(world->QuitRequested());
    Click("MenuPanel", "QuitButton");
    EXPECT_TRUE(world->QuitRequested());
}

// Back to the start menu: the menu closes and the start scene loads.
TEST_F(GameMenu, TheMenuLeadsBackToTheStartMenu) {
    SceneLoader::TakeFinished();
    world.PressKey("Escape");
    EXPECT_FALSE(SceneLoader::IsLoading());
    Click("MenuPanel", "StartMenuButton");
    EXPECT_FALSE(Shown("MenuPanel"));
    world.Frames(1);
    const std::shared_ptr<SceneLoad> load = SceneLoader::TakeFinished();
    ASSERT_NE(load, nullptr) << "the start scene was asked for";
    EXPECT_EQ(load->SceneName, "StartScene1");
    EXPECT_EQ(load->Error, "");
}

// Every control of the settings screen changes its setting in the store at once, and the screen
// shows the new value.
TEST_F(GameMenu, EverySettingChangesInTheStoreAndOnTheScreen) {
    Settings::SetString(WindowSetting::SIZE_KEY, "1280x720");
    world.PressKey("Escape");
    Click("MenuPanel", "SettingsButton");
    struct Case {
        const char* Button;
        const char* Key;
        std::string Stored;
        const char* ValueObject;
        std::string Shown;
    };
    const std::vector<Case> cases = {
        {"MusicButton", "IsMusicOn", "False", "MusicButton", "Off"},
        {"MusicButton", "IsMusicOn", "True", "MusicButton", "On"},
        {"MusicVolumeDown", "MusicVolume", "70", "MusicVolumeValue", "70 %"},
        {"MusicVolumeUp", "MusicVolume", "80", "MusicVolumeValue", "80 %"},
        {"SoundsButton", "IsSoundsOn", "False", "SoundsButton", "Off"},
        {"SoundVolumeUp", "SoundsVolume", "90", "SoundVolumeValue", "90 %"},
        {"BattleGridButton", "NeedsGrid", "True", "BattleGridButton", "On"},
        {"BattleSpeedButton", "BattleSpeed", "2", "BattleSpeedButton", "2x"},
        {"InterfaceSizeUp", "UiScale", "1.125", "InterfaceSizeValue", "113 %"},
        {"InterfaceSizeDown", "UiScale", "1", "InterfaceSizeValue", "100 %"},
        {"FullScreenButton", "Fullscreen", "True", "FullScreenButton", "On"},
        {"WindowSizeUp", "WindowSize", "1600x900", "WindowSizeValue", "1600 x 900"},
        {"WindowSizeDown", "WindowSize", "1280x720", "WindowSizeValue", "1280 x 720"},
    };
    for (const Case& test : cases) {
        Click("SettingsPanel", test.Button);
        Settings::Reload();  // what the next run reads
        EXPECT_EQ(Settings::GetString(test.Key), test.Stored) << test.Button;
        EXPECT_EQ(ValueOf(test.ValueObject), test.Shown) << test.Button;
    }
    EXPECT_TRUE(MainController::CurrentMainController->NeedsGrid);
    EXPECT_FALSE(Singleton<AudioManager>::Instance()->IsSoundsOn);
}

// The language choice switches every text of the settings screen at once, the values placed by
// the screen as well as the labels.
TEST_F(GameMenu, TheLanguageSwitchesEveryTextOfTheSettingsAtOnce) {
    Settings::SetString("Lang", "ENG");
    Singleton<AudioManager>::Instance()->InitializeManager();
    world.PressKey("Escape");
    Click("MenuPanel", "SettingsButton");
    EXPECT_EQ(ValueOf("MusicButton"), "On");
    EXPECT_EQ(ValueOf("heroName"), "Elwen the Ranger");
    auto* language = world->Find("LanguageChoice", true)->GetComponent<LangDropdown>();
    ASSERT_NE(language->Option(1), nullptr);
    language->Option(1)->Click();
    EXPECT_EQ(ValueOf("Title"), "Меню");               // the menu's title, under the settings
    EXPECT_EQ(ValueOf("SettingsPanel"), "Настройки");  // its title
    world.Frames(1);
    EXPECT_EQ(ValueOf("MusicButton"), "Вкл.");
    EXPECT_EQ(ValueOf("heroName"), "Эльвен-следопыт");  // the map screen's own text too
    language->Option(0)->Click();
    world.Frames(1);
    EXPECT_EQ(ValueOf("MusicButton"), "On");
}

TEST(WindowSettingSteps, TheWindowSizeStepsThroughTheOfferedSizes) {
    // stored, current window, direction, new size
    const std::vector<std::tuple<std::string, glm::ivec2, int, glm::ivec2>> cases = {
        {"1280x720", {0, 0}, 1, {1600, 900}},   {"1280x720", {0, 0}, -1, {1024, 768}},
        {"800x600", {0, 0}, -1, {800, 600}},    {"3840x2160", {0, 0}, 1, {3840, 2160}},
        {"1300x700", {0, 0}, 1, {1280, 720}},   {"1300x700", {0, 0}, -1, {1024, 768}},
        {"", {1920, 1080}, 1, {2560, 1440}},    {"bad", {1920, 1080}, -1, {1600, 900}},
        {"100x100", {800, 600}, 1, {1024, 768}}};
    for (const auto& [stored, current, direction, expected] : cases) {
        Settings::SetString(WindowSetting::SIZE_KEY, stored);
        EXPECT_EQ(WindowSetting::StepWindowSize(direction, current), expected) << stored << " " << direction;
        EXPECT_EQ(WindowSetting::WindowSize(), std::optional<glm::ivec2>(expected)) << stored;
    }
    Settings::DeleteKey(WindowSetting::SIZE_KEY);
}

// F11 switches between full screen and a window wherever the game is, and the settings screen
// shows the new mode.
TEST_F(GameMenu, F11SwitchesTheWindowMode) {
    world.PressKey("Escape");
    Click("MenuPanel", "SettingsButton");
    for (const char* expected : {"On", "Off", "On"}) {
        world.PressKey("F11");
        world.Frames(1);
        EXPECT_EQ(WindowSetting::Fullscreen(), std::string(expected) == "On");
        EXPECT_EQ(ValueOf("FullScreenButton"), expected);
    }
}
