#include "support/TestWorld.h"

#include "platform/DateTime.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/SettingsPanelController.h"
#include "screens/StartMenuController.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The shipped start scene, its menu started.
class StartMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world->LoadScene("StartScene1"));
        world.Frames(2);
        menu = StartMenuController::Instance();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->SettingsButton.Get(), nullptr);
    }

    TestWorld world;
    StartMenuController* menu = nullptr;
};
}  // namespace

// The Settings button opens the game's settings screen over the start menu; a menu without one shows
// no dead button.
TEST_F(StartMenu, TheSettingsButtonOpensTheSettingsScreen) {
    ASSERT_NE(menu->Settings.Get(), nullptr);
    EXPECT_TRUE(menu->SettingsButton->ActiveSelf());
    EXPECT_FALSE(menu->Settings->IsShown());
    menu->SettingsButton->GetComponent<Button>()->Click();
    EXPECT_TRUE(menu->Settings->IsShown());
    menu->Settings->Close();
    EXPECT_FALSE(menu->Settings->IsShown());

    menu->Settings = nullptr;
    menu->Start();
    EXPECT_FALSE(menu->SettingsButton->ActiveSelf());
    menu->OpenSettings();  // nothing to open, nothing happens
}

TEST_F(StartMenu, TheMessageLineShowsTheTimeAndTheLatestMessageOnly) {
    DateTime::SetFixedNow(DateTime{2027, 1, 4, 9, 5, 7, 0});
    StartMenuController::UserLog("first");
    StartMenuController::UserLog("second");
    DateTime::SetFixedNow(std::nullopt);
    ASSERT_NE(menu->UserConsole.Get(), nullptr);
    EXPECT_EQ(menu->UserConsole->Value, "09:05:07 second");
}

TEST_F(StartMenu, QuitEndsTheProgram) {
    EXPECT_FALSE(world->QuitRequested());
    menu->QuitGame();
    EXPECT_TRUE(world->QuitRequested());
}
