/*
 * Fights battles on a small loaded map and checks how ownership of the squads decides what is
 * shown, who is waited for, which result appears and who gets the loot. The fixture loads the
 * scene and finds the battle controller; a test then attaches a presenter if it needs one, sets
 * Team1 and Team2, arms a leader where a hit matters and starts the battle. From there the world
 * is driven frame by frame, with a choice or a pass given whenever the battle waits. A second
 * fixture stores the grid choice before the same scene loads, to check that the game, the battle
 * and the settings agree.
 */
#include "BattleFixture.h"

#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "map/MapBattleSide.h"
#include "platform/Settings.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/Attack.h"

using battle_fixture::RecordingPresenter;
using namespace map_scenes;

namespace {
// The human player's hero h1 and the computer player's hero h2 on a map, a neutral squad, and a
// battle controller.
class MapBattle : public ::testing::Test {
protected:
    void SetUp() override {
        // Ownership is what the tests depend on. The player marked IsMine holds h1 and the castle
        // keep, the other player holds h2, and the wolves are listed by neither. The garrison is a
        // child of keep, so it is tied to the human player through the castle and not through a
        // hero.
        std::string body =
            std::string(MAIN_CONTROLLER) + SCREEN +
            R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#h1" MapCastles="#keep"/></Object>)"
            R"(<Object name="enemy" id="enemy"><PlayerController MapHeroes="#h2"/></Object>)" +
            Hero("h1", "10 0 10") + Hero("h2", "20 0 10") +
            R"(<Object name="wolves"><UniteSquad/><Object name="wolf"><UniteProperties Hp="1"/></Object></Object>)"
            R"(<Object name="battle"><BattleController/></Object>)"
            R"(<Object name="keep" id="keep" position="40 0 40"><MapCastle/>)"
            R"(<Object name="garrison"><UniteSquad InCastle="true"/><Object name="guard"><UniteProperties/></Object></Object></Object>)";
        auto loaded = world->LoadSceneFromText(Scene(body));
        ASSERT_TRUE(loaded) << loaded.Error();
        world.Frames(1);
        battle = world->Find("battle")->GetComponent<BattleController>();
    }
    UniteSquad* SquadOf(const std::string& hero) {
        return world->Find(hero)->GetComponent<DrawPath>()->CurrentUniteSquad();
    }
    // Gives a unit a sword it never misses with.
    UniteProperties* Arm(const std::string& unitName, int damage) {
        UniteProperties* unit = world->Find(unitName, true)->GetComponent<UniteProperties>();
        Attack* sword = unit->Object().CreateChild("sword")->AddComponent<Attack>();
        sword->Damage = damage;
        unit->Accuracy = 95;
        // The sword was added after the scene had loaded, so the unit's attacks are set up again
        // to take it in.
        unit->InitAttacks();
        return unit;
    }
    // A battle on the map that no map object started: the heroes' players and the game answer for it.
    void StartOnMap() { battle->StartBattle(std::make_unique<MapBattleSide>(nullptr)); }
    MapTestWorld world{MarkerTemplates()};
    // Points into the world above, which owns the controller. It is null until SetUp has loaded
    // the scene.
    BattleController* battle = nullptr;
};

// The same map, with the player's grid choice stored before the mission starts.
class MapBattleWithStoredGrid : public MapBattle {
protected:
    void SetUp() override {
        // Must come before the base SetUp: the game reads the choice when the mission starts, so a
        // value stored later would not reach it.
        Settings::SetString("NeedsGrid", "True");
        MapBattle::SetUp();
    }
};
}  // namespace

TEST_F(MapBattle, TheHumanPlayersHeroMakesTheBattleShownAndSteeredAndItsVictoryShowsTheResult) {
    RecordingPresenter presenter;
    battle->SetPresenter(&presenter);
    battle->Team1 = SquadOf("h1");
    battle->Team2 = SquadOf("h2");
    // Answered from the two squads alone, before the battle has started: h1 belongs to the human
    // player.
    EXPECT_TRUE(battle->HasPlayer());
    Arm("h1-leader", 500);
    // Set by hand because no map object started this battle. It must be true beforehand for the
    // later check to show that the end of the battle clears it.
    world->Find("h1")->GetComponent<DrawPath>()->InBattle = true;
    StartOnMap();
    EXPECT_EQ(battle->OldMyTeam.Get(), SquadOf("h1"));
    // The limit of 20 frames turns a battle that never asks for a choice into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 20 && !battle->IsWaitingForPlayer(); ++i) world.Frames(1);
    ASSERT_TRUE(battle->IsWaitingForPlayer());
    Random::Force({0, 99});
    // One choice is enough: the sword's 500 damage fells the enemy leader, and the battle ends
    // within the next frames.
    battle->SetBattlePositionForAction(world->Find("h2-leader")->GetComponent<UniteProperties>());
    world.Frames(5);
    EXPECT_EQ(battle->BattleState, BattleController::BattleStates::End);
    EXPECT_TRUE(presenter.Has("Result Victory!"));
    EXPECT_FALSE(world->Find("h1")->GetComponent<DrawPath>()->InBattle);
    EXPECT_FALSE(presenter.Has("Cleared")) << "the panel waits for its OK";
    // Plays the part of the panel's OK. The battle is over before this call, but the screen is
    // cleared by it.
    battle->CloseResult();
    EXPECT_TRUE(presenter.Has("Cleared"));
}

TEST_F(MapBattle, AComputerHeroAgainstANeutralSquadIsNeitherShownNorWaitedFor) {
    RecordingPresenter presenter;
    battle->SetPresenter(&presenter);
    battle->Team1 = SquadOf("h2");
    // The wolf has 1 hit point, so one blow of the 10-damage sword decides the fight and two
    // frames suffice.
    battle->Team2 = world->Find("wolves")->GetComponent<UniteSquad>();
    EXPECT_FALSE(battle->HasPlayer());
    Arm("h2-leader", 10);
    StartOnMap();
    world.Frames(2);
    EXPECT_EQ(battle->BattleState, BattleController::BattleStates::End);
    // The presenter is attached and still gets no call at all, so having one does not make a
    // battle shown.
    EXPECT_TRUE(presenter.Calls.empty()) << "nothing is shown";
    EXPECT_EQ(battle->LastResult().Winner, SquadOf("h2"));
}

TEST_F(MapBattle, TheHumanPlayersHeroInABattleNobodyWatchesChoosesByItself) {
    battle->Team1 = SquadOf("h2");
    // The human player's squad takes part, but no presenter is attached. If the battle waited for
    // a tap, it would still be running after these two frames.
    battle->Team2 = SquadOf("h1");
    Arm("h1-leader", 10);
    Arm("h2-leader", 10);
    StartOnMap();
    world.Frames(2);
    EXPECT_EQ(battle->BattleState, BattleController::BattleStates::End) << "no presenter: no waiting for a tap";
}

TEST_F(MapBattle, AComputerHeroAttackingTheHumanPlayersCastleIsWatchedWithoutAResultPanel) {
    RecordingPresenter presenter;
    battle->SetPresenter(&presenter);
    battle->Team1 = SquadOf("h2");
    battle->Team2 = world->Find("garrison")->GetComponent<UniteSquad>();
    EXPECT_TRUE(battle->HasPlayer());
    Arm("h2-leader", 500);
    StartOnMap();
    for (int i = 0; i < 200 && battle->BattleState == BattleController::BattleStates::Battle; ++i) {
        // The garrison is steered by the human player, so the battle may stop for a choice.
        // Passing each time lets the attacker win without a tap on a target.
        if (battle->IsWaitingForPlayer()) battle->Pass();
        world.Frames(1);
    }
    EXPECT_EQ(battle->BattleState, BattleController::BattleStates::End);
    EXPECT_TRUE(presenter.Has("BattleStarted"));
    // Neither panel may appear: the human player's side lost, but it fought without a hero.
    EXPECT_FALSE(presenter.Has("Result Victory!"));
    EXPECT_FALSE(presenter.Has("Result Fiasco!")) << "a garrison has no hero of the human player";
}

TEST_F(MapBattle, TheWinnerTakesTheBeatenHerosBagAndWornItemsIntoItsBag) {
    SceneObject* loser = world->Find("h2");
    for (const char* name : {"ring", "potion"}) {
        auto* item = loser->CreateChild(name)->AddComponent<ItemInventory>();
        item->ItemType =
            std::string(name) == "ring" ? ItemInventory::ItemTypes::Artifact : ItemInventory::ItemTypes::Potion;
    }
    // Added after the two items, because the bag is expected to take in those already lying under
    // the hero.
    auto* loserBag = loser->AddComponent<Inventory>();
    ASSERT_EQ(loserBag->Items.size(), 2u);
    // The ring was created first and is therefore the front item. Wearing it leaves the potion in
    // the bag, so the loot covers both places an item can be in.
    ASSERT_TRUE(loserBag->EquipItem(loserBag->Items.front().Get()));
    auto* winnerBag = world->Find("h1")->AddComponent<Inventory>();

    RecordingPresenter presenter;
    battle->SetPresenter(&presenter);
    battle->Team1 = SquadOf("h1");
    battle->Team2 = SquadOf("h2");
    Arm("h1-leader", 500);
    StartOnMap();
    for (int i = 0; i < 20 && !battle->IsWaitingForPlayer(); ++i) world.Frames(1);
    Random::Force({0, 99});
    battle->SetBattlePositionForAction(world->Find("h2-leader")->GetComponent<UniteProperties>());
    world.Frames(5);
    ASSERT_TRUE(presenter.Has("Result Victory!"));
    std::vector<std::string> loot;
    for (const auto& item : battle->LastResult().Loot) loot.push_back(item->Name);
    // The order is compared too. The ring was created before the potion but comes after it,
    // because it was worn.
    EXPECT_EQ(loot, (std::vector<std::string>{"potion", "ring"})) << "the bag first, then what was worn";
    EXPECT_EQ(winnerBag->Items.size(), 2u);
    // The item has to move in the scene as well as in the lists: its parent is now the winning
    // hero.
    EXPECT_EQ(world->Find("ring", true)->Parent(), &winnerBag->Object());
    EXPECT_TRUE(loserBag->Items.empty());
    EXPECT_TRUE(loserBag->EquipedItems.empty());
    EXPECT_FALSE(loserBag->Artifact1) << "no slot still holds a given-up item";
}

TEST_F(MapBattle, ACastleGarrisonGivesUpNothing) {
    SceneObject* keep = world->Find("keep");
    keep->CreateChild("banner")->AddComponent<ItemInventory>();
    // The castle really has something to lose, and the attacker gets a bag on the next line, so
    // empty loot cannot be explained by a missing item or a missing bag.
    auto* keepBag = keep->AddComponent<Inventory>();
    world->Find("h2")->AddComponent<Inventory>();
    battle->Team1 = SquadOf("h2");
    battle->Team2 = world->Find("garrison")->GetComponent<UniteSquad>();
    Arm("h2-leader", 500);
    StartOnMap();
    for (int i = 0; i < 200 && battle->BattleState == BattleController::BattleStates::Battle; ++i) world.Frames(1);
    ASSERT_EQ(battle->LastResult().Winner, SquadOf("h2"));
    EXPECT_TRUE(battle->LastResult().Loot.empty());
    // The banner is still in the castle's bag, so it was neither handed over nor lost.
    EXPECT_EQ(keepBag->Items.size(), 1u);
}

TEST_F(MapBattleWithStoredGrid, TheStoredGridChoiceHoldsInEveryBattleOnTheMap) {
    MainController* game = MainController::CurrentMainController.Get();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->NeedsGrid) << "read when the mission starts";
    RecordingPresenter presenter;
    battle->SetPresenter(&presenter);
    battle->Team1 = SquadOf("h1");
    battle->Team2 = SquadOf("h2");
    StartOnMap();
    // The stored value has travelled from the settings to the game, from there to this battle, and
    // on to the presenter when the screen opened.
    EXPECT_TRUE(battle->NeedsGrid);
    EXPECT_TRUE(presenter.GridOn) << "the battle screen opens with its squares";
    // Switched off in this battle: the next battle of the mission and the settings file agree.
    battle->ActivateGrid();
    // The button turned true into false, and the change must reach both the running game and the
    // stored text. Otherwise the next battle would open with the old choice.
    EXPECT_FALSE(game->NeedsGrid);
    EXPECT_EQ(Settings::GetString("NeedsGrid"), "False");
}

TEST_F(MapBattle, WithoutAStoredGridChoiceMapBattlesShowNoSquares) {
    // The plain fixture stores no choice, so this covers the default: squares are off in the
    // battle and on the screen.
    RecordingPresenter presenter;
    battle->SetPresenter(&presenter);
    battle->Team1 = SquadOf("h1");
    battle->Team2 = SquadOf("h2");
    StartOnMap();
    EXPECT_FALSE(battle->NeedsGrid);
    EXPECT_FALSE(presenter.GridOn);
}
