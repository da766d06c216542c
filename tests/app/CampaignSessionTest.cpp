#include "support/ScratchFolder.h"

#include "CommandLine.h"
#include "GameSession.h"

#include "map/presentation/MapView.h"
#include "missions/CampaignsController.h"
#include "missions/SceneLoader.h"
#include "persistence/SavesController.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/BtnCampaignController.h"
#include "screens/BtnMissionController.h"
#include "screens/MissionsPanelController.h"
#include "screens/StartMenuController.h"
#include "turns/MainController.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {
// A window session of the game as it opens (on the start menu), its data in a scratch folder.
class CampaignSession : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetMuted(true);
        SceneLoader::TakeFinished();
        CommandLine options;
        options.Seed = 3;
        options.DataDir = folder.PathOf("data");
        auto started = GameSession::Start(options, true, {1280, 720});
        ASSERT_TRUE(started) << started.Error();
        _session = std::move(*started);
    }

    ScratchFolder folder{"banneret-campaign-session"};
    std::unique_ptr<GameSession> _session;
};
}  // namespace

// The window's run from the start menu into a mission: the game opens on the start scene; a
// mission chosen on the mission panel replaces it between two frames and is shown on its map
// screen like a mission opened with --scene.
TEST_F(CampaignSession, TheStartMenuOpensAndAChosenMissionShowsOnTheMapScreen) {
    GameSession& session = *_session;
    World& world = session.GetWorld();
    EXPECT_EQ(world.ActiveSceneName(), "StartScene1");
    EXPECT_EQ(MainController::CurrentMainController.Get(), nullptr);
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(session.FinishSceneLoad()) << "nothing was asked for";

    CampaignsController* list = CampaignsController::Instance.Get();
    ASSERT_NE(list, nullptr);
    list->ActivateCampaignPanel();
    world.Frame(1.0 / 60.0);
    auto campaigns = world.FindAll<BtnCampaignController>();
    ASSERT_FALSE(campaigns.empty());
    campaigns.front()->Click();
    auto* panel = world.FindFirst<MissionsPanelController>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->Buttons().empty());
    BtnMissionController* first = panel->Buttons().front();
    const std::string scene = first->MissionSceneName;
    first->Click();
    world.Frame(1.0 / 60.0);
    ASSERT_TRUE(session.FinishSceneLoad());
    EXPECT_EQ(world.ActiveSceneName(), scene);
    MainController* main = world.FindFirst<MainController>(true);
    ASSERT_NE(main, nullptr);
    auto* view = dynamic_cast<MapView*>(main->Presenter());
    ASSERT_NE(view, nullptr) << "the chosen mission shows on the map screen";
    EXPECT_FALSE(session.FinishSceneLoad()) << "a load is taken once";
}

// Continue on the start menu restores the newest save through the session, as the save list's Load
// does on the map: the saved mission opens on its map screen. A newest save that cannot be
// restored is said on the start menu's message line, and the start menu stays.
TEST_F(CampaignSession, ContinueOnTheStartMenuRestoresTheNewestSave) {
    GameSession& session = *_session;
    World& world = session.GetWorld();
    StartMenuController* menu = StartMenuController::Instance();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->ContinueButton.Get(), nullptr);
    EXPECT_FALSE(menu->ContinueButton->ActiveSelf()) << "no save yet";

    // A game of Mission1 is saved, then the player goes back to the start menu.
    ASSERT_TRUE(SceneLoader::StartLoad(world, "Mission1"));
    world.Frame(1.0 / 60.0);
    ASSERT_TRUE(session.FinishSceneLoad());
    for (int frame = 0; frame < 5; ++frame) world.Frame(1.0 / 60.0);
    MainController* game = MainController::CurrentMainController.Get();
    ASSERT_NE(game, nullptr);
    game->Day = 4;
    ASSERT_EQ(game->Save(), MainController::SaveRefusals::None);
    ASSERT_TRUE(SavesController::GetLastSavePath());
    ASSERT_TRUE(SceneLoader::StartLoad(world, "StartScene1"));
    world.Frame(1.0 / 60.0);
    ASSERT_TRUE(session.FinishSceneLoad());
    world.Frame(1.0 / 60.0);
    menu = StartMenuController::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->ContinueButton->ActiveSelf());

    menu->Continue();
    ASSERT_TRUE(session.FinishRestore());
    EXPECT_EQ(world.ActiveSceneName(), "Mission1");
    game = MainController::CurrentMainController.Get();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Day, 4);
    EXPECT_NE(dynamic_cast<MapView*>(game->Presenter()), nullptr) << "the restored game shows on the map screen";

    // A newest save of a mission that no longer exists.
    ASSERT_TRUE(SceneLoader::StartLoad(world, "StartScene1"));
    world.Frame(1.0 / 60.0);
    ASSERT_TRUE(session.FinishSceneLoad());
    world.Frame(1.0 / 60.0);
    ContentNode lost;
    lost.Name = SavesController::SAVE_ROOT;
    ContentNode scene;
    scene.Name = "SceneName";
    scene.Text = "NoSuchMission";
    lost.Children.push_back(scene);
    ASSERT_TRUE(SavesController::SaveGame("NoSuchMission_31122099235959000_1.save", lost));
    menu = StartMenuController::Instance();
    ASSERT_NE(menu, nullptr);
    menu->Continue();
    EXPECT_FALSE(session.FinishRestore());
    EXPECT_EQ(world.ActiveSceneName(), "StartScene1");
    ASSERT_NE(StartMenuController::Instance(), nullptr);
    ASSERT_NE(StartMenuController::Instance()->UserConsole.Get(), nullptr);
    EXPECT_NE(StartMenuController::Instance()->UserConsole->Value.find(
                  MainController::LocalString(GameSession::CANNOT_RESTORE_KEY)),
              std::string::npos);
}
