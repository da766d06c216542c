/*
 * Plays small missions and checks how objectives advance, win or fail, mostly through the calls
 * that recorders receive in place of the game's screens. The fixture loads a scene built from
 * text, and a test then changes the world and runs an evaluation pass by hand, or triggers the
 * game event that should run one. A pass looks first for a failure and then at the current
 * sequential objective, advancing at most one objective that is present. Day counters move with
 * passes and not with a clock, so the number and order of passes in a test matter.
 */
#include "missions/MissionScenes.h"

#include "map/MapEventRecorder.h"

#include "map/Item.h"
#include "map/MapCastle.h"
#include "map/MapCatacombs.h"
#include "map/MapUnite.h"
#include "missions/BaseAction.h"
#include "missions/CaptureCastlesAction.h"
#include "missions/SimpleGetArtifactAction.h"
#include "missions/SurviveAction.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "units/UniteProperties.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mission_scenes;

namespace {

// The accessors look their object up by name at each call, so they answer for the scene loaded
// last, also in tests that load several in turn. The recorders stay the same across loads.
class Missions : public ::testing::Test {
public:
    // Loads the game with the mission's fields and the objects of `more`; the recorder is the
    // mission's screen from the start, so the first day's task is seen.
    void Load(const std::string& missionAttributes, const std::string& more) {
        // The recorders are attached before the first frames, because the mission opens its task
        // panel during them. A failed assertion here leaves only Load: the test that called it
        // goes on.
        ASSERT_TRUE(world->LoadSceneFromText(Game(missionAttributes, more)));
        Mission()->SetPresenter(&recorder);
        Main()->SetDialogPresenter(&dialogs);
        world.Frames(2);
        ASSERT_EQ(MissionController::Current(), Mission());
    }
    MissionController* Mission() { return world->Find("main")->GetComponent<MissionController>(); }
    MainController* Main() { return MainController::CurrentMainController.Get(); }
    PlayerController* Player(const std::string& name) { return world->Find(name)->GetComponent<PlayerController>(); }
    template <class T>
    T* Get(const std::string& name) {
        return world->Find(name, true)->GetComponent<T>();
    }
    // The lookup includes inactive objects, so a hidden one is found and gives false. A name that
    // is not in the scene is a failure in itself, which keeps a misspelt name from satisfying an
    // expectation that something is hidden.
    bool Shown(const std::string& name) {
        SceneObject* object = world->Find(name, true);
        EXPECT_NE(object, nullptr) << name;
        return object && object->ActiveSelf();
    }
    // One evaluation pass; the calls the screens saw in it.
    std::vector<std::string> Pass() {
        // Drops what was recorded earlier, so the result holds the calls of this pass alone. Calls
        // caused by Load have to be read from the recorder before the first Pass.
        recorder.Calls.clear();
        Mission()->OnActionIsDone();
        return recorder.Calls;
    }
    // Sets the hit points only: no battle is fought, the unit stays in the scene and no pass is
    // run, so the mission learns of the death at the next one.
    void Kill(const std::string& unit) { Get<UniteProperties>(unit)->Hp = 0; }

    MapTestWorld world{Templates()};
    MissionRecorder recorder;
    DialogRecorder dialogs;
};

using Calls = std::vector<std::string>;

// Each kind gets a new game with one objective, which has to stay open in the first pass and win
// in the pass after Meet. The artefact case fills GettedItems directly, so the pass itself has to
// notice the item; picking it up is tested further below.
TEST_F(Missions, EachObjectiveKindIsDoneByItsOwnRule) {
    struct Case {
        const char* Name;
        std::string Objective;
        std::function<void(Missions&)> Meet;  // what the player does to meet it
    };
    const Case cases[] = {
        {"capture a castle", Action("a", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle")"),
         [](Missions& t) {
             t.Player("orcs")->RemoveCastle(t.Get<MapCastle>("orcCastle"));
             t.Player("human")->AddNewMapCastle(t.Get<MapCastle>("orcCastle"));
         }},
        {"kill a squad", Action("a", "MustKillCharactersAction", R"(MustKillCharacters="#bandits-squad")"),
         [](Missions& t) { t.Kill("bandit"); }},
        {"kill a hero", Action("a", "MustKillCharactersAction", R"(MustKillCharacters="#orc-squad")"),
         [](Missions& t) { t.Kill("orc-leader"); }},
        {"collect an artefact", Action("a", "SimpleGetArtifactAction", R"(NeedItems="#relic")"),
         [](Missions& t) { t.Get<SimpleGetArtifactAction>("a")->GettedItems.emplace_back(t.Get<Item>("relic")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(R"(SequentialActions="#a")", c.Objective + Artefact("relic", "12 0 40"));
        EXPECT_EQ(Pass(), Calls{}) << "not met yet";
        EXPECT_EQ(Mission()->SequentialActionsIndex, 0);
        c.Meet(*this);
        EXPECT_EQ(Pass(), Calls{"Won Mission Win"});
        EXPECT_TRUE(Mission()->IsWon());
        EXPECT_FALSE(Mission()->IsFailed());
    }
}

// With no target listed nothing is left to do, so an empty list must win at once and not block the
// mission.
TEST_F(Missions, EmptyTargetListsAreDoneAtTheFirstPass) {
    for (const char* kind : {"CaptureCastlesAction", "MustKillCharactersAction", "SimpleGetArtifactAction"}) {
        SCOPED_TRACE(kind);
        Load(R"(SequentialActions="#a")", Action("a", kind));
        EXPECT_EQ(Pass(), Calls{"Won Mission Win"});
    }
}

TEST_F(Missions, CurrentActionMarksItsTargetsAndTheFirstDayShowsTheTask) {
    Load(R"(SequentialActions="#a;#b")",
         Action("a", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle;#home")") +
             Action("b", "MustKillCharactersAction", R"(MustKillCharacters="#bandits-squad;#orc-squad")"));
    EXPECT_EQ(recorder.Calls, (Calls{"Task task a", "Task task a"}))
        << "the action and the mission both open the panel";
    EXPECT_TRUE(Shown("orcCastle-effect")) << "not the human player's castle yet";
    EXPECT_TRUE(Get<MapCastle>("orcCastle")->ForAction);
    EXPECT_FALSE(Get<MapCastle>("home")->ForAction) << "already the human player's";
    EXPECT_FALSE(Shown("bandits-effect")) << "the next action's targets are not marked yet";
    EXPECT_FALSE(Get<MapUnite>("bandits")->ForAction);

    Player("orcs")->RemoveCastle(Get<MapCastle>("orcCastle"));
    Player("human")->AddNewMapCastle(Get<MapCastle>("orcCastle"));
    EXPECT_EQ(Pass(), Calls{"Task task b"}) << "still day 1";
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1);
    // The action names squads, but the marks land on what stands for them on the map: the MapUnite
    // of the neutral squad and the DrawPath of the hero leading the other.
    EXPECT_TRUE(Shown("bandits-effect"));
    EXPECT_TRUE(Get<MapUnite>("bandits")->ForAction);
    EXPECT_TRUE(Get<DrawPath>("orc")->ForAction);
    EXPECT_TRUE(Shown("orc-effect"));
}

// Pass 1 moves the index to 1, pass 2 to 2 and pass 3 to 3, the length of the list, which means
// won. The index stays there, and asking for the current action then gives the last one instead of
// reading past the end.
TEST_F(Missions, SequentialActionsAdvanceOneAPassInOrder) {
    // Every objective is met from the start; each pass advances exactly one.
    Load(R"(SequentialActions="#a;#b;#c")", Action("a", "CaptureCastlesAction") +
                                                Action("b", "MustKillCharactersAction") +
                                                Action("c", "CaptureCastlesAction", R"(CastlesForCapture="#home")"));
    for (int index = 1; index <= 2; ++index) {
        Pass();
        EXPECT_EQ(Mission()->SequentialActionsIndex, index);
        EXPECT_FALSE(Mission()->IsWon());
    }
    EXPECT_EQ(Pass(), Calls{"Won Mission Win"});
    EXPECT_EQ(Mission()->SequentialActionsIndex, 3);
    EXPECT_EQ(Mission()->GetCurrentSequentialAction(), Get<BaseAction>("c")) << "past the end: the last action";
    EXPECT_EQ(Pass(), Calls{}) << "a won mission is not won again";
    EXPECT_EQ(Mission()->SequentialActionsIndex, 3);
}

// With Days="3" the first three passes are silent and the fourth fails the mission. The fifth is
// silent again, unlike the failure for a dead squad, which returns at every pass.
TEST_F(Missions, ADayLimitFailsAtThePassAfterItAndOnlyOnce) {
    Load(R"(SequentialActions="#a")",
         Action("a", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle" Days="3")"));
    for (int pass = 1; pass <= 3; ++pass) EXPECT_EQ(Pass(), Calls{}) << "pass " << pass;
    EXPECT_EQ(Pass(), (Calls{"Task fail a", "Failed Mission Fiasco"}));
    EXPECT_TRUE(Mission()->IsFailed());
    EXPECT_EQ(Pass(), Calls{}) << "the counter has moved past the limit";
}

TEST_F(Missions, SurviveIsDoneAfterItsDaysAndNeverFailsByTime) {
    // Survive becomes current in pass 1 (after that pass's fail test): done in pass 1 + 2.
    Load(R"(SequentialActions="#a;#b")",
         Action("a", "CaptureCastlesAction") + Action("b", "SurviveAction", R"(Days="2")"));
    Pass();
    ASSERT_EQ(Mission()->SequentialActionsIndex, 1);
    // Pass 2 counts the first day and leaves the action open; pass 3 counts the second and
    // completes it. For this kind reaching Days is the goal, so no fail call may appear.
    EXPECT_EQ(Pass(), Calls{});
    EXPECT_EQ(Pass(), Calls{"Won Mission Win"});
    EXPECT_FALSE(Mission()->IsFailed());
}

// Both leaders die before the same pass, so it finds a failure and a met objective together. The
// failure does not end the pass: the win is still reported, and IsWon and IsFailed are both true
// afterwards.
TEST_F(Missions, ASquadThatMustLiveFailsEveryPassAndTheWinStillComesAfter) {
    Load(R"(SequentialActions="#a")",
         Action("a", "MustKillCharactersAction", R"(MustKillCharacters="#orc-squad" AliveMapUnites="#hero-squad")"));
    EXPECT_EQ(Pass(), Calls{});
    Kill("hero-leader");
    Kill("orc-leader");
    EXPECT_EQ(Pass(), (Calls{"Task fail a", "Failed Mission Fiasco", "Won Mission Win"}))
        << "the fail comes first, the advance of the done action after it";
    EXPECT_TRUE(Mission()->IsWon());
    EXPECT_TRUE(Mission()->IsFailed());
}

// A beaten hero leaves the map a while after the battle (in the window, often before the player
// has closed the result), and its squad goes with it: a squad that must live and is gone fails the
// mission too, in every pass, as a dead one does.
TEST_F(Missions, ASquadThatMustLiveFailsTheMissionAlsoOnceItsHeroHasLeftTheMap) {
    // The 99 days keep the sequential objective open, so that only the parallel action can decide
    // the outcome.
    Load(
        R"(SequentialActions="#a" ParallelActions="#p")",
        Action("a", "SurviveAction", R"(Days="99")") + Action("p", "SurviveAction", R"(AliveMapUnites="#hero-squad")"));
    EXPECT_EQ(Pass(), Calls{});
    Kill("hero-leader");
    // The squad is part of the hero's object and goes with it. The frames let the removal take
    // effect, and the assertion makes sure that the passes below meet a squad that is gone, not
    // one that is merely dead.
    world->Destroy(world->Find("hero", true));
    world.Frames(2);
    ASSERT_EQ(world->Find("hero-squad", true), nullptr);
    EXPECT_EQ(Pass(), (Calls{"Task fail p", "Failed Mission Fiasco"}));
    EXPECT_EQ(Pass(), (Calls{"Task fail p", "Failed Mission Fiasco"}));
    EXPECT_TRUE(Mission()->IsFailed());
}

// However often the passes find the mission failed again (a dead squad fails it at every pass)
// or change the outcome the panel shows, the first outcome is said once, on standard error and
// in the player's message log, and the mission keeps it as its state.
TEST_F(Missions, TheFirstOutcomeIsSaidOnceAndKeptWhateverThePassesFindLater) {
    struct Case {
        const char* Name;
        std::function<void(Missions&)> Play;
        MissionController::States State;
        std::vector<std::string> Said;       // the diagnostic lines about the outcome
        std::vector<std::string> UserLines;  // the player's messages
    };
    auto passes = [](Missions& t, int count) {
        for (int pass = 0; pass < count; ++pass) t.Mission()->OnActionIsDone();
    };
    const Case cases[] = {
        {"failed, then failed again at every pass",
         [&](Missions& t) {
             t.Kill("hero-leader");
             passes(t, 6);
         },
         MissionController::States::Failed,
         {"Mission \"Test\" failed"},
         {"UserLine Mission failed."}},
        {"failed, then won",
         [&](Missions& t) {
             t.Kill("hero-leader");
             passes(t, 2);
             // The list has one objective, so stepping past it wins at once although its 99 days
             // have not run. That win comes after the failure, and the state has to stay Failed.
             t.Mission()->NextSequentialAction();
             passes(t, 2);
         },
         MissionController::States::Failed,
         {"Mission \"Test\" failed"},
         {"UserLine Mission failed."}},
        {"won, then a squad that had to live died",
         [&](Missions& t) {
             t.Mission()->NextSequentialAction();
             t.Kill("hero-leader");
             passes(t, 3);
         },
         MissionController::States::Won,
         {"Mission \"Test\" won"},
         {"UserLine Mission accomplished!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(R"(SequentialActions="#a" ParallelActions="#p")",
             Action("a", "SurviveAction", R"(Days="99")") +
                 Action("p", "SurviveAction", R"(AliveMapUnites="#hero-squad")"));
        MapEventRecorder screen;
        Main()->SetPresenter(&screen);
        // Created after Load, so that lines logged while loading are not captured. The lines are
        // then filtered by their opening words, since the passes may log other things.
        LogRecorder log;
        c.Play(*this);
        std::vector<std::string> said;
        for (const std::string& line : log.Lines())
            if (line.rfind("Mission \"", 0) == 0) said.push_back(line);
        EXPECT_EQ(said, c.Said);
        EXPECT_EQ(screen.Starting("UserLine "), c.UserLines);
        EXPECT_EQ(Mission()->State(), c.State);
        // The screen is a local of this iteration, so it is detached before it goes out of scope;
        // the next Load would otherwise run with a presenter that no longer exists.
        Main()->SetPresenter(nullptr);
    }
}

TEST_F(Missions, ParallelActionsOnlyFailTheMissionFirstInListOrder) {
    // The parallel actions name no castles, so as sequential ones they would be done at once. Pass
    // 1 brings both day counters to 1. Pass 2 fails on p1 and stops there, leaving p2 at 1; in
    // pass 3 p1 is past its limit and p2 fails. From pass 4 on the dead squad of p3 is reported,
    // although p3 stands last in the list.
    Load(R"(SequentialActions="#a" ParallelActions="#p1;#p2;#p3")",
         Action("a", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle")") +
             Action("p1", "CaptureCastlesAction", R"(Days="1")") + Action("p2", "CaptureCastlesAction", R"(Days="1")") +
             Action("p3", "CaptureCastlesAction", R"(AliveMapUnites="#bandits-squad")"));
    EXPECT_EQ(Get<BaseAction>("p1")->Owner(), nullptr) << "parallel actions are never initialised";
    EXPECT_EQ(Pass(), Calls{}) << "parallel actions are never done, only watched";
    EXPECT_EQ(Pass(), (Calls{"Task fail p1", "Failed Mission Fiasco"})) << "only the first limit is reported";
    EXPECT_EQ(Get<BaseAction>("p2")->DaysCounter(), 1) << "the second was not asked in that pass";
    EXPECT_EQ(Pass(), (Calls{"Task fail p2", "Failed Mission Fiasco"})) << "it fails the mission in the next one";
    Kill("bandit");
    EXPECT_EQ(Pass(), (Calls{"Task fail p3", "Failed Mission Fiasco"})) << "a dead squad comes before day limits";
    EXPECT_EQ(Pass(), (Calls{"Task fail p3", "Failed Mission Fiasco"}));
    EXPECT_EQ(Mission()->SequentialActionsIndex, 0);
}

// The squads that must live are looked at for the whole mission before any counter moves. The
// first pass brings both counters to 1; the second ends at the dead bandit, so both stay at 1, and
// that pass uses up no day.
TEST_F(Missions, DayLimitsCountOnlyWhenTheirActionIsAsked) {
    Load(R"(SequentialActions="#a" ParallelActions="#p")",
         Action("a", "CaptureCastlesAction",
                R"(CastlesForCapture="#orcCastle" Days="5" AliveMapUnites="#bandits-squad")") +
             Action("p", "CaptureCastlesAction", R"(Days="5")"));
    Pass();
    EXPECT_EQ(Get<BaseAction>("a")->DaysCounter(), 1);
    EXPECT_EQ(Get<BaseAction>("p")->DaysCounter(), 1);
    Kill("bandit");
    Pass();
    EXPECT_EQ(Get<BaseAction>("a")->DaysCounter(), 1) << "a dead squad decides before any day limit is asked";
    EXPECT_EQ(Get<BaseAction>("p")->DaysCounter(), 1);
}

TEST_F(Missions, TheNewDayAndEveryBattleClearUpRunAPass) {
    const std::string catacombs =
        R"(<Object name="crypt" id="crypt" position="45 0 45"><MapCatacombs/><BoxCollider Size="3 3 3"/></Object>)";
    // The survive action serves as a pass counter: it is current, is asked once in a pass and is
    // far from its 100 days. Each event must raise it by exactly one, so an event that ran no
    // pass, or two, would show.
    Load(R"(SequentialActions="#a")", Action("a", "SurviveAction", R"(Days="100")") + catacombs);
    BaseAction* survive = Get<BaseAction>("a");
    Main()->NextDay();
    EXPECT_EQ(survive->DaysCounter(), 1) << "the day change";
    Get<MapUnite>("bandits")->DeleteBattle();
    EXPECT_EQ(survive->DaysCounter(), 2) << "a battle against a neutral squad";
    Get<DrawPath>("orc")->DeleteBattle();
    EXPECT_EQ(survive->DaysCounter(), 3) << "a battle against a hero";
    Get<MapCatacombs>("crypt")->DeleteBattle();
    EXPECT_EQ(survive->DaysCounter(), 4) << "a battle at catacombs";
    Get<MapCastle>("orcCastle")->DeleteBattle();
    EXPECT_EQ(survive->DaysCounter(), 5) << "a battle at a castle: it may have changed hands";
}

// A castle taken by walking in moves the task on at once, not at the next day change.
TEST_F(Missions, ACastleTakenOnArrivalAdvancesItsObjectiveAtOnce) {
    Load(R"(SequentialActions="#a;#b")", Action("a", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle")") +
                                             Action("b", "SurviveAction", R"(Days="9")"));
    auto* castle = Get<MapCastle>("orcCastle");
    DrawPath* hero = Get<DrawPath>("hero");
    // The hero is put at the gate and ReachTo is called directly, which leaves the walk out of the
    // test. No pass is run by hand, so the index can move only if the capture itself runs one.
    hero->GetTransform().SetPosition(world->Find("orcCastle-gate")->GetTransform().Position());
    recorder.Calls.clear();
    ASSERT_TRUE(castle->ReachTo(hero, nullptr));
    ASSERT_EQ(castle->Owner.Get(), Player("human")) << "nobody defends it";
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1);
    EXPECT_EQ(recorder.Calls, Calls{"Task task b"});
}

TEST_F(Missions, AMarkedItemPickedUpByTheHumanPlayerAdvancesAtOnce) {
    Load(R"(SequentialActions="#a;#b")", Action("a", "SimpleGetArtifactAction", R"(NeedItems="#relic")") +
                                             Action("b", "SurviveAction", R"(Days="9")") +
                                             Artefact("relic", "12 0 10"));
    EXPECT_TRUE(Get<Item>("relic")->ForAction);
    EXPECT_TRUE(Shown("relic-effect"));
    recorder.Calls.clear();
    DrawPath* hero = Get<DrawPath>("hero");
    // The hero really walks to the artefact, so this covers the way from the map to the mission.
    // The wait ends as soon as the index moves and gives up after 3 seconds of game time.
    hero->GoTo(*world->Find("relic"), {12, 0, 10});
    ASSERT_TRUE(world.RunUntil([&] { return Mission()->SequentialActionsIndex == 1; }, 3.0))
        << "picked up by walking there, without waiting for a pass";
    EXPECT_EQ(Get<SimpleGetArtifactAction>("a")->GettedItems.size(), 1u);
    EXPECT_EQ(recorder.Calls, Calls{"Task task b"});
}

// An artefact action counts its own items only, found before or while it is current: a sack
// picked up on the way (marked for another action or not) never completes it.
TEST_F(Missions, AnArtefactActionCountsOnlyItsOwnItemsWheneverTheyWerePickedUp) {
    Load(R"(SequentialActions="#a;#b;#c")",
         Action("a", "SurviveAction", R"(Days="9")") + Action("b", "SimpleGetArtifactAction", R"(NeedItems="#relic")") +
             Action("c", "SimpleGetArtifactAction", R"(NeedItems="#relic2")") + Artefact("relic", "12 0 10") +
             Artefact("relic2", "14 0 10") + Artefact("junk", "16 0 10"));
    auto* banner = Get<SimpleGetArtifactAction>("b");
    auto* second = Get<SimpleGetArtifactAction>("c");
    // Objective "a" is current here, so neither artefact action is. "c" still takes its own relic2
    // early, while "b" ignores both finds. An early item is only stored: it moves nothing until
    // its action is current.
    Mission()->ItemPickedUp(*world->Find("junk"));
    Mission()->ItemPickedUp(*world->Find("relic2"));
    EXPECT_TRUE(banner->GettedItems.empty()) << "a find of no use to the action is not counted";
    EXPECT_EQ(second->GettedItems.size(), 1u) << "an own item found before the action is current counts";

    Mission()->NextSequentialAction();
    ASSERT_EQ(Mission()->GetCurrentSequentialAction(), banner);
    Pass();
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1) << "the sack did not complete the action at the next pass";
    Get<Item>("junk")->ForAction = true;  // marked, but for another action
    Mission()->ItemPickedUp(*world->Find("junk"));
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1);
    EXPECT_TRUE(banner->GettedItems.empty());

    // The find completes "b" and moves the index to 2 but does not go on to "c", although the item
    // of "c" is there already. That takes the next pass, so one find advances one objective.
    Mission()->ItemPickedUp(*world->Find("relic"));
    ASSERT_EQ(Mission()->SequentialActionsIndex, 2) << "its own item completes it at once";
    EXPECT_FALSE(Mission()->IsWon());
    Pass();
    EXPECT_TRUE(Mission()->IsWon()) << "the item found early completes the next action at its first pass";
    recorder.Calls.clear();
    Mission()->ItemPickedUp(*world->Find("relic2"));
    EXPECT_EQ(recorder.Calls, Calls{}) << "a won mission is not won again by a later find";
}

// Passes and reading are kept apart: a pass may start the dialog by finishing the objective before
// it, but only the last of the two messages, once read, moves the index from 1 to 2. That happens
// inside Read, with no pass or frame after it.
TEST_F(Missions, ADialogActionAdvancesTheMissionWhenItHasBeenRead) {
    Load(R"(SequentialActions="#a;#d;#b")", Action("a", "CaptureCastlesAction") +
                                                Dialog("d", Message("hello") + Message("bye")) +
                                                Action("b", "SurviveAction", R"(Days="9")"));
    Pass();
    ASSERT_EQ(Mission()->SequentialActionsIndex, 1);
    world.Frames(2);
    EXPECT_EQ(dialogs.Calls, Calls{"Left hello"}) << "the display shows its first message";
    Pass();
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1) << "a pass never finishes a dialog";
    dialogs.Read();
    world.Frames(2);
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1) << "one message is left";
    Pass();
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1);
    dialogs.Read();
    EXPECT_EQ(Mission()->SequentialActionsIndex, 2) << "the last message read ends it";
    Get<DialogAction>("d")->Skip();
    Get<DialogAction>("d")->TryNextSequentialAction();
    EXPECT_EQ(Mission()->SequentialActionsIndex, 2) << "a finished dialog does not advance again";
}

// Load is not used because it would attach the recorders. With no display to confirm a message,
// the dialog has to run through both by itself, or the mission would be stuck at it. MessageIndex
// 2 is one past the last message.
TEST_F(Missions, WithoutAScreenADialogIsReadAtOnce) {
    ASSERT_TRUE(world->LoadSceneFromText(
        Game(R"(SequentialActions="#d;#b")",
             Dialog("d", Message("hello") + Message("bye")) + Action("b", "SurviveAction", R"(Days="9")"))));
    world.Frames(2);
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1);
    EXPECT_EQ(Get<DialogAction>("d")->MessageIndex, 2) << "every message counts as read";
}

// Here the object exists but carries no action, unlike a reference to an object that is absent.
// The pass has to get through the parallel list without it.
TEST_F(Missions, AnActionListEntryThatNamesNoActionIsSkipped) {
    Load(R"(SequentialActions="#a" ParallelActions="#nothing")",
         Action("a", "CaptureCastlesAction", R"(CastlesForCapture="#orcCastle")") +
             "<Object name=\"nothing\" id=\"nothing\"/>");
    EXPECT_EQ(Pass(), Calls{});
}

}  // namespace

namespace {

// Each kind counts from 0 on its own, so g1 and d1 both get 0, and g2 and d2 both get 1. The 7
// written in the scene for g1 is replaced. The index is therefore unique only within a kind, while
// Id has to differ between the two artefact actions.
TEST_F(Missions, ArtefactAndDialogActionsAreNumberedPerKindAndDrawAnIdentity) {
    Load(R"(SequentialActions="#g1;#d1;#g2;#d2")",
         Action("g1", "SimpleGetArtifactAction", R"(MainControllerIndex="7")") + Dialog("d1", Message("one")) +
             Action("g2", "SimpleGetArtifactAction") + Dialog("d2", Message("two")) + Action("s", "SurviveAction"));
    EXPECT_EQ(Get<BaseAction>("g1")->MainControllerIndex, 0);
    EXPECT_EQ(Get<BaseAction>("g2")->MainControllerIndex, 1);
    EXPECT_EQ(Get<BaseAction>("d1")->MainControllerIndex, 0);
    EXPECT_EQ(Get<BaseAction>("d2")->MainControllerIndex, 1);
    EXPECT_FALSE(Get<BaseAction>("g1")->Id.IsEmpty());
    EXPECT_NE(Get<BaseAction>("g1")->Id, Get<BaseAction>("g2")->Id);
    EXPECT_FALSE(Get<BaseAction>("d1")->Id.IsEmpty());
    EXPECT_TRUE(Get<BaseAction>("s")->Id.IsEmpty()) << "the other kinds keep the empty identity";
}

}  // namespace
