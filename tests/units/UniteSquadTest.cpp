/*
 * Each test loads a small squad from scene XML into its own TestWorld, fetches the UniteSquad
 * component and checks the unit list, grid cells and hero that it indexes from its child objects.
 * Units carry their own line, position, hit points and battle state, and the squad answers
 * questions about liveness, free cells and hiring from them. The index does not follow every
 * change at once: a test either calls Init or lets frames run before it reads the index again.
 */
#include "support/TestWorld.h"

#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

namespace {
// Shared by the first two tests, whose expected lists depend on the order and state of these
// units. The leader stands at (0,1), the archer has no hit points, the runaway has left the
// battle, the reserve is inactive, and the cell (2,5) of "lost" is off the grid.
const char* SQUAD = R"(<Scene name="squad">
  <Object name="squad" id="squad"><UniteSquad/>
    <Object name="leader"><UniteProperties IsHero="true" Line="0" Position="1"/></Object>
    <Object name="archer"><UniteProperties Line="1" Position="1" Hp="0"/></Object>
    <Object name="runaway"><UniteProperties Line="1" Position="2" BattleUniteState="LiveBattle"/></Object>
    <Object name="reserve" active="false"><UniteProperties Line="0" Position="0"/></Object>
    <Object name="lost"><UniteProperties Line="2" Position="5"/></Object>
  </Object>
</Scene>)";
}  // namespace

TEST(UniteSquad, IndexHoldsTheActiveUnitsOnTheirCellsAndFindsTheHero) {
    TestWorld world;
    // Created before the load because the message about the unit outside the grid is logged while
    // the scene is being set up.
    LogRecorder log;
    ASSERT_TRUE(world->LoadSceneFromText(SQUAD));
    auto* squad = world->Find("squad")->GetComponent<UniteSquad>();
    std::vector<std::string> names;
    for (const auto& unit : squad->Unites) names.push_back(unit->Object().Name);
    // The list follows the order of the scene text. "lost" stays in it although it has no cell, so
    // a unit in Unites need not be found in Lines.
    EXPECT_EQ(names, (std::vector<std::string>{"leader", "archer", "runaway", "lost"}));
    ASSERT_NE(squad->Hero.Get(), nullptr);
    EXPECT_EQ(squad->Hero->Object().Name, "leader");
    EXPECT_EQ(squad->Lines[0][1].Get(), squad->Hero.Get());
    EXPECT_EQ(squad->Lines[0][0].Get(), nullptr) << "an inactive unit stands nowhere";
    EXPECT_EQ(squad->Lines[1][1]->Object().Name, "archer");
    EXPECT_TRUE(log.Contains("outside the 2 x 3 grid"));
    EXPECT_EQ(world->Find("archer")->GetComponent<UniteProperties>()->CurrentUniteSquad(), squad);

    // Deactivating the leader needs an explicit Init here to rebuild the index, which drops from
    // four units to three.
    world->Find("leader")->SetActive(false);
    squad->Init();
    EXPECT_EQ(squad->Unites.size(), 3u);
    EXPECT_NE(squad->Hero.Get(), nullptr) << "the hero is kept when no unit is one";
}

TEST(UniteSquad, LivenessCountsHitPointsAndWhetherTheUnitLeftTheBattle) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(SQUAD));
    auto* squad = world->Find("squad")->GetComponent<UniteSquad>();
    auto* runaway = world->Find("runaway")->GetComponent<UniteProperties>();
    // With true only hit points decide, so a unit in LiveBattle counts as alive; with false that
    // state makes it count as not alive.
    EXPECT_TRUE(runaway->IsAlive(true));
    EXPECT_FALSE(runaway->IsAlive(false));
    EXPECT_FALSE(runaway->IsAliveAndNotLiveBattle());
    // StepBack separates the two checks: IsAlive(false) accepts it, while IsAliveAndNotLiveBattle
    // still refuses it.
    runaway->BattleUniteState = UniteProperties::BattleUniteStates::StepBack;
    EXPECT_TRUE(runaway->IsAlive(false));
    EXPECT_FALSE(runaway->IsAliveAndNotLiveBattle());
    // Put back because the alive and dead lists below expect the runaway among the dead.
    runaway->BattleUniteState = UniteProperties::BattleUniteStates::LiveBattle;

    std::vector<std::string> alive, dead;
    for (UniteProperties* unit : squad->GetAllAliveUnites()) alive.push_back(unit->Object().Name);
    for (UniteProperties* unit : squad->GetAllDeadUnites()) dead.push_back(unit->Object().Name);
    EXPECT_EQ(alive, (std::vector<std::string>{"leader", "lost"}));
    EXPECT_EQ(dead, (std::vector<std::string>{"archer", "runaway"}));
    EXPECT_FALSE(squad->HasFullHp());

    // The archer already has 0 hit points, so after these two lines only the runaway has any left.
    // The value -5 checks that negative hit points count as dead just like zero.
    world->Find("leader")->GetComponent<UniteProperties>()->Hp = 0;
    world->Find("lost")->GetComponent<UniteProperties>()->Hp = -5;
    EXPECT_TRUE(squad->IsAlive(true)) << "the unit that left the battle still has hit points";
    EXPECT_FALSE(squad->IsAlive(false));
    runaway->Hp = 0;
    EXPECT_FALSE(squad->IsAlive(true));
}

namespace {
// Line and Position are the values expected in the output arguments, also when nothing is found.
// FreeLine1 is compared only when ForGiant is false.
struct FreeCase {
    const char* Units;  // unit elements
    bool ForGiant;
    int Line, Position;
    bool Found;
    std::vector<int> FreeLine0, FreeLine1;
};
}  // namespace

TEST(UniteSquad, FreePositionsKeepTheCellBehindAGiantTaken) {
    const FreeCase cases[] = {
        {"", false, 0, 0, true, {0, 1, 2}, {0, 1, 2}},
        {"", true, 0, 0, true, {0, 1, 2}, {0, 1, 2}},
        {R"(<Object name="g"><UniteProperties IsGiant="true" Position="1"/></Object>)",
         false,
         0,
         0,
         true,
         {0, 2},
         {0, 2}},
        {R"(<Object name="s"><UniteProperties Line="1" Position="2"/></Object>)", true, 0, 0, true, {0, 1}, {0, 1}},
        {R"(<Object name="s"><UniteProperties Line="1" Position="0"/></Object><Object name="t"><UniteProperties Line="1" Position="1"/></Object><Object name="u"><UniteProperties Line="1" Position="2"/></Object>)",
         true,
         0,
         -1,
         false,
         {},
         {}},
    };
    for (const auto& c : cases) {
        TestWorld world;
        auto loaded = world->LoadSceneFromText(std::string("<Scene name=\"s\"><Object name=\"squad\"><UniteSquad/>") +
                                               c.Units + "</Object></Scene>");
        ASSERT_TRUE(loaded) << loaded.Error();
        auto* squad = world->Find("squad")->GetComponent<UniteSquad>();
        // 9 lies outside the grid and matches no expected result, so an output left unwritten
        // fails the checks.
        int line = 9, position = 9;
        EXPECT_EQ(squad->TryGetFreePosition(line, position, c.ForGiant), c.Found) << c.Units;
        EXPECT_EQ(line, c.Line) << c.Units;
        EXPECT_EQ(position, c.Position) << c.Units;
        EXPECT_EQ(squad->GetFreePositionsInLine(0, c.ForGiant), c.FreeLine0) << c.Units;
        if (!c.ForGiant) {
            EXPECT_EQ(squad->GetFreePositionsInLine(1, false), c.FreeLine1) << c.Units;
        }
    }
}

TEST(UniteSquad, SoldiersFillAroundAGiantInOrderAndGiantsCountTwice) {
    TestWorld world;
    auto loaded = world->LoadSceneFromText(R"(<Scene name="s"><Object name="squad"><UniteSquad MaxCountUnites="6"/>
        <Object name="g"><UniteProperties IsGiant="true" Position="1"/></Object></Object></Scene>)");
    ASSERT_TRUE(loaded) << loaded.Error();
    auto* squad = world->Find("squad")->GetComponent<UniteSquad>();
    std::vector<std::pair<int, int>> filled;
    int gold = 1000;
    // Five attempts for four free cells: the last must be refused and leaves through the break.
    // Each hire costs 100, so the gold goes from 1000 to 600.
    for (int i = 0; i < 5; ++i) {
        UniteProperties* hired = nullptr;
        int left = squad->HireUniteForMoney(gold, "Prefabs/Battle/Soldier", hired);
        if (!hired) {
            EXPECT_EQ(left, gold) << "a refused hire costs nothing";
            break;
        }
        EXPECT_EQ(left, gold - 100);
        gold = left;
        filled.emplace_back(hired->Line, hired->Position);
    }
    EXPECT_EQ(filled, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 0}, {1, 2}}));
    EXPECT_EQ(squad->GetCountEmployedPositions(), 6) << "four soldiers and a giant";
    UniteProperties* giant = nullptr;
    EXPECT_EQ(squad->HireUniteForMoney(5000, "Prefabs/Battle/Giant", giant), 5000);
    EXPECT_EQ(giant, nullptr);
    UniteProperties* none = nullptr;
    // Started after the earlier hires so that it records only this call. The squad is still full
    // at this point, so the missing template must be reported even when there is no room.
    LogRecorder log;
    EXPECT_EQ(squad->HireUniteForMoney(5000, "Prefabs/Battle/NoSuchUnit", none), 5000);
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(log.Lines().empty()) << "a missing template is reported";
}

TEST(UniteSquad, HiringNeedsTheFullPriceAndAHeroSetsTheLimit) {
    TestWorld world;
    auto loaded = world->LoadSceneFromText(R"(<Scene name="s"><Object name="squad"><UniteSquad/>
        <Object name="h"><UniteProperties IsHero="true" Name="Roland"/></Object></Object></Scene>)");
    ASSERT_TRUE(loaded) << loaded.Error();
    auto* squad = world->Find("squad")->GetComponent<UniteSquad>();
    EXPECT_EQ(squad->GetMaxCountUnites(), 1) << "a hero without commander effects fills only its own place";
    EXPECT_EQ(squad->GetCountEmployedPositions(), 1);
    UniteProperties* hired = nullptr;
    // 299 is one short of the giant's price and comes back untouched; exactly 300 is enough and
    // leaves 0.
    EXPECT_EQ(squad->HireUniteForMoney(299, "Prefabs/Battle/Giant", hired), 299);
    EXPECT_EQ(hired, nullptr);
    EXPECT_EQ(squad->HireUniteForMoney(300, "Prefabs/Battle/Giant", hired), 0);
    ASSERT_NE(hired, nullptr);
    EXPECT_EQ(hired->Position, 1) << "the hero holds (0,0); the giant needs (0,p) and (1,p) free";
    EXPECT_EQ(squad->GetCountEmployedPositions(), 3);
    // The flag is changed on the unit without a new Init, and the limit falls from 1 to 0 at once,
    // so it depends on the hero's current state and not only on the indexed pointer.
    squad->Hero->IsHero = false;
    EXPECT_EQ(squad->GetMaxCountUnites(), 0);
}

TEST(UniteSquad, RemovedAndClearedUnitsLeaveTheIndexOnceTheyAreGone) {
    TestWorld world;
    auto loaded = world->LoadSceneFromText(R"(<Scene name="s"><Object name="squad"><UniteSquad/>
        <Object name="a"><UniteProperties Position="0"/></Object>
        <Object name="b"><UniteProperties Position="1"/></Object>
        <Object name="c"><UniteProperties Position="2"/></Object></Object></Scene>)");
    ASSERT_TRUE(loaded) << loaded.Error();
    auto* squad = world->Find("squad")->GetComponent<UniteSquad>();
    squad->RemoveUnite(world->Find("b")->GetComponent<UniteProperties>());
    EXPECT_EQ(squad->Unites.size(), 3u) << "the index changes only after the frame";
    // Removal takes effect over the following frames; then both the list and the cell (0,1) of "b"
    // must be free of the unit.
    world.Frames(2);
    EXPECT_EQ(squad->Unites.size(), 2u);
    EXPECT_EQ(squad->Lines[0][1].Get(), nullptr);
    squad->Clear();
    // Clear is likewise given time to take effect before the index is expected to be empty.
    world.Advance(0.2);
    EXPECT_TRUE(squad->Unites.empty());
    EXPECT_TRUE(squad->HasFullHp()) << "an empty squad is at full health";
    EXPECT_EQ(squad->GetCountEmployedPositions(), 0);
}
