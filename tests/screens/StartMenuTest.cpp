#include "support/SaveFileFixtures.h"
#include "support/TestWorld.h"

#include "persistence/SavesController.h"
#include "platform/Files.h"

#include "platform/DateTime.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/SavesUiController.h"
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

// Continue shows only with a save to go back to and a way to restore it; it hands the newest
// save to the restore, as the save list's Load does, and a file that is no save is passed over.
TEST_F(StartMenu, ContinueRestoresTheNewestSave) {
    ASSERT_NE(menu->ContinueButton.Get(), nullptr);
    std::string loaded;
    SavesUiController::LoadHook = [&loaded](const ContentNode& document, const std::string& path) {
        EXPECT_EQ(document.Name, SavesController::SAVE_ROOT);
        loaded = path;
    };
    struct Case {
        const char* Name;
        bool WithSave;
        bool WithHook;
        bool Shown;
    };
    const Case cases[] = {
        {"no save yet", false, true, false},
        {"no restore in this run", true, false, false},
        {"a save to continue", true, true, true},
    };
    std::string newest;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.WithSave && newest.empty()) {
            ContentNode game = save_files::Element(SavesController::SAVE_ROOT);
            game.Children.push_back(save_files::Element("SceneName", "Mission1"));
            auto older = SavesController::SaveGame("Mission1_01012027100000000_1.save", game);
            ASSERT_TRUE(older) << older.Error();
            auto written = SavesController::SaveGame("Mission1_01012027110000000_2.save", game);
            ASSERT_TRUE(written) << written.Error();
            newest = *written;
            // Written last, but it is no save: Continue passes it over.
            save_files::WriteBytes(Files::Join(SavesController::GetSavesPath(), "Mission1_01012027120000000_3.save"),
                                   "damaged");
        }
        SavesUiController::LoadFunction hook = SavesUiController::LoadHook;
        if (!c.WithHook) SavesUiController::LoadHook = nullptr;
        menu->Start();
        EXPECT_EQ(menu->ContinueButton->ActiveSelf(), c.Shown);
        loaded.clear();
        menu->Continue();
        EXPECT_EQ(loaded, c.Shown ? newest : std::string());
        SavesUiController::LoadHook = hook;
    }
    SavesUiController::LoadHook = nullptr;
}

// The start menu's save list is the map's: Saves opens it, and it offers no Save without a game.
TEST_F(StartMenu, TheSavesButtonOpensTheSaveListWithoutASaveButton) {
    ASSERT_NE(menu->Saves.Get(), nullptr);
    ASSERT_NE(menu->SavesButton.Get(), nullptr);
    EXPECT_TRUE(menu->SavesButton->ActiveSelf());
    SavesUiController::SaveHook = [] { return Result<ContentNode>::Fail(SavesUiController::NOT_SAVED_KEY); };
    menu->SavesButton->GetComponent<Button>()->Click();
    EXPECT_TRUE(menu->Saves->IsShown());
    ASSERT_NE(menu->Saves->SaveButton.Get(), nullptr);
    EXPECT_FALSE(menu->Saves->SaveButton->ActiveSelf()) << "there is no game to save on the start menu";
    SavesUiController::SaveHook = nullptr;
    menu->Saves->Close();
}
