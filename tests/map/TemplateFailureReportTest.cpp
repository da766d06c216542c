/*
 * Provokes failures to build a template and counts the log lines that mention it. The first test
 * is a table in which each case brings its own templates, scene body and failing action, run in a
 * new world; exactly one line with the case's path may appear. The second opens a battle with a
 * squad that does not exist and expects the reason in the returned error and none in the log.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "BattleLauncher.h"
#include "map/DrawPath.h"
#include "screens/CellInventory.h"
#include "screens/UiItemInventory.h"
#include "turns/MainController.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <functional>

using namespace map_scenes;

namespace {
// A template file that reads but cannot be built: a template holds exactly one object.
const char* UNBUILDABLE = "<Template></Template>";
}  // namespace

// A template the game cannot build is reported once: by the game, in its own words. The engine
// only returns the reason, so no line comes twice and none is lost.
TEST(TemplateFailures, EachIsReportedOnceByTheGame) {
    // Path need not be the whole template path: it is the piece of text counted in the log lines,
    // such as "coffin/Skull1".
    struct Case {
        const char* Name;
        std::map<std::string, std::string> Templates;
        std::string Body;
        std::function<void(MapTestWorld&)> Fail;
        const char* Path;
    };
    const std::string players = R"(
        <Object name="main" id="main"><MainController UserPlayerController="#human"/></Object>
        <Object name="human" id="human"><PlayerController IsMine="true"/></Object>)";
    const Case cases[] = {
        {"a squad hiring a unit without a template",
         {},
         R"(<Object name="squad"><UniteSquad/></Object>)",
         [](MapTestWorld& world) {
             UniteProperties* unit = nullptr;
             UniteSquad* squad = world->Find("squad")->GetComponent<UniteSquad>();
             // The call gives back all 300 of the money passed in, so a failed hire costs nothing,
             // and the unit pointer stays null.
             EXPECT_EQ(squad->HireUniteForMoney(300, "Prefabs/Test/NoSuchUnit", unit), 300);
             EXPECT_EQ(unit, nullptr);
         },
         "Prefabs/Test/NoSuchUnit"},
        {"an item icon without a template",
         {},
         R"(<Object name="cell"><CellInventory/></Object>)",
         [](MapTestWorld& world) {
             CellInventory* cell = world->Find("cell")->GetComponent<CellInventory>();
             EXPECT_EQ(UiItemInventory::Create("Prefabs/Test/NoSuchIcon", nullptr, *cell), nullptr);
         },
         "Prefabs/Test/NoSuchIcon"},
        {"a grave whose template cannot be built",
         {{"Prefabs/enviroment/coffin/Skull1", UNBUILDABLE}},
         players,
         [](MapTestWorld&) {
             MainController::SetNewDeadBody({12, 0, 14});
             ASSERT_NE(MainController::CurrentMainController.Get(), nullptr);
             EXPECT_EQ(MainController::CurrentMainController->DeadBodies.size(), 1u) << "the body is still recorded";
         },
         "coffin/Skull1"},
        {"a path marker whose template cannot be built, on two paths",
         {{"map/BrokenMarker", UNBUILDABLE}},
         std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
             R"(<Object name="human" id="human">
                  <PlayerController IsMine="true" MapHeroes="#hero" TargetMapHero="#hero"/></Object>)" +
             map_scenes::Hero("hero", "10 0 10"),
         [](MapTestWorld& world) {
             DrawPath* hero = world->Find("hero", true)->GetComponent<DrawPath>();
             // Set on the loaded hero, so the broken marker is first needed when a path is drawn.
             // Two destinations make two paths that both ask for it, yet the shared check at the
             // end still allows one log line.
             hero->DefaultFinishPoint = TemplateRef{"map/BrokenMarker"};
             hero->SetDestination({20, 0, 10}, false);
             world.Frames(2);
             hero->SetDestination({20, 0, 20}, false);
             world.Frames(2);
             EXPECT_EQ(world->Find("Finish"), nullptr);
         },
         "map/BrokenMarker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto templates = MarkerTemplates();
        // Assigning by key lets a case replace a template of the common set as well as add a new
        // one.
        for (const auto& [path, text] : c.Templates) templates[path] = text;
        MapTestWorld world(templates);
        ASSERT_TRUE(world->LoadSceneFromText(Scene(c.Body)));
        world.Advance(0.2);
        // Created after loading and the first moments of play, so that only lines written during
        // Fail are counted.
        LogRecorder log;
        c.Fail(world);
        EXPECT_EQ(log.Count(c.Path), 1) << ::testing::PrintToString(log.Lines());
    }
}

// Start-up with a battle: the reason travels up to the command line, which prints it; nothing
// reaches the diagnostic log on the way.
TEST(TemplateFailures, ABattleThatCannotBeOpenedReturnsTheReasonWithoutLogging) {
    MapTestWorld world;
    // Has to exist before Open is called, since the test is about what gets logged during that
    // call.
    LogRecorder log;
    auto opened = BattleLauncher::Open(*world, "Prefabs/Test/NoSuchSquad", "Prefabs/Squads/HordeSquad", "");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.Error().find("Prefabs/Test/NoSuchSquad"), std::string::npos) << opened.Error();
    EXPECT_EQ(log.Count("NoSuchSquad"), 0);
}
