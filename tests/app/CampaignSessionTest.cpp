#include "support/ScratchFolder.h"

#include "CommandLine.h"
#include "GameSession.h"

#include "map/presentation/MapView.h"
#include "missions/CampaignsController.h"
#include "missions/SceneLoader.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "screens/BtnCampaignController.h"
#include "screens/BtnMissionController.h"
#include "screens/MissionsPanelController.h"
#include "turns/MainController.h"

#include <gtest/gtest.h>

// The window's run from the start menu into a mission: the game opens on the start scene; a
// mission chosen on the mission panel replaces it between two frames and is shown on its map
// screen like a mission opened with --scene.
TEST(CampaignSession, TheStartMenuOpensAndAChosenMissionShowsOnTheMapScreen) {
    Log::SetMuted(true);
    SceneLoader::TakeFinished();
    ScratchFolder folder{"banneret-campaign-session"};
    CommandLine options;
    options.Seed = 3;
    options.DataDir = folder.PathOf("data");
    auto started = GameSession::Start(options, true, {1280, 720});
    ASSERT_TRUE(started) << started.Error();
    GameSession& session = **started;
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
