#include "BattleFixture.h"

#include "battle/BattlePosition.h"
#include "battle/BattleTargets.h"

using battle_fixture::BattleWorld;
using battle_fixture::Squad;
using battle_fixture::Unit;

namespace {
// A close-range fighter, a ranged one, a dead one and one that left the battle, at a cell.
std::string Melee(const std::string& name, int line, int position) {
    // Gives no DamageAreaType, so the tests rely on close range being what a unit has by default.
    return Unit(name, "Line=\"" + std::to_string(line) + "\" Position=\"" + std::to_string(position) + "\"");
}
std::string Ranged(const std::string& name, int line, int position) {
    return Unit(name, "DamageAreaType=\"All\" Line=\"" + std::to_string(line) + "\" Position=\"" +
                          std::to_string(position) + "\"");
}
std::string Dead(const std::string& name, int line, int position) {
    // The dead unit still gets a line and a position. Its cell counts as empty for reach, yet the
    // unit remains in the squad and can be a target for resurrection.
    return Unit(name, "Hp=\"0\" Line=\"" + std::to_string(line) + "\" Position=\"" + std::to_string(position) + "\"");
}

struct Layout {
    const char* Rule;
    std::vector<std::string> Own;    // squad a; the acting unit is "me"
    std::vector<std::string> Enemy;  // squad b
    // Compared as a whole vector, so the order of the names matters as well as the set.
    std::vector<std::string> Targets;
};

std::string Join(const std::vector<std::string>& units) {
    std::string xml;
    for (const auto& unit : units) xml += unit;
    return xml;
}
}  // namespace

// A front fighter reaches columns at most one away from its own: from position 0 that is e00 and
// e01, from position 1 all three. An empty front cell with a ranged unit behind it opens the back
// line, again within one column, so from position 0 b11 is reached and b12 is not. A close-range
// unit behind an empty cell counts as standing in front instead. The fallbacks apply when nothing
// is in reach, as with the lone e02 or b12 seen from position 0.
TEST(TargetSelection, CloseRangeFightersReachTheNearestOccupiedLineWithinOneColumn) {
    // The later rows put the acting unit behind a living comrade. It then strikes through a
    // neighbouring column that its own side leaves open. From position 2 with column 1 free it
    // reaches e01, but not e00 or e02. A mate in front of that column closes it, and so does an
    // own close-range unit behind it, while an own archer there does not. From position 0 column 1
    // comes first and column 2 is tried if that gives nothing.
    const Layout layouts[] = {
        {"the only living front unit, out of reach, through the fallback",
         {Melee("me", 0, 0)},
         {Dead("e00", 0, 0), Melee("e02", 0, 2)},
         {"e02"}},
        {"all three front units from the middle",
         {Melee("me", 0, 1)},
         {Melee("e00", 0, 0), Melee("e01", 0, 1), Melee("e02", 0, 2)},
         {"e00", "e01", "e02"}},
        {"two front units from the side",
         {Melee("me", 0, 0)},
         {Melee("e00", 0, 0), Melee("e01", 0, 1), Melee("e02", 0, 2)},
         {"e00", "e01"}},
        {"a ranged unit behind an empty front cell opens the column",
         {Melee("me", 0, 1)},
         {Melee("e00", 0, 0), Melee("e02", 0, 2), Ranged("b10", 1, 0), Ranged("b11", 1, 1), Ranged("b12", 1, 2)},
         {"e00", "e02", "b10", "b11", "b12"}},
        {"a melee unit behind an empty front cell does not open it but stepped forward",
         {Melee("me", 0, 1)},
         {Melee("e00", 0, 0), Melee("e02", 0, 2), Ranged("b10", 1, 0), Melee("b11", 1, 1)},
         {"e00", "e02", "b11"}},
        {"an opened column far from the only back unit: the fallback at position 2",
         {Melee("me", 0, 0)},
         {Dead("e00", 0, 0), Dead("e01", 0, 1), Ranged("b12", 1, 2)},
         {"b12"}},
        {"the back fallback needs the middle front cell empty",
         {Melee("me", 0, 0)},
         {Dead("e00", 0, 0), Melee("e01", 0, 1), Ranged("b12", 1, 2)},
         {"e01"}},
        {"an opened column reaches only the back units within one column",
         {Melee("me", 0, 0)},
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
        {"a ranged enemy in the open column is no side target",
         {Melee("front", 0, 2), Melee("me", 1, 2)},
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
        // A new world for each row, since the rows reuse names such as "me" and "e00".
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
    // The state is set after Start so that it is known for certain when the targets are asked for.
    // The same unit is then tried in both states with the cells unchanged: LiveBattle takes it off
    // the list, StepBack puts it back.
    battle.Unit("gone")->BattleUniteState = UniteProperties::BattleUniteStates::LiveBattle;
    EXPECT_EQ(battle.TargetsOf("me"), (std::vector<std::string>{"e00", "b12"}));
    battle.Unit("gone")->BattleUniteState = UniteProperties::BattleUniteStates::StepBack;
    EXPECT_EQ(battle.TargetsOf("me"), (std::vector<std::string>{"e00", "b12", "gone"}))
        << "a retreating unit can be hit until it leaves";
}

TEST(TargetSelection, HealersReachTheirWholeLivingSquadAndResurrectorsTheDeadOnFreeCells) {
    // The acting unit carries a healing and a resurrecting attack, so its list joins two groups,
    // the living and then the dead. It stands on the back line yet comes first, ahead of a00 in
    // front, as it does in the squad's description.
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
    // Both a01 and a02 are dead, and this line makes the difference between them: with e01 in its
    // cell, a02 has nowhere to rise and drops out of the list.
    cell->CurrentUnite = battle.Unit("e01");  // an enemy has advanced into that cell
    EXPECT_EQ(battle.TargetsOf("me"), (std::vector<std::string>{"me", "a00", "a01"}))
        << "living units (itself included), then the dead whose cell is free; a departed unit, though "
           "counted among the dead, still holds its own cell";
    // Asking for targets has an effect on the field: the cell of a dead unit that can be raised
    // holds that unit again afterwards.
    EXPECT_EQ(battle.Unit("a01")->LastBattlePosition->CurrentUnite.Get(), battle.Unit("a01"))
        << "the dead unit is put back into its cell";
}

namespace {
// Squads "a", "b" and "c" on a world with no battle: the targeting rules read only the grids.
class Grids {
public:
    // Squad c exists in each of these worlds, by default with the single unit "stray". It supplies
    // a unit that belongs to neither side of the battle.
    Grids(const std::vector<std::string>& a, const std::vector<std::string>& b,
          const std::vector<std::string>& c = {Melee("stray", 0, 0)}) {
        std::string scene = "<Scene name=\"grids\">" + Squad("a", {Join(a)}) + Squad("b", {Join(b)}) +
                            Squad("c", {Join(c)}) + "</Scene>";
        auto loaded = world->LoadSceneFromText(scene);
        // An EXPECT and not an ASSERT, because the ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(loaded) << loaded.Error();
    }
    UniteSquad* SquadNamed(const std::string& name) { return world->Find(name)->GetComponent<UniteSquad>(); }
    // Within this class the name Unit means this lookup. Outside it, the same name is the
    // fixture's function that writes unit markup.
    UniteProperties* Unit(const std::string& name) { return world->Find(name, true)->GetComponent<UniteProperties>(); }
    // The targets of the unit in a battle of a (Team1) against b (Team2), and the squad acted on.
    std::vector<std::string> TargetsOf(const std::string& name, std::string& actedOn) {
        std::vector<UniteProperties*> found{Unit("stray")};  // whatever was there is dropped
        // The squads are passed in the same order whichever side the unit is on, so the rules have
        // to find its side by themselves.
        UniteSquad* squad = rules.Find(*Unit(name), SquadNamed("a"), SquadNamed("b"), found);
        // A null squad becomes an empty name, which is what the row with the unit of neither side
        // expects.
        actedOn = squad ? squad->Object().Name : "";
        std::vector<std::string> names;
        for (UniteProperties* target : found) names.push_back(target->Object().Name);
        return names;
    }
    TestWorld world;
    BattleTargets rules;
};
}  // namespace

TEST(TargetSelection, TheRulesNeedOnlyTheGridsAndTheActingUnit) {
    struct Case {
        const char* Rule;
        std::vector<std::string> A, B;
        const char* Acting;
        std::vector<std::string> Targets;
        const char* ActedOn;
    };
    // The rows check the returned squad as well as the targets. The fighter in b at position 0
    // gets a00 but not a02, two columns away, and the squad acted on is a. This healer has no
    // resurrecting attack, so the dead a01 is left out, unlike in the battle test above. With
    // nobody alive in b the list is empty but b is still returned, whereas a unit of neither side
    // gets no squad at all.
    const Case cases[] = {
        {"a front fighter of Team1 against a full front",
         {Melee("me", 0, 1)},
         {Melee("e00", 0, 0), Melee("e01", 0, 1), Melee("e02", 0, 2)},
         "me",
         {"e00", "e01", "e02"},
         "b"},
        {"a front fighter of Team2 reaches Team1's front",
         {Melee("a00", 0, 0), Melee("a02", 0, 2)},
         {Melee("me", 0, 0)},
         "me",
         {"a00"},
         "a"},
        {"a ranged unit reaches every living enemy",
         {Ranged("me", 1, 2)},
         {Melee("e00", 0, 0), Dead("e01", 0, 1), Ranged("b12", 1, 2)},
         "me",
         {"e00", "b12"},
         "b"},
        {"a healer acts on its own living squad",
         {Unit("me", "TargetType=\"MyOwn\" Line=\"1\" Position=\"1\"", {"Damage=\"5\" EffectType=\"Healing\""}),
          Melee("a00", 0, 0), Dead("a01", 0, 1)},
         {Melee("e00", 0, 0)},
         "me",
         {"me", "a00"},
         "a"},
        {"behind a living comrade: only a close-range enemy in a neighbouring open column",
         {Melee("front", 0, 2), Melee("me", 1, 2)},
         {Melee("e00", 0, 0), Melee("e01", 0, 1), Melee("e02", 0, 2)},
         "me",
         {"e01"},
         "b"},
        {"against a squad with nobody alive: nothing, though that squad is the one acted on",
         {Melee("me", 0, 0)},
         {Dead("e00", 0, 0)},
         "me",
         {},
         "b"},
        {"a unit of neither side has no targets and acts on no squad",
         {Melee("a00", 0, 0)},
         {Melee("e00", 0, 0)},
         "stray",
         {},
         ""},
    };
    for (const Case& c : cases) {
        Grids grids(c.A, c.B);
        std::string actedOn;
        EXPECT_EQ(grids.TargetsOf(c.Acting, actedOn), c.Targets) << c.Rule;
        EXPECT_EQ(actedOn, c.ActedOn) << c.Rule;
    }
}

TEST(TargetSelection, TheAutomaticChoiceNeedsOnlyTheUnitAndItsTargets) {
    struct Case {
        const char* Rule;
        const char* Attack;                // the acting unit's main attack
        // Each entry holds extra attributes for one unit. The units are named t0, t1 and t2 by
        // their index, which is how Chosen refers to them.
        std::vector<std::string> Targets;  // units of squad b, in list order
        const char* Chosen;
    };
    // Healing goes by share and not by points: 40 of 50 is 0.8, 150 of 300 is 0.5 and 45 of 50 is
    // 0.9, so t1 is chosen although t0 has the fewest points. For damage the points are 40, 30 and
    // 30, and the first of the tied pair wins. Resurrection passes over the living t0 at 10 of 50
    // and takes the first unit with 0. With nobody fallen it compares 0.9 with 0.2 and heals t1.
    const Case cases[] = {
        {"damage: the fewest hit points, the first among ties",
         "Damage=\"10\"",
         {"Hp=\"40\"", "Hp=\"30\"", "Hp=\"30\""},
         "t1"},
        {"healing: the lowest share of hit points",
         "Damage=\"5\" EffectType=\"Healing\"",
         {"Hp=\"40\" MaxHp=\"50\"", "Hp=\"150\" MaxHp=\"300\"", "Hp=\"45\" MaxHp=\"50\""},
         "t1"},
        {"resurrection: the first fallen one",
         "Damage=\"0\" EffectType=\"Resurrection\"",
         {"Hp=\"10\" MaxHp=\"50\"", "Hp=\"0\"", "Hp=\"0\""},
         "t1"},
        {"resurrection without a fallen one heals the lowest share",
         "Damage=\"0\" EffectType=\"Resurrection\"",
         {"Hp=\"45\" MaxHp=\"50\"", "Hp=\"10\" MaxHp=\"50\""},
         "t1"},
        {"a buff: the strongest attacker", "Damage=\"0\" EffectType=\"Buf\"", {"", "", ""}, "t2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> units;
        for (std::size_t i = 0; i < c.Targets.size(); ++i) {
            // The third unit hits for 50 and the others for 10, which makes t2 the strongest
            // attacker in the buff row.
            std::string damage = std::string("Damage=\"") + (i == 2 ? "50" : "10") + "\"";
            // The index is also the position on the front line. A row can therefore hold at most
            // three units, or the last would stand outside the grid.
            units.push_back(
                Unit("t" + std::to_string(i), c.Targets[i] + " Position=\"" + std::to_string(i) + "\"", {damage}));
        }
        Grids grids({Unit("me", "", {c.Attack})}, units);
        std::vector<UniteProperties*> targets;
        // Filled in index order, because the rows with ties depend on which unit comes first in
        // the list.
        for (std::size_t i = 0; i < c.Targets.size(); ++i) targets.push_back(grids.Unit("t" + std::to_string(i)));
        UniteProperties* chosen = grids.rules.ChooseAuto(*grids.Unit("me"), targets);
        ASSERT_NE(chosen, nullptr) << c.Rule;
        EXPECT_EQ(chosen->Object().Name, c.Chosen) << c.Rule;
        // An empty list is allowed and gives null, so a caller has to check the result before
        // using it.
        EXPECT_EQ(grids.rules.ChooseAuto(*grids.Unit("me"), {}), nullptr) << "no targets, no choice";
    }
}
