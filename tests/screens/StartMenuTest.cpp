#include "support/TestWorld.h"

#include "platform/DateTime.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/StartMenuController.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The shipped start scene, its menu started.
class StartMenu : public ::testing::Test {
protected:
    void SetUp() override {
        StartMenuController::SetSettingsScreenOpener(nullptr);
        ASSERT_TRUE(world->LoadScene("StartScene1"));
        world.Frames(2);
        menu = StartMenuController::Instance();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->SettingsButton.Get(), nullptr);
    }
    void TearDown() override { StartMenuController::SetSettingsScreenOpener(nullptr); }

    TestWorld world;
    StartMenuController* menu = nullptr;
};
}  // namespace

// No dead button: Settings shows only while a settings screen can be opened, and opens it.
TEST_F(StartMenu, TheSettingsButtonShowsOnlyWhileASettingsScreenIsInstalled) {
    EXPECT_FALSE(menu->SettingsButton->ActiveSelf());
    int opened = 0;
    StartMenuController::SetSettingsScreenOpener([&opened] { ++opened; });
    EXPECT_TRUE(menu->SettingsButton->ActiveSelf());
    menu->SettingsButton->GetComponent<Button>()->Click();
    EXPECT_EQ(opened, 1);
    StartMenuController::SetSettingsScreenOpener(nullptr);
    EXPECT_FALSE(menu->SettingsButton->ActiveSelf());
    menu->OpenSettings();
    EXPECT_EQ(opened, 1);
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
