/*
 * Runs trigger volumes and their queues of scripted events in small inline scenes and checks where
 * the queue stops, waits or goes on. A test builds the scene text, loads it, fires the trigger
 * directly or by walking a hero into it, then advances time and looks at heroes, players and
 * dialogs. Most queues close with an ActivateFailMission, so a failed mission is the sign that the
 * queue got that far. Loading replaces the scene, so heroes, players and the trigger are looked up
 * again after it. The camera test at the end uses the shipped Mission1 and a world of its own
 * instead.
 */
#include "missions/MissionScenes.h"

#include "map/AiHeroController.h"
#include "map/CameraMove1.h"
#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/MapEventRecorder.h"
#include "map/MapTestWorld.h"
#include "missions/TriggerForAction.h"
#include "platform/Collider.h"
#include "platform/NavAgent.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mission_scenes;

namespace {

// A trigger "trigger" at 20,0,10 with a sphere of radius 2 and one object per scripted event, in
// queue order.
std::string Trigger(const std::string& attributes, const std::vector<std::string>& events) {
    // With radius 2 around x 20 the volume spans x 18 to 22 on the line z 10. The hero "hero"
    // starts at x 10 on the same line, so it stands outside and reaches the volume by walking
    // along x.
    std::string trigger = "<Object name=\"trigger\" id=\"trigger\" position=\"20 0 10\"><TriggerForAction Id=\"1\" " +
                          attributes + "/><SphereCollider IsTrigger=\"true\" Radius=\"2\"/>";
    // The events become children event0, event1 and so on, in the order of the vector. The trigger
    // collects its queue from its own tree, so the order of the children is the order in which the
    // events run.
    for (std::size_t i = 0; i < events.size(); ++i)
        trigger += "<Object name=\"event" + std::to_string(i) + "\" id=\"event" + std::to_string(i) + "\">" +
                   events[i] + "</Object>";
    return trigger + "</Object>";
}

// The last event of most queues: it shows that the queue reached it.
const char* FAIL = "<ActivateFailMission/>";

// A hidden hero "ghost" of nobody at 40,0,10.
std::string Ghost() {
    std::string ghost = map_scenes::Hero("ghost", "40 0 10");
    // The first '>' ends the opening tag of the outermost object, so the attribute hides the whole
    // hero and not a part of it.
    return ghost.insert(ghost.find('>'), " active=\"false\"");
}

class Triggers : public ::testing::Test {
public:
    // Loads the standard game with `trigger` appended; the text may also hold extra objects, such
    // as a dialog or a second hero. The one objective is to survive 99 days, far longer than a
    // test runs, so the mission neither ends nor moves on by itself and a failure can be put down
    // to the queue.
    void Load(const std::string& trigger, bool withScreen = false) {
        ASSERT_TRUE(
            world->LoadSceneFromText(Game(R"(SequentialActions="#survive")",
                                          Action("survive", "SurviveAction", R"(Days="99")") + Ghost() +
                                              "<Object name=\"spot\" id=\"spot\" position=\"25 0 40\"/>" + trigger)));
        // The recorders are attached before the first frames run, so they also see what the scene
        // shows at its start. Without them a dialog has no display and counts as read at once,
        // which some tests rely on.
        if (withScreen) {
            Mission()->SetPresenter(&recorder);
            MainController::CurrentMainController->SetDialogPresenter(&dialogs);
        }
        world.Frames(2);
    }
    MissionController* Mission() { return world->Find("main")->GetComponent<MissionController>(); }
    TriggerForAction* TheTrigger() { return world->Find("trigger")->GetComponent<TriggerForAction>(); }
    PlayerController* Player(const std::string& name) { return world->Find(name)->GetComponent<PlayerController>(); }
    // The second argument lets the search find hidden objects; "ghost" is one until an event
    // brings it into play.
    DrawPath* HeroNamed(const std::string& name) { return world->Find(name, true)->GetComponent<DrawPath>(); }
    // Asks for exactly one entry, so a hero listed twice fails just as a missing one does.
    bool Lists(PlayerController* player, DrawPath* hero) {
        return std::count(player->MapHeroes.begin(), player->MapHeroes.end(), hero) == 1;
    }
    // Looks hidden objects up as well, and compares the scene object itself, since the priority
    // targets hold objects and not heroes.
    bool Targets(PlayerController* player, const std::string& name) {
        SceneObject* object = world->Find(name, true);
        return std::find(player->PriorityTargets.begin(), player->PriorityTargets.end(), object) !=
               player->PriorityTargets.end();
    }
    // Whether the queue reached its closing ActivateFailMission.
    bool Reached() { return Mission()->IsFailed(); }

    MapTestWorld world{Templates()};
    MissionRecorder recorder;
    DialogRecorder dialogs;
};

TEST_F(Triggers, ATriggerFiresOnceForTheFirstHeroOfItsPlayer) {
    struct Case {
        const char* Name;
        std::string Attributes;
        const char* Refused;  // a hero that does not fire it
        const char* Fires;
    };
    const Case cases[] = {
        {"the human player's by default", "", "orc", "hero"},
        {"a computer player's when named", R"(NeededPlayer="#orcs")", "hero", "orc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The failing event stands first on purpose: the GoToPlayer behind it must stay unrun,
        // which shows that a failed mission stops the queue.
        Load(Trigger(c.Attributes, {FAIL, "<GoToPlayer DrawPath=\"#ghost\" NewPlayerController=\"#orcs\"/>"}));
        ASSERT_EQ(TheTrigger()->TriggeredActions.size(), 2u) << "the events of the trigger's tree, in order";
        // A refused hero must leave no trace: the trigger stays armed and the queue untouched, so
        // the right hero can still fire it afterwards.
        EXPECT_FALSE(TheTrigger()->Fire(*HeroNamed(c.Refused)));
        EXPECT_FALSE(TheTrigger()->IsTriggered);
        EXPECT_FALSE(Reached());
        EXPECT_TRUE(TheTrigger()->Fire(*HeroNamed(c.Fires)));
        EXPECT_TRUE(TheTrigger()->IsTriggered);
        EXPECT_EQ(TheTrigger()->TriggeredHero.Get(), HeroNamed(c.Fires));
        EXPECT_TRUE(Reached());
        EXPECT_FALSE(TheTrigger()->Fire(*HeroNamed(c.Fires))) << "a fired trigger never fires again";
        // The queue began with two events; the failing one was taken off and the GoToPlayer is
        // left. The ghost having no player confirms that it did not run.
        EXPECT_EQ(TheTrigger()->TriggeredActions.size(), 1u) << "events after a failed mission never run";
        EXPECT_EQ(HeroNamed("ghost")->PlayerController.Get(), nullptr);
    }
}

// A trigger that names its hero waits for that hero: another hero of the same player leaves it
// armed and runs none of its events.
TEST_F(Triggers, ATriggerThatNamesItsHeroIgnoresTheOtherHeroesOfItsPlayer) {
    Load(Trigger(R"(NeededHero="#hero")", {FAIL}) + map_scenes::Hero("squire", "14 0 10"));
    DrawPath* squire = HeroNamed("squire");
    // The squire is loaded without a player. Giving it the human player makes it pass the player
    // condition, so the named hero is the one thing left that can refuse it.
    squire->PlayerController = Player("human");
    EXPECT_FALSE(TheTrigger()->Fire(*squire));
    EXPECT_FALSE(TheTrigger()->IsTriggered);
    EXPECT_FALSE(Reached());
    EXPECT_TRUE(TheTrigger()->Fire(*HeroNamed("hero")));
    EXPECT_EQ(TheTrigger()->TriggeredHero.Get(), HeroNamed("hero"));
    EXPECT_TRUE(Reached());
}

TEST_F(Triggers, AHeroWalkingIntoTheVolumeFiresItAndIsStopped) {
    Load(Trigger("", {FAIL}));
    DrawPath* hero = HeroNamed("hero");
    hero->SetDestination({30, 0, 10}, false);
    world.Frames(2);
    // The same destination is given twice, with frames in between, and the hero is expected to run
    // after the second call. With true as the last argument, as in the vision test below, a single
    // call is enough.
    hero->SetDestination({30, 0, 10}, false);
    ASSERT_TRUE(hero->IsRunnig());
    ASSERT_TRUE(world.RunUntil([&] { return TheTrigger()->IsTriggered; }, 5.0));
    EXPECT_TRUE(Reached());
    EXPECT_FALSE(hero->IsRunnig()) << "the hero that fired the trigger stops";
    // The walk was ordered to x 30 and the volume ends at x 22, so a position below 25 shows that
    // the hero was halted and did not just arrive.
    EXPECT_LT(hero->GetTransform().Position().x, 25.0f);
}

// A hero's vision volume reaches far beyond its body: the trigger fires only when the hero itself
// walks in, not when the volume touches it from afar.
TEST_F(Triggers, AHerosVisionVolumeDoesNotFireTheTriggerFromAfar) {
    Load(Trigger("", {FAIL}));
    DrawPath* hero = HeroNamed("hero");
    SceneObject* vision = hero->Object().CreateChild("vision");
    vision->AddComponent<AiHeroController>();
    ::SphereCollider* sphere = vision->AddComponent<::SphereCollider>();
    sphere->IsTrigger = true;
    // At the start the vision reaches from x 10 to x 16, short of the volume's edge at 18, so
    // nothing may fire yet. It would touch the volume once the hero stands at x 12.
    sphere->Radius = 6.0f;
    world.Frames(2);
    ASSERT_FALSE(TheTrigger()->IsTriggered);
    hero->SetDestination({30, 0, 10}, true);
    ASSERT_TRUE(world.RunUntil([&] { return TheTrigger()->IsTriggered; }, 5.0));
    // The limit of 16 separates the two causes: the vision touches at hero x 12, while the body,
    // half a unit deep, touches at about 17.5.
    EXPECT_GT(hero->GetTransform().Position().x, 16.0f) << "the trigger at x 20 (radius 2) fired from afar";
}

// Four loads cover the ways a dialog can end or fail to start: read by the player, no display, no
// messages, and no dialog named at all.
TEST_F(Triggers, ADialogHoldsTheQueueUntilItHasBeenRead) {
    const std::string dialog = Dialog("talk", Message("hello"));
    Load(dialog + Trigger("", {R"(<ActivateDialog DialogAction="#talk"/>)", FAIL}), true);
    TheTrigger()->Fire(*HeroNamed("hero"));
    world.Frames(2);
    EXPECT_EQ(dialogs.Dialog(), world->Find("talk")->GetComponent<DialogAction>());
    EXPECT_FALSE(Reached());
    // The current objective is the survive one at index 0. The end of a triggered dialog must
    // resume the trigger's queue without being taken for the end of that objective.
    EXPECT_EQ(Mission()->SequentialActionsIndex, 0) << "a dialog started by a trigger does not advance the mission";
    // The dialog has a single message, so reading it ends the dialog, and the queue goes on within
    // this call; no frame is needed before the check.
    dialogs.Read();
    EXPECT_TRUE(Reached());
    EXPECT_EQ(Mission()->SequentialActionsIndex, 0);

    Load(dialog + Trigger("", {R"(<ActivateDialog DialogAction="#talk"/>)", FAIL}));
    TheTrigger()->Fire(*HeroNamed("hero"));
    EXPECT_TRUE(Reached()) << "without a screen the dialog is read at once";

    Load(Dialog("talk", "") + Trigger("", {R"(<ActivateDialog DialogAction="#talk"/>)", FAIL}), true);
    TheTrigger()->Fire(*HeroNamed("hero"));
    EXPECT_TRUE(Reached()) << "a dialog without messages ends at once";
    EXPECT_EQ(dialogs.Shown, nullptr);

    Load(Trigger("", {"<ActivateDialog/>", FAIL}));
    TheTrigger()->Fire(*HeroNamed("hero"));
    EXPECT_FALSE(Reached()) << "without a dialog the queue stops";
}

TEST_F(Triggers, ADialogThatIsAlsoTheCurrentObjectiveAdvancesBothWhenRead) {
    // The scene is loaded by hand because Load() makes the survive objective the first one, and
    // here the dialog has to be the current objective when the trigger fires.
    ASSERT_TRUE(world->LoadSceneFromText(Game(R"(SequentialActions="#talk;#survive")",
                                              Dialog("talk", Message("hello") + Message("bye")) +
                                                  Action("survive", "SurviveAction", R"(Days="99")") +
                                                  Trigger("", {R"(<ActivateDialog DialogAction="#talk"/>)", FAIL}))));
    Mission()->SetPresenter(&recorder);
    MainController::CurrentMainController->SetDialogPresenter(&dialogs);
    world.Frames(2);
    ASSERT_EQ(dialogs.Dialog(), world->Find("talk")->GetComponent<DialogAction>());
    // The dialog is already on display as the objective, so it now has two parties waiting for its
    // end: the mission and the queue.
    TheTrigger()->Fire(*HeroNamed("hero"));
    world.Frames(2);
    EXPECT_EQ(dialogs.Calls, (std::vector<std::string>{"Left hello"}))
        << "started again while on display, the dialog keeps its message";
    dialogs.Read();
    // Read() empties Shown, so the next Read() has an effect only when "bye" is on display; the
    // frames leave the dialog time to show it.
    world.Frames(2);
    EXPECT_FALSE(Reached());
    dialogs.Read();
    // The second read ends the dialog: the mission moves from index 0 to 1 and the queue reaches
    // its failing event, both from the same end.
    EXPECT_EQ(Mission()->SequentialActionsIndex, 1);
    EXPECT_TRUE(Reached());
}

TEST_F(Triggers, AGoPointSendsTheHeroAndGoesOnWhenItArrives) {
    Load(Trigger(
        "", {R"(<ActivateGoPoint DrawPath="#orc" PointToGo="#spot" NeedsToDeactivateColliderInEnd="true"/>)", FAIL}));
    DrawPath* orc = HeroNamed("orc");
    TheTrigger()->Fire(*HeroNamed("hero"));
    // While the walk lasts, the walker is its player's current hero and the point is among that
    // player's targets. The hero that fired the trigger is not the one that walks.
    EXPECT_EQ(Player("orcs")->TargetMapHero.Get(), orc);
    EXPECT_TRUE(Targets(Player("orcs"), "spot"));
    EXPECT_FALSE(Reached()) << "the queue waits for the arrival";
    ASSERT_TRUE(world.RunUntil([&] { return Reached(); }, 10.0));
    EXPECT_TRUE(orc->ReachToPosition({25, 0, 40}));
    // Arrival undoes the order: the point to go is reset to zero and the player's current hero is
    // cleared. The walker itself stays deactivated, and its sphere collider goes off as the
    // event's attribute asks.
    EXPECT_TRUE(orc->Deactiveted);
    EXPECT_EQ(orc->PointToGo, glm::vec3(0.0f));
    EXPECT_EQ(Player("orcs")->TargetMapHero.Get(), nullptr);
    EXPECT_FALSE(orc->SphereCollider->Enabled());
    EXPECT_TRUE(Targets(Player("orcs"), "spot")) << "the point stays a target";
}

// The event names no hero, so there is no arrival to wait for; NeedsNextIfHeroDead alone decides
// whether the queue goes on or stops there.
TEST_F(Triggers, AGoPointWithoutAHeroGoesOnOnlyWhenAskedTo) {
    for (bool next : {true, false}) {
        SCOPED_TRACE(next);
        Load(Trigger("", {std::string(R"(<ActivateGoPoint PointToGo="#spot" NeedsNextIfHeroDead=")") +
                              (next ? "true" : "false") + "\"/>",
                          FAIL}));
        TheTrigger()->Fire(*HeroNamed("hero"));
        EXPECT_EQ(Reached(), next);
    }
}

TEST_F(Triggers, AHiddenHeroAppearsForItsNewPlayerAfterItsDelays) {
    Load(Trigger("", {R"(<ActivateHero DrawPath="#ghost" NewPlayerController="#orcs" HeroActivateDelay="1"
                          EffectPrefab="fx/Spark" EffectDelay="0.5" Offset="0 2 0" NeedsActivate="true"
                          NeedsToAddToPriorityTargets="true"/>)",
                      FAIL}));
    DrawPath* ghost = HeroNamed("ghost");
    // Set by hand so that the later check proves something: NeedsActivate has to clear it.
    ghost->Deactiveted = true;
    TheTrigger()->Fire(*HeroNamed("hero"));
    // Both delays count from the firing and not one after the other: at 0.6 s the effect (0.5) is
    // out and the hero (1) still hidden, at 1.1 s the hero is there. In sequence he would need 1.5
    // s.
    world.Advance(0.6);
    SceneObject* spark = world->Find("Spark");
    ASSERT_NE(spark, nullptr) << "the effect after its delay";
    // The ghost's place 40,0,10 plus the offset 0,2,0.
    EXPECT_EQ(spark->GetTransform().Position(), glm::vec3(40, 2, 10));
    EXPECT_FALSE(ghost->Object().ActiveSelf());
    EXPECT_FALSE(Reached());
    world.Advance(0.5);
    EXPECT_TRUE(ghost->Object().ActiveSelf());
    EXPECT_EQ(ghost->PlayerController.Get(), Player("orcs"));
    EXPECT_TRUE(Lists(Player("orcs"), ghost));
    EXPECT_FALSE(ghost->Deactiveted);
    EXPECT_TRUE(Targets(Player("orcs"), "hero")) << "it hunts the hero that fired the trigger";
    EXPECT_TRUE(Reached());
}

// A hero who joins the human player (Mission1's Captain Brand) is announced on the message line and
// takes neither the selection nor the portrait, also while his scripted walk lasts.
TEST_F(Triggers, AHeroJoiningTheHumanPlayerIsAnnouncedAndLeavesTheSelectionAlone) {
    // The ghost appears after 0.5 s, walks to the spot, and is then released by a second
    // ActivateHero. That one finds him already active, so it has nothing to wait for and clears
    // the deactivated state the walk leaves behind.
    Load(Trigger("", {R"(<ActivateHero DrawPath="#ghost" NewPlayerController="#human" HeroActivateDelay="0.5"/>)",
                      R"(<ActivateGoPoint DrawPath="#ghost" PointToGo="#spot" NeedsNextIfHeroDead="true"/>)",
                      R"(<ActivateHero DrawPath="#ghost" NeedsActivate="true"/>)", FAIL}));
    MapEventRecorder screen;
    MainController::CurrentMainController->SetPresenter(&screen);
    DrawPath* ghost = HeroNamed("ghost");
    ghost->Name = "Captain Brand";
    // The straight line from 40,0,10 to 25,0,40 passes through 30,0,30, exactly where the bandits
    // stand.
    world->Find("bandits")->SetActive(false);  // off his way
    DrawPath* selected = Player("human")->TargetMapHero.Get();
    // Without a selected hero to begin with, the comparisons below could hold for two null
    // pointers and prove nothing.
    ASSERT_NE(selected, nullptr);
    TheTrigger()->Fire(*HeroNamed("hero"));
    world.Advance(0.6);
    ASSERT_TRUE(ghost->Object().ActiveSelf());
    EXPECT_TRUE(Lists(Player("human"), ghost));
    EXPECT_EQ(ghost->PlayerController.Get(), Player("human"));
    EXPECT_EQ(Player("human")->TargetMapHero.Get(), selected);
    EXPECT_EQ(screen.Starting("UserLine "), std::vector<std::string>{"UserLine Captain Brand joins you."});
    EXPECT_EQ(screen.Starting("HeroPortraitShown"), std::vector<std::string>{});
    ASSERT_TRUE(world.RunUntil([&] { return Reached(); }, 10.0)) << "he walks his scripted way unselected";
    EXPECT_TRUE(ghost->ReachToPosition({25, 0, 40}));
    EXPECT_FALSE(ghost->Deactiveted);
    EXPECT_EQ(Player("human")->TargetMapHero.Get(), selected);
    // The recorder is a local of this test while the world belongs to the fixture and outlives it,
    // so the controller must let go of it before the test returns.
    MainController::CurrentMainController->SetPresenter(nullptr);
}

TEST_F(Triggers, AnActiveHeroKeepsItsPlayerAndTheQueueGoesOnAtOnce) {
    Load(Trigger("", {R"(<ActivateHero DrawPath="#orc" NewPlayerController="#human" HeroActivateDelay="5"/>)", FAIL}));
    TheTrigger()->Fire(*HeroNamed("hero"));
    // No time is advanced before this check, so the delay of 5 s is not waited for when the hero
    // is already in play.
    EXPECT_TRUE(Reached());
    EXPECT_EQ(HeroNamed("orc")->PlayerController.Get(), Player("orcs"));
    EXPECT_FALSE(Lists(Player("human"), HeroNamed("orc")));
}

TEST_F(Triggers, AHeroGoesOverToAnotherPlayerListedOnce) {
    struct Case {
        const char* Name;
        const char* NewPlayer;
    };
    for (const Case& c : {Case{"to another player", "human"}, Case{"to its own player", "orcs"}}) {
        SCOPED_TRACE(c.Name);
        Load(Trigger("", {std::string(R"(<GoToPlayer DrawPath="#orc" NewPlayerController="#)") + c.NewPlayer +
                              R"(" EffectPrefab="fx/Spark" EffectDelay="1"/>)",
                          FAIL}));
        DrawPath* orc = HeroNamed("orc");
        TheTrigger()->Fire(*HeroNamed("hero"));
        EXPECT_TRUE(Reached()) << "the queue goes on at once";
        EXPECT_EQ(orc->PlayerController.Get(), Player(c.NewPlayer));
        EXPECT_TRUE(Lists(Player(c.NewPlayer), orc));
        // When the orc goes over to its own player, the old list is the new one and must keep him;
        // the check above already rules out a second entry.
        if (std::string(c.NewPlayer) != "orcs") {
            EXPECT_FALSE(Lists(Player("orcs"), orc));
        }
        EXPECT_FALSE(orc->SphereCollider->Enabled());
        // The computer player leads the hero at once; the human player keeps its own selection.
        EXPECT_EQ(Player(c.NewPlayer)->TargetMapHero.Get() == orc, std::string(c.NewPlayer) == "orcs");
        EXPECT_EQ(world->Find("Spark"), nullptr);
        world.Advance(1.1);
        EXPECT_NE(world->Find("Spark"), nullptr) << "the effect after its delay";
    }
}

TEST_F(Triggers, TurnHeroReplacesTheHeroAfterItsDelayAndEndsTheQueue) {
    Load(Trigger("", {R"(<TurnHero OldDrawPath="#orc" NewDrawPath="#ghost" TurnDelay="1"/>)", FAIL}));
    DrawPath* orc = HeroNamed("orc");
    DrawPath* ghost = HeroNamed("ghost");
    TheTrigger()->Fire(*HeroNamed("hero"));
    // The turn is due at 0.1 + 1 = 1.1 s: at 1.0 s the old hero still stands, at 1.2 s the new one
    // has taken his place.
    world.Advance(1.0);
    EXPECT_TRUE(orc->Object().ActiveSelf()) << "0.1 s and then the turn's delay";
    world.Advance(0.2);
    EXPECT_FALSE(orc->Object().ActiveSelf());
    EXPECT_TRUE(ghost->Object().ActiveSelf());
    EXPECT_EQ(ghost->PlayerController.Get(), Player("orcs"));
    EXPECT_TRUE(Lists(Player("orcs"), ghost));
    EXPECT_FALSE(Lists(Player("orcs"), orc));
    // Another full second passes, so the missing failure means that the queue has ended and not
    // that it is still waiting.
    world.Advance(1.0);
    EXPECT_FALSE(Reached()) << "nothing runs after a TurnHero";
}

}  // namespace

// Mission1's raider comes into play in the fog beyond the river: the camera stays with the human
// player's hero rather than showing the player a dark screen; without the fog it shows him.
TEST(TriggerCamera, AComputerHeroComingIntoPlayInTheFogLeavesTheCameraWhereItIs) {
    for (bool fogged : {true, false}) {
        SCOPED_TRACE(fogged ? "in the fog" : "without the fog");
        MapTestWorld world;
        ASSERT_TRUE(world->LoadScene("Mission1"));
        world.Frames(2);
        if (!fogged) {
            FogOfWar* fog = world->FindFirst<FogOfWar>(true);
            ASSERT_NE(fog, nullptr);
            // The second pass removes the fog's object and runs a frame before the trigger fires,
            // so the two passes differ in nothing but the fog.
            world->Destroy(&fog->Object());
            world.Frames(1);
        }
        DrawPath* roland = world->Find("HeroHuman1")->GetComponent<DrawPath>();
        SceneObject* skarg = world->Find("HeroSkarg", true);
        auto* trigger = world->Find("TriggerShrine")->GetComponent<TriggerForAction>();
        CameraMove1* camera = world->FindFirst<CameraMove1>();
        ASSERT_TRUE(roland && skarg && trigger && camera);
        if (fogged) {
            // These checks make sure that the fogged pass really has fog and that the raider
            // stands in it; otherwise an unmoved camera would show nothing.
            ASSERT_NE(FogOfWar::Instance.Get(), nullptr);
            ASSERT_FALSE(FogOfWar::Instance->IsClearAt(skarg->GetTransform().Position()))
                << "the raider waits beyond the explored land";
        }
        // The camera starts on the human player's hero in both passes, so a target other than him
        // afterwards comes from the raider's entry.
        camera->SetTarget(&roland->Object());
        trigger->Fire(*roland);
        world.Advance(1.0);
        ASSERT_TRUE(skarg->ActiveSelf()) << "the raider is in play";
        if (fogged)
            EXPECT_EQ(camera->Target(), &roland->Object());
        else
            EXPECT_EQ(camera->Target(), skarg);
    }
}
