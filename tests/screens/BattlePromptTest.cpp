/*
 * Plays the choice a human player gets before a battle on the map: fight it watched, have it
 * decided at once, or go back. Each run builds a new PromptWorld, starts an attack through the
 * castle or hero objects, presses a button found by name and then reads the battle controller, the
 * panels and the heroes. The scene is rigged so that h1 wins with certainty, which lets the tests
 * expect exact percentages, losses and experience; the last test turns the strengths round for a
 * defeat. The win chance is counted on other threads, so tests that need it wait in real time as
 * well as in frames.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "battle/BattleController.h"
#include "battle/presentation/BattleCanvasController.h"
#include "battle/presentation/BattleView.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapUnite.h"
#include "map/presentation/BattlePromptController.h"
#include "platform/Camera.h"
#include "platform/Widget.h"
#include "screens/MapHeroPanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/Attack.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace map_scenes;

namespace {
// The human player's hero h1 (selected, strong), the computer player's hero h2 and its castle
// "keep" with a garrison (weak; h2 carries an item), a neutral squad, the battle controller, the
// shipped squad preview (with the battle prompt) and battle screen, and the map screen shown.
class PromptWorld {
public:
    PromptWorld() {
        // Every # reference names an id in this same scene. The enemy controller holds h2 and the
        // keep, while no controller refers to the wolves, which is what makes them neutral. The
        // guard is worth 40 experience, a number the result test expects again.
        std::string body =
            std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
            R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#h1" TargetMapHero="#h1"/></Object>)"
            R"(<Object name="enemy" id="enemy"><PlayerController MapHeroes="#h2" MapCastles="#keep"/></Object>)" +
            map_scenes::Hero("h1", "10 0 10") + map_scenes::Hero("h2", "30 0 10") +
            R"(<Object name="keep" id="keep" position="45 0 25"><MapCastle Name="Keep" GarrisonPoint="#keep-gate"/>)"
            R"(<Object name="keep-gate" id="keep-gate" position="0 0 -3"/>)"
            R"(<Object name="garrison"><UniteSquad InCastle="true"/><Object name="guard"><UniteProperties Hp="1" MaxHp="1" ExperienceForKilling="40"/></Object></Object></Object>)"
            R"(<Object name="wolves" id="wolves" position="10 0 30"><MapUnite Name="Wolves"/>)"
            R"(<Object name="pack"><UniteSquad/><Object name="wolf"><UniteProperties Hp="1" MaxHp="1"/></Object></Object></Object>)"
            R"(<Object name="battle"><BattleController/></Object>)"
            R"(<Object name="preview" template="Prefabs/UI/SquadPreview"/>)"
            R"(<Object name="battleScreen" template="Prefabs/UI/BattleScreen"/>)";
        auto loaded = world->LoadSceneFromText(Scene(body));
        // Fatal assertions cannot be used in a constructor, so a scene that fails to load is only
        // reported here and the lines after it still run.
        EXPECT_TRUE(loaded) << loaded.Error();
        for (const char* hero : {"h1", "h2"}) world->Find(hero)->AddComponent<Inventory>();
        world.Advance(0.2);
        battle = world->FindFirst<BattleController>(true);
        view = world->FindFirst<BattleView>(true);
        if (view) view->Attach(battle);
        world.ShowMapScreen();
        mapCamera = world->Find("camera")->GetComponent<Camera>();
        prompt = BattlePromptController::Current();
        main = MainController::CurrentMainController.Get();
        // h1 never misses and kills at a blow; the defenders have one hit point.
        UniteProperties* leader = Unit("h1-leader");
        // The attack is added as a child of the unit and given its damage first; InitAttacks is
        // called last, when the unit's attacks and values are in place.
        Attack* sword = leader->Object().CreateChild("sword")->AddComponent<Attack>();
        sword->Damage = 500;
        leader->Accuracy = 95;
        leader->Initiative = 95;
        leader->InitAttacks();
        Unit("h2-leader")->Hp = 1;
        Unit("h2-leader")->MaxHp = 1;
        Unit("h2-leader")->ExperienceForKilling = 40;
        SceneObject* charm = world->Find("h2")->CreateChild("charm");
        charm->AddComponent<ItemInventory>()->Name = "Charm";
        Hero("h2")->Object().GetComponent<Inventory>()->Items.emplace_back(charm->GetComponent<ItemInventory>());
    }
    UniteProperties* Unit(const std::string& name) { return world->Find(name, true)->GetComponent<UniteProperties>(); }
    DrawPath* Hero(const std::string& name) { return world->Find(name, true)->GetComponent<DrawPath>(); }
    MapCastle* Keep() { return world->Find("keep", true)->GetComponent<MapCastle>(); }
    // Gives null both when no such object exists and when it has no Button. Callers that click
    // without a check rely on the shipped prefabs keeping these object names.
    Button* ButtonNamed(const std::string& name) {
        SceneObject* object = world->Find(name, true);
        return object ? object->GetComponent<Button>() : nullptr;
    }
    // Presses the result panel's OK and, when loot follows, the loot panel's OK.
    void ConfirmResult() {
        // Both buttons are optional here, so this can be called after battles with and without
        // loot. The frame between the clicks gives the loot panel time to open, and the panel is
        // tested for being active because its object can exist while hidden.
        if (Button* ok = ButtonNamed("OkButton")) ok->Click();
        world.Frames(1);
        if (SceneObject* loot = world->Find("LootPanel", true); loot && loot->ActiveInHierarchy())
            if (Button* ok = ButtonNamed("LootOk")) ok->Click();
        world.Frames(2);
    }

    // The world owns the scene, and the raw pointers below point into it. They are filled in by
    // the constructor and must not be used once this world is gone or their object is destroyed.
    MapTestWorld world{MarkerTemplates()};
    BattleController* battle = nullptr;
    BattleView* view = nullptr;
    Camera* mapCamera = nullptr;
    BattlePromptController* prompt = nullptr;
    MainController* main = nullptr;

    // Runs frames until the condition holds, waiting a millisecond of real time after each (the
    // chance is counted on worker threads, in real time), for at most about a minute.
    template <class F>
    bool FramesUntil(F&& condition) {
        // The condition is tested before the first frame, so one that already holds costs no time.
        // 60000 rounds of at least 1 ms make up the minute; the sleep gives the worker threads
        // real time that simulated frames alone would not.
        for (int i = 0; i < 60000; ++i) {
            if (condition()) return true;
            world.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Tests once more, because the last round ran a frame after its own check.
        return condition();
    }
};

// One way for h1 to attack. Start takes the world as an argument so that the same entry can be run
// in many fresh worlds, and its result tells whether the attack was accepted.
struct Encounter {
    const char* Name;
    std::function<bool(PromptWorld&)> Start;
};
// Order and names both matter: the loss test picks entries by index, 0 for the castle and 1 for
// the hero, and the outcome test compares the names. In the hero entry CreateBattle is called on
// the defender and is given the attacker's squad.
const Encounter ENCOUNTERS[] = {
    {"castle", [](PromptWorld& w) { return w.Keep()->StartAttack(w.Hero("h1")); }},
    {"hero", [](PromptWorld& w) { return w.Hero("h2")->CreateBattle(w.Hero("h1")->CurrentUniteSquad(), true); }},
};
}  // namespace

TEST(BattlePrompt, TheHumanPlayersAttackOnAHeroOrCastleWaitsForTheChoiceAndShowsTheChance) {
    for (const Encounter& encounter : ENCOUNTERS) {
        SCOPED_TRACE(encounter.Name);
        PromptWorld w;
        ASSERT_NE(w.prompt, nullptr);
        DrawPath* attacker = w.Hero("h1");
        // 60 is set so that the price of a battle start can be seen: 35 is left while the prompt
        // is still open, so 25 has been taken. The same 35 is expected again after Fight, which
        // shows that the choice does not charge a second time.
        attacker->CurrentStrokeRange = 60.0f;
        ASSERT_TRUE(encounter.Start(w));
        EXPECT_TRUE(w.prompt->IsShown());
        EXPECT_NE(w.battle->BattleState, BattleController::BattleStates::Battle) << "nothing starts before the choice";
        EXPECT_TRUE(attacker->InBattle) << "the hero waits in its battle";
        EXPECT_FLOAT_EQ(attacker->CurrentStrokeRange, 35.0f) << "the start is paid once";
        EXPECT_EQ(w.world->Find("Chance", true)->GetComponent<Text>()->Value, "Win chance: counting…");
        // A negative percentage means that no estimate is there yet. The additional frame after
        // the wait lets the label take over the number before its text is compared.
        ASSERT_TRUE(w.FramesUntil([&] { return w.prompt->ShownPercent() >= 0; }));
        w.world.Frames(1);
        EXPECT_EQ(w.prompt->ShownPercent(), 100) << "h1 kills the one defender at its first blow";
        EXPECT_EQ(w.world->Find("Chance", true)->GetComponent<Text>()->Value, "Win chance: 100 %");
        EXPECT_NE(w.world->Find("Enemy", true)->GetComponent<Text>()->Value.find("Enemy: "), std::string::npos);

        w.ButtonNamed("FightButton")->Click();
        EXPECT_FALSE(w.prompt->IsShown());
        EXPECT_EQ(w.battle->BattleState, BattleController::BattleStates::Battle);
        EXPECT_TRUE(w.battle->IsShown()) << "Fight: the battle as always, watched";
        EXPECT_FALSE(w.battle->IsFoughtUnseen());
        EXPECT_FALSE(w.mapCamera->Enabled());
        EXPECT_FLOAT_EQ(attacker->CurrentStrokeRange, 35.0f);
    }
}

// Runs each encounter twice in separate worlds, first watched and then instant, and boils down
// what each leaves on the map to an Outcome. Comparing the two means the expected experience or
// item count need not be written down for both ways.
TEST(BattlePrompt, InstantFightsUnseenShowsOnlyTheResultAndLootAndChangesTheMapAsAFoughtBattle) {
    struct Outcome {
        int Experience = 0;
        int Level = 0;
        bool CastleMine = false;
        bool DefenderHeroGone = false;
        int HeroItems = 0;
        // The defaulted comparison covers every field, so a consequence added to the struct is
        // compared without further changes.
        bool operator==(const Outcome&) const = default;
    };
    for (const Encounter& encounter : ENCOUNTERS) {
        SCOPED_TRACE(encounter.Name);
        Outcome outcomes[2];
        for (bool instant : {false, true}) {
            SCOPED_TRACE(instant ? "instant" : "fought");
            PromptWorld w;
            ASSERT_TRUE(encounter.Start(w));
            ASSERT_TRUE(w.prompt->IsShown());
            w.ButtonNamed(instant ? "InstantButton" : "FightButton")->Click();
            if (instant) {
                // The instant battle has to end within a limit of 1.0, against 60.0 for the
                // watched one below, so playing it out at normal pace would fail here.
                ASSERT_TRUE(w.world.RunUntil(
                    [&] { return w.battle->BattleState == BattleController::BattleStates::End; }, 1.0));
                EXPECT_TRUE(w.mapCamera->Enabled()) << "the view stays on the map";
                EXPECT_TRUE(w.battle->IsFoughtUnseen());
                auto* canvas = w.world->FindFirst<BattleCanvasController>(true);
                ASSERT_NE(canvas, nullptr);
                EXPECT_TRUE(canvas->Object().ActiveInHierarchy());
                EXPECT_TRUE(canvas->OkPanel->ActiveInHierarchy()) << "the result panel shows";
                EXPECT_FALSE(w.world->Find("TurnLine", true)->ActiveInHierarchy()) << "and nothing else of the battle";
                EXPECT_FALSE(w.world->Find("Team1_Line0_Position0", true)->ActiveInHierarchy());
                EXPECT_TRUE(w.world->Input().ModalOpen || canvas->GetComponent<Widget>()->Modal)
                    << "the map waits for the OK";
            } else {
                ASSERT_TRUE(w.world.RunUntil(
                    [&] {
                        // Nobody clicks during this test. Whenever the battle waits for the player
                        // it is handed to AutoBattle, otherwise it would stand still until the
                        // time limit.
                        if (w.battle->IsWaitingForPlayer()) w.battle->AutoBattle();
                        return w.battle->BattleState == BattleController::BattleStates::End;
                    },
                    60.0));
            }
            EXPECT_EQ(w.battle->LastResult().TextKey, "Victory!");
            // Noted before the result is confirmed, so the later check does not depend on what
            // closing the panels does to the stored result.
            const bool loot = !w.battle->LastResult().Loot.empty();
            w.ConfirmResult();
            EXPECT_TRUE(w.battle->IsReturnedToMap());
            EXPECT_FALSE(w.Hero("h1")->InBattle);
            if (loot) {
                EXPECT_FALSE(w.world->Find("LootPanel", true)->ActiveInHierarchy());
            }
            EXPECT_FALSE(w.world->FindFirst<BattleCanvasController>(true)->Object().ActiveInHierarchy());
            if (instant) {
                // Looks at the line's own flag, not at the hierarchy: the canvas above it was just
                // found hidden, so ActiveInHierarchy would be false even when the line has been
                // switched on again.
                EXPECT_TRUE(w.world->Find("TurnLine", true)->ActiveSelf()) << "a later battle shows its whole screen";
            }
            // Gives the map time to carry out what follows from the battle before owner, hero and
            // items are read.
            w.world.Frames(150);
            UniteProperties* leader = w.Unit("h1-leader");
            PlayerController* human = w.world->Find("human")->GetComponent<PlayerController>();
            Outcome& outcome = outcomes[instant ? 1 : 0];
            outcome.Experience = leader->Experience;
            outcome.Level = leader->Level;
            outcome.CastleMine = w.Keep()->Owner.Get() == human;
            SceneObject* h2 = w.world->Find("h2", true);
            // A beaten hero counts as gone whether its object was destroyed or only switched off.
            outcome.DefenderHeroGone = !h2 || !h2->ActiveSelf();
            outcome.HeroItems = static_cast<int>(w.Hero("h1")->Object().GetComponent<Inventory>()->Items.size());
        }
        EXPECT_EQ(outcomes[1], outcomes[0]) << "the same consequences as the fought battle";
        // Points and levels are added up so that the check also holds if gained points have turned
        // into a level.
        EXPECT_GT(outcomes[1].Experience + outcomes[1].Level, 1) << "the winner gained experience";
        if (std::string(encounter.Name) == "castle") {
            EXPECT_TRUE(outcomes[1].CastleMine);
        }
        if (std::string(encounter.Name) == "hero") {
            EXPECT_TRUE(outcomes[1].DefenderHeroGone);
            EXPECT_EQ(outcomes[1].HeroItems, 1) << "the beaten hero's charm";
        }
    }
}

TEST(BattlePrompt, NoPromptForTheComputersAttacksNeutralSquadsOrAGameThatPlaysItself) {
    struct Case {
        const char* Name;
        std::function<bool(PromptWorld&)> Start;
    } cases[] = {
        {"a computer hero attacks the human player's hero",
         [](PromptWorld& w) { return w.Hero("h1")->CreateBattle(w.Hero("h2")->CurrentUniteSquad(), true); }},
        {"a neutral squad",
         [](PromptWorld& w) { return w.world->Find("wolves")->GetComponent<MapUnite>()->StartAttack(w.Hero("h1")); }},
        {"autoplay",
         [](PromptWorld& w) {
             // Autoplay has to be set before the attack starts, since the prompt is decided on
             // within that call: the checks below run without a single frame in between.
             w.main->Autoplay = true;
             return w.Keep()->StartAttack(w.Hero("h1"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PromptWorld w;
        ASSERT_TRUE(c.Start(w));
        EXPECT_FALSE(w.prompt->IsShown());
        EXPECT_EQ(w.battle->BattleState, BattleController::BattleStates::Battle) << "the battle starts at once";
        EXPECT_FALSE(w.battle->IsFoughtUnseen());
    }
}

TEST(BattlePrompt, TheSquadPreviewCountsTheSelectedHerosChanceAndStopsWhenClosed) {
    PromptWorld w;
    MapHeroPanelController* preview = MapHeroPanelController::Current();
    ASSERT_NE(preview, nullptr);
    preview->Init(w.world->Find("pack", true)->GetComponent<UniteSquad>());
    preview->Show();
    Text* chance = w.world->Find("WinChance", true)->GetComponent<Text>();
    EXPECT_EQ(chance->Value, "Win chance: counting…");
    ASSERT_TRUE(w.FramesUntil([&] { return preview->ShownPercent() >= 0; }));
    w.world.Frames(1);
    EXPECT_EQ(chance->Value, "Win chance: 100 %");
    preview->Close();
    EXPECT_EQ(preview->ShownPercent(), -1);
    // Opened and closed at once, again and again: every estimate is let go cleanly.
    for (int i = 0; i < 5; ++i) {
        // Nothing waits for a result here, so Close can come while the count is still running on
        // its worker threads.
        preview->Show();
        preview->Close();
    }
    EXPECT_EQ(w.Unit("h1-leader")->Experience, 0) << "the preview's battles are fought by copies";
}

TEST(BattlePrompt, AChoiceForADefenderThatIsGoneStartsNothingAndReleasesTheHero) {
    PromptWorld w;
    ASSERT_TRUE(w.Hero("h2")->CreateBattle(w.Hero("h1")->CurrentUniteSquad(), true));
    ASSERT_TRUE(w.prompt->IsShown());
    // Only the squad is destroyed, and h2 itself stays on the map. That is why its InBattle flag
    // can still be read at the end, and why the prompt is left open with nobody to fight.
    w.world->Destroy(w.world->Find("h2-squad", true));
    w.world.Frames(1);
    w.ButtonNamed("InstantButton")->Click();
    EXPECT_FALSE(w.prompt->IsShown());
    EXPECT_NE(w.battle->BattleState, BattleController::BattleStates::Battle);
    EXPECT_FALSE(w.Hero("h1")->InBattle) << "the hero may walk again";
    EXPECT_FALSE(w.Hero("h2")->InBattle);
}

// A hero standing in its castle defends it before the castle's own garrison: the prompt names the
// garrison that fights on, and the victory over the hero says (on the result and the message line)
// that the castle is not taken yet. Against the garrison alone there is nothing to add.
TEST(BattlePrompt, TheGarrisonBehindAHeroInItsCastleIsShownBeforeAndAfterTheBattle) {
    // Both rounds run the same checks, with heroInside as the expected value. With the hero
    // inside, the instant battle beats only him, so the guard is named beforehand, the notice
    // appears afterwards and the keep does not change hands. Without him the guard is the one
    // beaten and the castle falls.
    for (bool heroInside : {true, false}) {
        SCOPED_TRACE(heroInside ? "the hero stands in the castle" : "only the garrison");
        PromptWorld w;
        if (heroInside) w.Hero("h2")->HeroToGarrison(w.Keep());
        ASSERT_TRUE(w.Keep()->StartAttack(w.Hero("h1")));
        ASSERT_TRUE(w.prompt->IsShown());
        SceneObject* garrisonLine = w.world->Find("Garrison", true);
        ASSERT_NE(garrisonLine, nullptr);
        EXPECT_EQ(garrisonLine->ActiveSelf(), heroInside);
        if (heroInside) {
            EXPECT_EQ(garrisonLine->GetComponent<Text>()->Value,
                      "Behind the walls the garrison still holds the castle: guard");
        }

        w.ButtonNamed("InstantButton")->Click();
        ASSERT_TRUE(
            w.world.RunUntil([&] { return w.battle->BattleState == BattleController::BattleStates::End; }, 1.0));
        EXPECT_EQ(w.battle->LastResult().TextKey, "Victory!");
        const std::string holds = "The garrison still holds Keep: its walls are not yet yours.";
        const std::string result = w.world->Find("OkText", true)->GetComponent<Text>()->Value;
        // Read while the result panel is still open, so the message line must already carry the
        // notice before the player presses OK.
        const std::string line = w.world->Find("userConsole", true)->GetComponent<Text>()->Value;
        EXPECT_EQ(result.find(holds) != std::string::npos, heroInside) << result;
        EXPECT_EQ(line.find(holds) != std::string::npos, heroInside) << line;
        w.ConfirmResult();
        PlayerController* human = w.world->Find("human")->GetComponent<PlayerController>();
        EXPECT_EQ(w.Keep()->Owner.Get() == human, !heroInside) << "a garrison that still stands keeps the castle";
    }
}

TEST(BattlePrompt, BackOnTheButtonOrEscapeLeavesTheHeroWhereItStoppedWithNothingSpentOrHeld) {
    struct Way {
        const char* Name;
        std::function<void(PromptWorld&)> Press;
    } ways[] = {
        {"the Back button", [](PromptWorld& w) { w.ButtonNamed("BackButton")->Click(); }},
        {"Escape", [](PromptWorld& w) { w.world.PressKey("Escape"); }},
    };
    for (const Encounter& encounter : ENCOUNTERS) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(encounter.Name) + ", " + way.Name);
            PromptWorld w;
            DrawPath* attacker = w.Hero("h1");
            attacker->CurrentStrokeRange = 60.0f;
            const glm::vec3 stoppedAt = attacker->GetTransform().Position();
            ASSERT_TRUE(encounter.Start(w));
            ASSERT_TRUE(w.prompt->IsShown());
            ASSERT_NE(w.ButtonNamed("BackButton"), nullptr);

            way.Press(w);
            EXPECT_FALSE(w.prompt->IsShown());
            EXPECT_EQ(w.prompt->ShownPercent(), -1) << "the estimate stops";
            // A few frames pass so that a battle start that was merely delayed would show up in
            // the checks below.
            w.world.Frames(3);
            EXPECT_NE(w.battle->BattleState, BattleController::BattleStates::Battle) << "no battle";
            EXPECT_EQ(w.battle->LastBattleScene.Get(), nullptr);
            EXPECT_FALSE(attacker->InBattle) << "the hero may walk again";
            EXPECT_FALSE(w.Hero("h2")->InBattle);
            EXPECT_FLOAT_EQ(attacker->CurrentStrokeRange, 60.0f) << "the battle start is not paid";
            const glm::vec3 now = attacker->GetTransform().Position();
            EXPECT_FLOAT_EQ(now.x, stoppedAt.x) << "no step back";
            EXPECT_FLOAT_EQ(now.z, stoppedAt.z);

            // The same battle can be offered again and fought, paid once.
            ASSERT_TRUE(encounter.Start(w));
            ASSERT_TRUE(w.prompt->IsShown());
            w.ButtonNamed("FightButton")->Click();
            EXPECT_EQ(w.battle->BattleState, BattleController::BattleStates::Battle);
            // Starting again from the full 60 leaves 35. Had the first, abandoned offer kept its
            // price, only 10 would be left.
            EXPECT_FLOAT_EQ(attacker->CurrentStrokeRange, 35.0f);
        }
    }
}

TEST(BattlePrompt, AnInstantResultShowsBothSidesLossesAndTheExperienceAndAfterADefeatTheItemsAreTitledLost) {
    auto details = [](PromptWorld& w) { return w.world->Find("OkDetails", true)->GetComponent<Text>()->Value; };
    // Cuts out what stands between a heading and the end of its line. With the heading "Enemy
    // losses: " (14 characters) at position 0 and the line break at 19, the length is 19 - 0 - 14
    // = 5, which gives "guard". On a last line without a break the length becomes huge and substr
    // stops at the end of the text. A missing heading gives an empty string.
    auto line = [](const std::string& text, const std::string& key) {
        std::string head = MainController::LocalString(key);
        head = head.substr(0, head.find("{0}"));
        std::string::size_type at = text.find(head);
        if (at == std::string::npos) return std::string();
        return text.substr(at + head.size(), text.find('\n', at) - at - head.size());
    };
    struct Victory {
        const Encounter& Start;
        const char* EnemyLoss;
        // 40 is the ExperienceForKilling that PromptWorld gives both the guard and h2's leader,
        // the one enemy expected to fall in each case.
        int Experience;
    } victories[] = {{ENCOUNTERS[0], "guard", 40}, {ENCOUNTERS[1], "h2-leader", 40}};
    for (const Victory& victory : victories) {
        SCOPED_TRACE(victory.Start.Name);
        PromptWorld w;
        // A unit without a Name is expected under the name of its scene object, so the expected
        // text falls back to that. It is worked out before the fight, while the unit is certain to
        // exist.
        const std::string fallen =
            w.Unit(victory.EnemyLoss)->Name.empty() ? std::string(victory.EnemyLoss) : w.Unit(victory.EnemyLoss)->Name;
        ASSERT_TRUE(victory.Start.Start(w));
        w.ButtonNamed("InstantButton")->Click();
        ASSERT_TRUE(
            w.world.RunUntil([&] { return w.battle->BattleState == BattleController::BattleStates::End; }, 1.0));
        ASSERT_TRUE(w.world->Find("OkDetails", true)->ActiveInHierarchy());
        const std::string text = details(w);
        EXPECT_EQ(line(text, "Your losses: {0}"), MainController::LocalString("no losses")) << text;
        EXPECT_EQ(line(text, "Enemy losses: {0}"), fallen) << text;
        EXPECT_EQ(line(text, "Experience gained: {0}"), std::to_string(victory.Experience)) << text;
    }

    // h1 falls at the first blow of a stronger h2 and loses the ring in its bag.
    PromptWorld w;
    UniteProperties* enemy = w.Unit("h2-leader");
    Attack* axe = enemy->Object().CreateChild("axe")->AddComponent<Attack>();
    axe->Damage = 500;
    enemy->Accuracy = 95;
    // 99 puts h2's leader ahead of h1's 95, and its 1000 hit points are twice the damage of h1's
    // sword. With a single hit point left, h1 cannot outlast one blow of 500.
    enemy->Initiative = 99;
    enemy->Hp = enemy->MaxHp = 1000;
    enemy->InitAttacks();
    w.Unit("h1-leader")->Hp = 1;
    const std::string roland = w.Unit("h1-leader")->Name;
    ASSERT_FALSE(roland.empty());
    SceneObject* ring = w.world->Find("h1")->CreateChild("ring");
    ring->AddComponent<ItemInventory>()->Name = "Ring";
    w.Hero("h1")->Object().GetComponent<Inventory>()->Items.emplace_back(ring->GetComponent<ItemInventory>());
    ASSERT_TRUE(ENCOUNTERS[1].Start(w));
    w.ButtonNamed("InstantButton")->Click();
    ASSERT_TRUE(w.world.RunUntil([&] { return w.battle->BattleState == BattleController::BattleStates::End; }, 1.0));
    ASSERT_EQ(w.battle->LastResult().TextKey, "Fiasco!");
    const std::string text = details(w);
    EXPECT_EQ(line(text, "Your losses: {0}"), roland) << text;
    EXPECT_EQ(line(text, "Enemy losses: {0}"), MainController::LocalString("no losses")) << text;
    EXPECT_EQ(line(text, "Experience gained: {0}"), "") << "the player gained nothing";
    // Clicked directly because ConfirmResult would also press the loot panel's OK and close the
    // very panel that is examined next.
    w.ButtonNamed("OkButton")->Click();
    w.world.Frames(1);
    ASSERT_TRUE(w.world->Find("LootPanel", true)->ActiveInHierarchy()) << "what the winner took";
    EXPECT_EQ(w.world->Find("LootTitle", true)->GetComponent<Text>()->Value, MainController::LocalString("Lost"));
    EXPECT_NE(w.world->Find("LootText", true)->GetComponent<Text>()->Value.find("Ring"), std::string::npos);
}
