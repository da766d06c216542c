/*
 * Checks how turns pass from player to player and what the map screen shows of it. Most tests load
 * one standard scene with a human and two computer players, end the human turn by button, key or
 * direct call, and run frames until the day number goes up. Others load a smaller scene of their
 * own, to show that the turn cycle also works without a screen or with a human player that is not
 * fully set up. The rest cover the debug log, the screen's buttons, the markers for dead bodies
 * and delayed changes of visibility.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/NavAgent.h"
#include "platform/Widget.h"
#include "screens/ButtonMeasure.h"
#include "screens/DayInfoPanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

using namespace map_scenes;

namespace {
// The three players own different things, which makes the parts of the income visible: the human
// has one castle and one mine, "orcs" has two castles, and "undead" has neither. The ids named
// here have to match the objects that Load adds.
const char* PLAYERS = R"(
  <Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero;#hero2" TargetMapHero="#hero"
      MapCastles="#castle" PlayerGoldMines="#mine" Color="0 0 1 1"/></Object>
  <Object name="orcs" id="orcs"><PlayerController MapHeroes="#orc" MapCastles="#orcCastle1;#orcCastle2" Color="1 0 0 1"/></Object>
  <Object name="undead" id="undead"><PlayerController MapHeroes="#ghost" Color="0.5 0 0.5 1"/></Object>)";

// A human player with two heroes, a castle and a mine, and two computer players whose heroes are
// held back (their turns pass without moves), on the full map screen.
class Turns : public ::testing::Test {
protected:
    // The attributes go to the human's first hero alone. As in other helpers, a failed assertion
    // leaves only this function, and the calling test goes on.
    void Load(const std::string& heroAttributes = "", const std::string& screen = SCREEN) {
        std::string body = std::string(MAIN_CONTROLLER) + FIELD + screen + PLAYERS +
                           map_scenes::Hero("hero", "10 0 10", heroAttributes) + map_scenes::Hero("hero2", "15 0 10") +
                           map_scenes::Hero("orc", "40 0 40", "Deactiveted=\"true\"") +
                           map_scenes::Hero("ghost", "50 0 10", "Deactiveted=\"true\"") + Castle("castle", "10 0 30") +
                           Castle("orcCastle1", "40 0 30") + Castle("orcCastle2", "50 0 30") + Mine("mine", "20 0 50");
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.ShowMapScreen();
        world.Frames(1);
        ASSERT_NE(Main(), nullptr);
    }
    // The lookups that pass true also find objects that are switched off, which hidden panels and
    // heroes need. Player does not, so it is for objects that stay active.
    MainController* Main() { return MainController::CurrentMainController.Get(); }
    PlayerController* Player(const std::string& name) { return world->Find(name)->GetComponent<PlayerController>(); }
    DrawPath* HeroNamed(const std::string& name) { return world->Find(name, true)->GetComponent<DrawPath>(); }
    std::string TextOf(const std::string& name) { return world->Find(name, true)->GetComponent<Text>()->Value; }
    bool Shown(const std::string& name) { return world->Find(name, true)->ActiveInHierarchy(); }
    bool SphereOn(const std::string& hero) { return HeroNamed(hero)->SphereCollider->Enabled(); }
    // Ends the human turn with the end-turn button and waits for the next one.
    bool PlayOneDay() {
        // The day is noted before the click, as the wait looks for exactly one more than this
        // number.
        int day = Main()->Day;
        world->Find("nextStep")->GetComponent<Button>()->Click();
        return world.RunUntil([&] { return Main()->Day == day + 1; }, 120.0);
    }
    // For scenes without a map screen, where there is no "nextStep" button to click.
    bool PlayOneDayWithoutButton() {
        int day = Main()->Day;
        Main()->NextPlayersExecute();
        return world.RunUntil([&] { return Main()->Day == day + 1; }, 120.0);
    }
    // Adds a stand-alone template for the marker of a dead body. Its root is called "Skull", the
    // name by which the tests find and count the markers.
    static std::map<std::string, std::string> Templates() {
        auto templates = MarkerTemplates();
        templates["Prefabs/enviroment/coffin/Skull1"] =
            R"(<Template><Object name="Skull"><MeshRenderer/></Object></Template>)";
        return templates;
    }

    MapTestWorld world{Templates()};
};
}  // namespace

// The human player changes places with the first one and the others are not moved up: a, b, human,
// c becomes human, b, a, c. Moving them up would give human, a, b, c.
TEST_F(Turns, HumanPlayerActsFirstAndComputerPlayersKeepTheSceneOrderAroundTheSwap) {
    std::string body = std::string(MAIN_CONTROLLER) +
                       R"(<Object name="a" id="a"><PlayerController/></Object>
                          <Object name="b" id="b"><PlayerController/></Object>
                          <Object name="human" id="human"><PlayerController IsMine="true"/></Object>
                          <Object name="c" id="c"><PlayerController/></Object>)";
    ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
    world.Frames(1);
    std::vector<std::string> order;
    for (const auto& player : Main()->PlayerControllers) {
        order.push_back(player->Object().Name);
        // The name has just been added, so size less one is the player's place in the list, and
        // the index it stores has to agree with it.
        EXPECT_EQ(player->MainControllerIndex, static_cast<int>(order.size()) - 1);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"human", "b", "a", "c"}));
    EXPECT_EQ(Main()->TargetPlayerController.Get(), Player("human"));
    EXPECT_EQ(Main()->TargetPlayerControllerIndex(), 0);
    EXPECT_EQ(Main()->Day, 1);
}

TEST_F(Turns, EndingTheHumanTurnRunsTheComputerTurnsAndStartsDayTwoWithIncome) {
    Load();
    EXPECT_EQ(TextOf("money"), "500");
    EXPECT_EQ(TextOf("days"), "1");
    EXPECT_FALSE(Shown("dayPanel")) << "day 1 starts without the day panel";

    world->Find("nextStep")->GetComponent<Button>()->Click();
    // Checked without running a frame: the click itself hands the turn to the first computer
    // player, while the day stays the same until all of them have played.
    EXPECT_EQ(Main()->TargetPlayerController.Get(), Player("orcs"));
    EXPECT_TRUE(Shown("enemyPanel"));
    EXPECT_EQ(Player("human")->TargetMapHero.Get(), nullptr);
    EXPECT_EQ(Main()->Day, 1);
    // Only the acting player's heroes go without contact spheres.
    EXPECT_TRUE(SphereOn("hero"));
    EXPECT_FALSE(SphereOn("orc"));

    ASSERT_TRUE(world.RunUntil([&] { return Main()->TargetPlayerController.Get() == Player("human"); }, 120.0));
    EXPECT_EQ(Main()->Day, 2);
    // The income is 50 for each player, 50 for each castle and 100 for the mine: 200 for the
    // human, 150 for "orcs" with two castles and 50 for "undead".
    EXPECT_EQ(Player("human")->Gold(), 500 + 50 + 100 + 50);
    EXPECT_EQ(Player("orcs")->Gold(), 500 + 100 + 50);
    EXPECT_EQ(Player("undead")->Gold(), 550);
    EXPECT_EQ(TextOf("money"), "700");
    EXPECT_EQ(TextOf("days"), "2");
    EXPECT_TRUE(Shown("dayPanel"));
    EXPECT_EQ(TextOf("dayNumber"), "2");
    EXPECT_EQ(TextOf("goldProfit"), "200");
    EXPECT_EQ(TextOf("castlesCount"), "1");
    EXPECT_EQ(TextOf("minesCount"), "1");
    EXPECT_FALSE(Shown("enemyPanel"));
    EXPECT_NE(TextOf("userConsole").find("Day 2. It's your turn."), std::string::npos) << TextOf("userConsole");
    // The selection was null during the computer turns, so the hero must have been remembered when
    // the turn ended.
    EXPECT_EQ(Player("human")->TargetMapHero.Get(), HeroNamed("hero")) << "the remembered hero is selected again";
    EXPECT_FALSE(SphereOn("hero"));
    EXPECT_TRUE(SphereOn("orc"));
    EXPECT_TRUE(SphereOn("ghost"));

    world->Find("dayPanelClose")->GetComponent<Button>()->Click();
    EXPECT_FALSE(Shown("dayPanel"));
    ASSERT_TRUE(PlayOneDay());
    // A second day adds the same 200 to the 700 from before, so the income is paid once a day and
    // does not build up.
    EXPECT_EQ(Player("human")->Gold(), 900);
}

TEST_F(Turns, NewDayRefillsEveryHerosAllowanceAndStopsRunningHeroes) {
    Load();
    // One hero has some steps left and the other is below zero. Both end at 50, so the allowance
    // is set anew and not added to, which would give 53 and 49.
    HeroNamed("hero")->CurrentStrokeRange = 3.0f;
    HeroNamed("orc")->CurrentStrokeRange = -1.0f;
    HeroNamed("hero2")->Agent->Speed = 10.0f;  // running, though not selected
    ASSERT_TRUE(PlayOneDay());
    EXPECT_FLOAT_EQ(HeroNamed("hero")->CurrentStrokeRange, 50.0f);
    EXPECT_FLOAT_EQ(HeroNamed("orc")->CurrentStrokeRange, 50.0f);
    EXPECT_FALSE(HeroNamed("hero2")->IsRunnig());
    EXPECT_EQ(TextOf("heroSteps"), "50/50");
}

TEST_F(Turns, EndTurnIsIgnoredWhileTheSelectedHeroRuns) {
    Load();
    world.Advance(0.2);
    // With true the hero sets off by itself; the run button test passes false to get only the
    // path. The test waits for the walk to begin, since a click before that would end the turn.
    HeroNamed("hero")->SetDestination({40, 0, 10}, true);
    ASSERT_TRUE(world.RunUntil([&] { return HeroNamed("hero")->IsRunnig(); }, 1.0));
    world->Find("nextStep")->GetComponent<Button>()->Click();
    // The frames after the click would bring out a turn change that was only put off until later.
    world.Frames(2);
    EXPECT_EQ(Main()->TargetPlayerController.Get(), Player("human"));
    EXPECT_EQ(Player("human")->TargetMapHero.Get(), HeroNamed("hero"));
    EXPECT_FALSE(Shown("enemyPanel"));
}

TEST_F(Turns, SpaceEndsTheHumanTurn) {
    Load();
    world.PressKey("Space");
    EXPECT_NE(Main()->TargetPlayerController.Get(), Player("human"));
    ASSERT_TRUE(world.RunUntil([&] { return Main()->Day == 2; }, 120.0));
}

TEST_F(Turns, SpaceWaitsWhileAModalScreenShows) {
    Load();
    // The flag is set by hand, so no real screen has to be opened. The same key works once it is
    // cleared, which shows that the flag and nothing else held the turn back.
    world->Input().ModalOpen = true;  // a shop or hero screen is open
    world.PressKey("Space");
    EXPECT_EQ(Main()->TargetPlayerController.Get(), Player("human"));
    world->Input().ModalOpen = false;
    world.PressKey("Space");
    EXPECT_NE(Main()->TargetPlayerController.Get(), Player("human"));
}

TEST_F(Turns, EndingTheTurnStopsTheEndTurnButtonsPulse) {
    Load();
    auto* pulse = world->Find("nextStep")->GetComponent<ButtonMeasure>();
    // The pulse is started by hand, so the test does not depend on when the game would begin it.
    pulse->StartMeasure();
    ASSERT_TRUE(PlayOneDay());
    EXPECT_FALSE(pulse->IsMeasuring());
}

TEST_F(Turns, TurnCycleGoesOnWithoutAnyPanel) {
    // The scene has no widgets at all. Logging, choosing the next hero and ending the turn all
    // have to cope with their panels and texts being absent.
    std::string body =
        std::string(R"(<Object name="main" id="main"><MainController UserPlayerController="#human"/></Object>)") +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero" TargetMapHero="#hero"/></Object>
                          <Object name="orcs" id="orcs"><PlayerController/></Object>)" +
        map_scenes::Hero("hero", "10 0 10");
    ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
    world.Frames(1);
    MainController::DebugLog("nobody reads this");
    MainController::UserLog("nor this");
    Main()->NextTargetMapHero();
    ASSERT_TRUE(PlayOneDayWithoutButton());
    // 500 plus the basic 50, as this player has no castle and no mine.
    EXPECT_EQ(Player("human")->Gold(), 550);
}

TEST_F(Turns, HumanPlayerIsTheOneThatIsMineWhenTheSceneDoesNotNameIt) {
    // The recorder is made before the scene is loaded, because the warning is written while the
    // controller starts.
    LogRecorder log;
    std::string body = R"(<Object name="main" id="main"><MainController/></Object>
                          <Object name="orcs" id="orcs"><PlayerController/></Object>
                          <Object name="human" id="human"><PlayerController IsMine="true"/></Object>)";
    ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
    world.Frames(1);
    EXPECT_EQ(Main()->UserPlayerController.Get(), Player("human"));
    // "orcs" comes first in the scene, so the human at the front shows that the player found by
    // its mark is also moved to the first place.
    EXPECT_EQ(Main()->PlayerControllers.front().Get(), Player("human"));
    EXPECT_TRUE(log.Contains("UserPlayerController is not set"));
}

TEST_F(Turns, NamedHumanPlayerIsMarkedAsTheHumanPlayer) {
    LogRecorder log;
    // Here the controller names its human player, but that player lacks the mark. The controller
    // sets it, and without it the turn might never be seen as the human's again.
    std::string body = R"(<Object name="main" id="main"><MainController UserPlayerController="#human"/></Object>
                          <Object name="human" id="human"><PlayerController/></Object>
                          <Object name="orcs" id="orcs"><PlayerController/></Object>)";
    ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
    world.Frames(1);
    EXPECT_TRUE(Player("human")->IsMine);
    EXPECT_TRUE(log.Contains("was not marked IsMine"));
    ASSERT_TRUE(PlayOneDayWithoutButton()) << "the turn comes back to the human player";
}

TEST_F(Turns, PlayersThatStartBeforeTheGameStillShowTheirSelection) {
    // The main controller is put last in the scene, so the player and its hero come before it.
    // Their selection still has to reach the screen, which needs the controller.
    std::string body =
        std::string(SCREEN) +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero" TargetMapHero="#hero"/></Object>)" +
        map_scenes::Hero("hero", "10 0 10", "", 100, "Prefabs/UI/heroes/archer") + MAIN_CONTROLLER;
    ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
    world.ShowMapScreen();
    world.Frames(1);
    EXPECT_EQ(world->Find("heroImage")->GetComponent<Image>()->Sprite, "Prefabs/UI/heroes/archer");
    EXPECT_EQ(TextOf("heroSteps"), "50/50");
}

TEST_F(Turns, DebugLogNumbersEveryLineAndKeepsThemWhileHidden) {
    Load();
    MainController::DebugLog("first");
    std::string shown = TextOf("debugConsole");
    // The number of the first line is read and not assumed to be 1, since other lines may have
    // been written before. Lines end with "\r\n" and the newest is on top, so the text up to the
    // first break is the last one written.
    int first = std::stoi(shown.substr(0, shown.find(' ')));
    EXPECT_EQ(shown.substr(0, shown.find("\r\n")), std::to_string(first) + " first");
    // F1 hides the log; what is written meanwhile is there, numbered in turn, when it opens again.
    world->Find("debugConsole")->SetActive(false);
    MainController::DebugLog("while hidden");
    world->Find("debugConsole", true)->SetActive(true);
    shown = TextOf("debugConsole");
    // The number goes up by one for the hidden line and again for the next, so no line is lost or
    // counted twice.
    EXPECT_EQ(shown.substr(0, shown.find("\r\n")), std::to_string(first + 1) + " while hidden");
    MainController::DebugLog("second");
    shown = TextOf("debugConsole");
    EXPECT_EQ(shown.substr(0, shown.find("\r\n")), std::to_string(first + 2) + " second");
}

// F1 shows the run's diagnostic lines too, those written before the map screen was there among
// them, and keeps them while it is hidden.
TEST_F(Turns, DebugLogShowsTheDiagnosticLinesOfTheRun) {
    Log::Info("written before the map screen");
    Load();
    world->Find("debugConsole")->SetActive(false);
    Log::Warning("written while the debug log is hidden");
    world.Frames(1);
    world->Find("debugConsole", true)->SetActive(true);
    const std::string shown = TextOf("debugConsole");
    const std::size_t before = shown.find("written before the map screen");
    const std::size_t hidden = shown.find("[warning] written while the debug log is hidden");
    // Both positions are asserted before they are compared, as a missing line would give npos, a
    // very large number that could make the order look right.
    ASSERT_NE(before, std::string::npos) << shown;
    ASSERT_NE(hidden, std::string::npos) << shown;
    EXPECT_LT(hidden, before) << "newest on top";
    // Two more frames must leave the text alone. A panel that copied the diagnostic lines again on
    // each frame would grow here.
    world.Frames(2);
    EXPECT_EQ(TextOf("debugConsole"), shown) << "each line is shown once";
}

TEST_F(Turns, MapScreenButtonsReachTheirActions) {
    Load();
    // The actions are run by name through the component registry, as a screen's buttons refer to
    // them, so a name that is not registered fails here.
    const ComponentRegistry::TypeInfo* type = ComponentRegistry::Find("MainController");
    ASSERT_NE(type, nullptr);
    for (const char* action :
         {"NextTargetMapHero", "LastTargetMapHero", "NextTargetMapCastle", "LastTargetMapCastle", "TargetHeroRun"}) {
        SCOPED_TRACE(action);
        EXPECT_TRUE(type->RunAction(*Main(), action));
    }
    EXPECT_EQ(Player("human")->TargetMapHero.Get(), HeroNamed("hero")) << "next, then back";
    // The human has a single castle, so both next and last end on it.
    EXPECT_EQ(Player("human")->TargetMapCastle.Get(), world->Find("castle")->GetComponent<MapCastle>());
    EXPECT_FALSE(type->RunAction(*Main(), "NoSuchAction"));
}

TEST_F(Turns, RunButtonWalksTheSelectedHeroAtOnceOnlyInTheHumanTurn) {
    Load();
    world.Advance(0.2);
    // False only sets the path, so the walk that follows comes from the button.
    HeroNamed("hero")->SetDestination({30, 0, 10}, false);
    world.Frames(2);
    world->Find("run")->GetComponent<Button>()->Click();
    EXPECT_TRUE(HeroNamed("hero")->IsRunnig());
    HeroNamed("hero")->StopMove(false);
    // The turn is given to "orcs" by assignment and not by ending it. The hero therefore stays
    // selected, and only the question of whose turn it is can stop the button.
    Main()->TargetPlayerController = Player("orcs");
    world->Find("run")->GetComponent<Button>()->Click();
    EXPECT_FALSE(HeroNamed("hero")->IsRunnig());
}

TEST_F(Turns, DeadBodiesAreRecordedAndPlacedUnrotated) {
    Load();
    MainController::SetNewDeadBody({12, 0, 14});
    MainController::SetNewDeadBody({20, 0, 20});
    ASSERT_EQ(Main()->DeadBodies.size(), 2u);
    EXPECT_EQ(Main()->DeadBodies[0], glm::vec3(12, 0, 14));
    SceneObject* skull = world->Find("Skull");
    ASSERT_NE(skull, nullptr);
    EXPECT_EQ(skull->GetTransform().Position(), glm::vec3(12, 0, 14));
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
    EXPECT_EQ(skull->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
}

// A spot fought over again and again keeps one marker for all its bodies (a long game's map would
// otherwise pile up thousands of them), while every body is still recorded.
TEST_F(Turns, BodiesOnTheSameSpotShareOneMarker) {
    Load();
    // Counts switched-off objects too, so a hidden marker is not missed. The number before the
    // first body is subtracted later, so only the new ones matter.
    auto markers = [this] {
        int count = 0;
        world->Visit([&count](SceneObject& object) { count += object.Name == "Skull" ? 1 : 0; }, true);
        return count;
    };
    const int before = markers();
    struct Case {
        glm::vec3 Body;
        int NewMarkers;  // in all, after this body
    };
    // The distance is measured on the ground: (13.2, 15.4) is about 1.84 from the first spot and
    // shares its marker although it is 3 higher. At 2.1 and 2.5 away a body gets its own.
    for (const Case& c : {Case{{12, 0, 14}, 1}, Case{{12, 0, 14}, 1}, Case{{13.2f, 3, 15.4f}, 1},
                          Case{{14.1f, 0, 14}, 2}, Case{{12, 0, 16.5f}, 3}, Case{{40, 0, 40}, 4}}) {
        MainController::SetNewDeadBody(c.Body);
        EXPECT_EQ(markers() - before, c.NewMarkers) << c.Body.x << " " << c.Body.z;
    }
    EXPECT_EQ(Main()->DeadBodies.size(), 6u) << "every body is recorded (and saved)";
}

TEST_F(Turns, CastlesAreListedByTheirNumberThenInSceneOrder) {
    Load();
    // The later castles get the lower number, so sorting has to move them ahead. They share the
    // number 1, and for that tie the scene order decides.
    world->Find("castle")->GetComponent<MapCastle>()->MainControllerIndex = 2;
    world->Find("orcCastle1")->GetComponent<MapCastle>()->MainControllerIndex = 1;
    world->Find("orcCastle2")->GetComponent<MapCastle>()->MainControllerIndex = 1;
    std::vector<std::string> order;
    for (const auto& castle : Main()->AllMapCastles()) order.push_back(castle->Object().Name);
    EXPECT_EQ(order, (std::vector<std::string>{"orcCastle1", "orcCastle2", "castle"}));
    ASSERT_EQ(Main()->AllMapGoldMines().size(), 1u);
}

TEST_F(Turns, DelayedActivityChangeSkipsAnObjectThatIsGone) {
    Load();
    SceneObject* panel = world->Find("enemyPanel", true);
    // The change is due after 0.5 seconds: at 0.4 nothing has happened yet, and at 0.6 the panel
    // is on.
    Main()->WaitAndSetActive(panel, true, 0.5);
    world.Advance(0.4);
    EXPECT_FALSE(panel->ActiveSelf());
    world.Advance(0.2);
    EXPECT_TRUE(panel->ActiveSelf());
    Main()->WaitAndSetActive(panel, false, 0.5);
    // The panel is destroyed while a change is still waiting for it. When the time comes the
    // change has to notice this and do nothing, as the pointer can no longer be used, here or
    // there.
    world->Destroy(panel);
    world.Advance(1.0);
    EXPECT_EQ(world->Find("enemyPanel", true), nullptr);
}
