/*
 * Follows a unit that has no usable cell, either because a later unit takes its place or because
 * its line or position lies outside the grid. The first test builds such a squad in a battle
 * world, expects one logged warning, then fights to the end and looks for the unit in the turn
 * order, the squad and the scene. The second writes a one-squad content folder and runs the
 * content check on it, comparing exit code and output for the same kinds of fault.
 */
#include "BattleFixture.h"

#include "support/ContentCheckRun.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <fstream>

using battle_fixture::BattleWorld;
using battle_fixture::Squad;
using battle_fixture::Unit;

namespace {
struct CellCase {
    const char* Label;
    const char* Placement;  // where the unit "ghost" stands; "keeper" stands on line 0, position 1
    const char* Later;      // a unit after the ghost, or ""
    const char* Warning;
};

// Compares the objects the references point to, not names or cells; an empty list gives false.
bool Contains(const std::vector<Ref<UniteProperties>>& units, const UniteProperties* unit) {
    for (const auto& ref : units)
        if (ref.Get() == unit) return true;
    return false;
}
}  // namespace

TEST(DamagedContent, AUnitOnNoCellOfItsSquadIsWarnedAboutAndNeverFights) {
    // In the first case the unit that comes later keeps the shared cell, so the ghost loses it
    // although it was there first.
    const CellCase cases[] = {
        {"replaced by a later unit", R"(Line="1" Position="2")",
         R"(<Object name="later"><UniteProperties Line="1" Position="2" Initiative="1"/></Object>)",
         R"(inline scene:1: squad "a": unit "later" shares line 1, position 2 with unit "ghost")"},
        {"outside the grid", R"(Line="2" Position="0")", "",
         R"(inline scene:1: squad "a": unit "ghost" stands at line 2, position 0, outside the 2 x 3 grid)"},
        {"before the grid", R"(Line="0" Position="-1")", "",
         R"(inline scene:1: squad "a": unit "ghost" stands at line 0, position -1, outside the 2 x 3 grid)"},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // Must be made before the battle world, because the warning is expected as soon as the
        // squads are built.
        LogRecorder log;
        // The ghost would kill the orc at its first hit; the keeper does no harm and dies.
        BattleWorld battle(
            Squad("a",
                  {Unit("ghost", std::string(c.Placement) + R"( Initiative="95" Accuracy="95")", {R"(Damage="1000")"}),
                   Unit("keeper", R"(Position="1" Hp="10" MaxHp="10" Initiative="10")", {R"(Damage="0")"}), c.Later}),
            Squad("b", {Unit("orc", R"(Hp="500" MaxHp="500" Accuracy="95" Initiative="50")", {R"(Damage="100")"})}));
        EXPECT_TRUE(log.Contains(c.Warning)) << (log.Lines().empty() ? "no warning" : log.Lines().front());
        UniteProperties* ghost = battle.Unit("ghost");
        ASSERT_NE(ghost, nullptr);
        EXPECT_TRUE(Contains(battle.A->Unites, ghost)) << "the squad's index keeps every active unit";
        // Two more calls index the squad again; the count of 1 below covers these and the one
        // warning from the building.
        battle.A->Init();
        battle.A->Init();
        EXPECT_EQ(log.Count(c.Warning), 1) << "once, however often the squad re-indexes";

        battle.Fight();
        ASSERT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End);
        EXPECT_FALSE(Contains(battle.Battle->SequenceOrder, ghost)) << "left out of the turn order";
        EXPECT_FALSE(Contains(battle.A->Unites, ghost)) << "taken out of the squad";
        EXPECT_FALSE(ghost->Object().ActiveSelf()) << "kept in the scene, inactive";
        EXPECT_EQ(ghost->Hp, 100);
        EXPECT_EQ(battle.Unit("orc")->Hp, 500) << "the ghost never hit";
        EXPECT_EQ(battle.Battle->LastResult().Winner, battle.B);
        EXPECT_FALSE(battle.A->IsAlive(true)) << "nothing of the beaten squad got away";
    }
}

TEST(DamagedContent, TheContentCheckRefusesASquadWithAUnitOnNoCellOfItsOwn) {
    const struct {
        const char* Units;
        int Exit;
        const char* Says;
    } cases[] = {
        {R"(<Object name="a"><UniteProperties Position="0"/></Object>
    <Object name="b"><UniteProperties Position="1"/></Object>)",
         0, "1 files checked, 0 problems"},
        {R"(<Object name="a"><UniteProperties Position="0"/></Object>
    <Object name="b"><UniteProperties Position="0"/></Object>)",
         1, R"(Squad.xml:4: squad "Squad": unit "b" shares line 0, position 0 with unit "a")"},
        {R"(<Object name="a"><UniteProperties Line="3"/></Object>)", 1,
         R"(Squad.xml:3: squad "Squad": unit "a" stands at line 3, position 0, outside the 2 x 3 grid)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Units);
        ScratchFolder content("banneret-content");
        std::filesystem::create_directories(content.Path() / "Prefabs");
        std::ofstream(content.Path() / "Prefabs" / "Squad.xml")
            << "<Template>\n  <Object name=\"Squad\"><UniteSquad/>\n    " << c.Units << "\n  </Object>\n</Template>\n";
        std::string output;
        EXPECT_EQ(RunContentCheck(content.Path(), output), c.Exit) << output;
        EXPECT_NE(output.find(c.Says), std::string::npos) << output;
    }
}
