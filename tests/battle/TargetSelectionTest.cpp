#include "BattleFixture.h"

#include "battle/BattlePosition.h"

using battle_fixture::BattleWorld;
using battle_fixture::Squad;
using battle_fixture::Unit;

namespace {
// A close-range fighter, a ranged one, a dead one and one that left the battle, at a cell.
std::string Melee(const std::string& name, int line, int position) {
    return Unit(name, "Line=\"" + std::to_string(line) + "\" Position=\"" + std::to_string(position) + "\"");
}
std::string Ranged(const std::string& name, int line, int position) {
    return Unit(name, "DamageAreaType=\"All\" Line=\"" + std::to_string(line) + "\" Position=\"" +
                          std::to_string(position) + "\"");
}
std::string Dead(const std::string& name, int line, int position) {
    return Unit(name, "Hp=\"0\" Line=\"" + std::to_string(line) + "\" Position=\"" + std::to_string(position) + "\"");
}

struct Layout {
    const char* Rule;
    std::vector<std::string> Own;    // squad a; the acting unit is "me"
    std::vector<std::string> Enemy;  // squad b
    std::vector<std::string> Targets;
};

std::string Join(const std::vector<std::string>& units) {
    std::string xml;
    for (const auto& unit : units) xml += unit;
    return xml;
}
}  // namespace

TEST(TargetSelection, CloseRangeFightersReachTheNearestOccupiedLineWithinOneColumn) {
    const Layout layouts[] = {
        {"the only living front unit, out of reach, through the fallback",
         {Melee("me", 0, 0)},
         {Dead("e00", 0, 0), Melee("e02", 0, 2)},
         {"e02"}},
        {"all three front units from the middle", {Melee("me", 0, 1)},
         {Melee("e00", 0, 0), Melee("e01", 0, 1), Melee("e02", 0, 2)}, {"e00", "e01", "e02"}},
        {"two front units from the side", {Melee("me", 0, 0)},
         {Melee("e00", 0, 0), Melee("e01", 0, 1), Melee("e02", 0, 2)}, {"e00", "e01"}},
        {"a ranged unit behind an empty front cell opens the column", {Melee("me", 0, 1)},
         {Melee("e00", 0, 0), Melee("e02", 0, 2), Ranged("b10", 1, 0), Ranged("b11", 1, 1), Ranged("b12", 1, 2)},
         {"e00", "e02", "b10", "b11", "b12"}},
        {"a melee unit behind an empty front cell does not open it but stepped forward", {Melee("me", 0, 1)},
         {Melee("e00", 0, 0), Melee("e02", 0, 2), Ranged("b10", 1, 0), Melee("b11", 1, 1)},
         {"e00", "e02", "b11"}},
        {"an opened column far from the only back unit: the fallback at position 2", {Melee("me", 0, 0)},
         {Dead("e00", 0, 0), Dead("e01", 0, 1), Ranged("b12", 1, 2)},
         {"b12"}},
        {"the back fallback needs the middle front cell empty", {Melee("me", 0, 0)},
         {Dead("e00", 0, 0), Melee("e01", 0, 1), Ranged("b12", 1, 2)},
         {"e01"}},
        {"an opened column reaches only the back units within one column", {Melee("me", 0, 0)},
         {Dead("e00", 0, 0), Dead("e02", 0, 2), Ranged("b12", 1, 2), Ranged("b11", 1, 1)},
         {"b11"}},
        {"a back-line fighter whose front comrade died fights as a front unit",
         {Dead("front", 0, 1), Melee("me", 1, 1)},
         {Melee("e00", 0, 0), Melee("e01", 0, 1), Melee("e02", 0, 2)},
         {"e00", "e01", "e02"}},
        {"behind a living comrade: only a melee enemy in a neighbouring open column",
         {Melee("front", 0, 2), Melee("me", 1, 2)},
         {Melee("e00", 0, 0), Melee("e01", 0, 1), Melee("e02", 0, 2)},
         {"e01"}},
        {"behind a living comrade at position 2 with column 1 covered: nothing",
         {Melee("front", 0, 2), Melee("mate", 0, 1), Melee("me", 1, 2)},
         {Melee("e00", 0, 0), Melee("e01", 0, 1), Melee("e02", 0, 2)},
         {}},
        {"at position 0 column 2 is tried when column 1 yields nothing",
         {Melee("front", 0, 0), Melee("mate", 0, 1), Melee("me", 1, 0)},
         {Ranged("e00", 0, 0), Melee("e02", 0, 2)},
         {"e02"}},
        {"a ranged enemy in the open column is no side target", {Melee("front", 0, 2), Melee("me", 1, 2)},
         {Ranged("e01", 0, 1), Melee("b11", 1, 1)},
         {"b11"}},
        {"an own ranged unit behind the open column does not close it",
         {Melee("front", 0, 2), Ranged("archer", 1, 1), Melee("me", 1, 2)},
         {Melee("e01", 0, 1)},
         {"e01"}},
        {"an own melee unit behind the open column closes it",
         {Melee("front", 0, 2), Melee("pike", 1, 1), Melee("me", 1, 2)},
         {Melee("e01", 0, 1)},
         {}},
    };
    for (const auto& layout : layouts) {
        BattleWorld battle(Squad("a", {Join(layout.Own)}), Squad("b", {Join(layout.Enemy)}));
        battle.Start();
        EXPECT_EQ(battle.TargetsOf("me"), layout.Targets) << layout.Rule;
    }
}

TEST(TargetSelection, RangedUnitsReachEveryEnemyStillInTheBattle) {
    BattleWorld battle(Squad("a", {Ranged("me", 1, 1)}),
                       Squad("b", {Melee("e00", 0, 0), Dead("e01", 0, 1), Melee("b12", 1, 2),
                                   Unit("gone", "Line=\"1\" Position=\"0\" BattleUniteState=\"StepBack\"")}));
    battle.Start();
    battle.Unit("gone")->BattleUniteState = UniteProperties::BattleUniteStates::LiveBattle;
    EXPECT_EQ(battle.TargetsOf("me"), (std::vector<std::string>{"e00", "b12"}));
    battle.Unit("gone")->BattleUniteState = UniteProperties::BattleUniteStates::StepBack;
    EXPECT_EQ(battle.TargetsOf("me"), (std::vector<std::string>{"e00", "b12", "gone"}))
        << "a retreating unit can be hit until it leaves";
}

TEST(TargetSelection, HealersReachTheirWholeLivingSquadAndResurrectorsTheDeadOnFreeCells) {
    BattleWorld battle(
        Squad("a", {Unit("me", "TargetType=\"MyOwn\" Line=\"1\" Position=\"1\"",
                         {"Damage=\"10\" EffectType=\"Healing\"", "Damage=\"0\" EffectType=\"Resurrection\""}),
                    Melee("a00", 0, 0), Dead("a01", 0, 1), Dead("a02", 0, 2),
                    Unit("gone", "Line=\"1\" Position=\"0\" BattleUniteState=\"LiveBattle\"")}),
        Squad("b", {Melee("e01", 0, 1)}));
    battle.Start();
    battle.Unit("gone")->BattleUniteState = UniteProperties::BattleUniteStates::LiveBattle;
    BattlePosition* cell = battle.Unit("a02")->LastBattlePosition.Get();
    ASSERT_NE(cell, nullptr);
    cell->CurrentUnite = battle.Unit("e01");  // an enemy has advanced into that cell
    EXPECT_EQ(battle.TargetsOf("me"), (std::vector<std::string>{"me", "a00", "a01"}))
        << "living units (itself included), then the dead whose cell is free; a departed unit, though "
           "counted among the dead, still holds its own cell";
    EXPECT_EQ(battle.Unit("a01")->LastBattlePosition->CurrentUnite.Get(), battle.Unit("a01"))
        << "the dead unit is put back into its cell";
}
