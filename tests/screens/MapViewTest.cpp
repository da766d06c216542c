/*
 * Checks how a MapView becomes the presenter of the running MainController, and that the game
 * plays on without one. One test starts whole sessions with and without a screen. The other loads
 * a small scene, shows the map screen, plays a turn, destroys the view and plays another.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "CommandLine.h"
#include "GameSession.h"

#include "map/presentation/MapView.h"
#include "platform/Log.h"
#include "platform/Widget.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

using namespace map_scenes;

// The window run shows the mission on its map screen; the headless run plays it unseen.
TEST(MapView, OnlyASessionWithAScreenAttachesTheMapScreen) {
    Log::SetMuted(true);
    // The process id in the folder name keeps test processes that run side by side from sharing or
    // deleting each other's data.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("banneret-mapview-" + std::to_string(::getpid()));
    for (bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "window" : "headless");
        CommandLine options;
        options.Seed = 3;
        options.Scene = "Mission1";
        options.DataDir = data.string();
        // The session lives inside the loop body, so the headless one is destroyed before the
        // window one starts.
        auto session = GameSession::Start(options, screen, {1280, 720});
        ASSERT_TRUE(session) << session.Error();
        MainController* main = MainController::CurrentMainController.Get();
        ASSERT_NE(main, nullptr);
        auto* view = dynamic_cast<MapView*>(main->Presenter());
        EXPECT_EQ(view != nullptr, screen);
        if (view) {
            EXPECT_EQ(view->Game(), main);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}

TEST(MapView, AttachesOnceReportsPartsItCannotShowAndLetsGoWhenRemoved) {
    MapTestWorld world{MarkerTemplates()};
    // The 16 below is the length of the whole ButtonMeasure tag. Were the tag absent, find would
    // return npos and replace would throw.
    std::string screen = SCREEN;
    // The end-turn button without its pulse.
    screen.replace(screen.find("<ButtonMeasure/>"), 16, "");
    ASSERT_TRUE(world->LoadSceneFromText(
        Scene(std::string(MAIN_CONTROLLER) + screen +
              R"(<Object name="human" id="human"><PlayerController IsMine="true" Gold="320"/></Object>
                 <Object name="orcs" id="orcs"><PlayerController/></Object>)")));
    LogRecorder log;
    MapView* view = world.ShowMapScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(world.ShowMapScreen(), view) << "one view per game";
    EXPECT_EQ(log.Count("NextStepButton \"nextStep\" has no ButtonMeasure"), 1);
    // This wider count includes the message counted above, so 1 means no other part was reported,
    // nor the same part twice by the second ShowMapScreen.
    EXPECT_EQ(log.Count("has no"), 1) << "every other part is what the scene says it is";

    world.Frames(1);
    MainController* main = MainController::CurrentMainController.Get();
    EXPECT_EQ(world->Find("money")->GetComponent<Text>()->Value, "320");
    main->NextPlayersExecute();  // the missing pulse is simply not stopped
    EXPECT_TRUE(world->Find("enemyPanel", true)->ActiveSelf());
    ASSERT_TRUE(world.RunUntil([&] { return main->Day == 2; }, 120.0));
    EXPECT_EQ(world->Find("money")->GetComponent<Text>()->Value, "370");

    world->DestroyComponent(view);
    world.Frames(1);
    EXPECT_EQ(main->Presenter(), nullptr) << "the game shows nothing once its view is gone";
    main->NextPlayersExecute();
    ASSERT_TRUE(world.RunUntil([&] { return main->Day == 3; }, 120.0));
    // Gold rises by 50 a day, 320 to 370 to 420, but the money text stays at 370 because no view
    // is left to update it.
    EXPECT_EQ(world->Find("human")->GetComponent<PlayerController>()->Gold(), 420);
    EXPECT_EQ(world->Find("money")->GetComponent<Text>()->Value, "370");
}
