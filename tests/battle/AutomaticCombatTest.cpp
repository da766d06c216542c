/*
 * Checks which target a battle picks for a unit by itself, and when switching automatic combat on
 * or off takes effect. The choice tests start a battle and make one unit the acting one by hand,
 * so ChooseAutoTarget can be asked directly without playing a turn. The others run frames until
 * the battle waits for the player or ends, then read unit states and the presenter's recorded
 * lines. Forced random values have to be set before the step that draws them.
 */
#include "BattleFixture.h"

using battle_fixture::BattleWorld;
using battle_fixture::RecordingPresenter;
using battle_fixture::Squad;
using battle_fixture::Unit;
using States = UniteProperties::BattleUniteStates;

namespace {
// TargetsOf is called for its side effect: it makes the named unit the current one, which
// ChooseAutoTarget, having no parameter, depends on. The battle must have started. No target gives
// an empty name.
std::string Chosen(BattleWorld& battle, const std::string& acting) {
    battle.TargetsOf(acting);
    UniteProperties* target = battle.Battle->ChooseAutoTarget();
    return target ? target->Object().Name : "";
}
}  // namespace

TEST(AutomaticChoice, FightersHitTheFewestHitPointsFirstInListOrderOnTies) {
    // The lowest value, 30, is shared by b1 and b2, so b1 wins by standing earlier in the squad.
    // No random value is forced, as this tie is not drawn.
    BattleWorld battle(Squad("a", {Unit("archer", "DamageAreaType=\"All\"")}),
                       Squad("b", {Unit("b0", "Hp=\"40\""), Unit("b1", "Hp=\"30\" Position=\"1\""),
                                   Unit("b2", "Hp=\"30\" Position=\"2\"")}));
    battle.Start();
    EXPECT_EQ(Chosen(battle, "archer"), "b1");
}

TEST(AutomaticChoice, HealersTakeTheLowestShareAndResurrectorsPreferTheFallen) {
    BattleWorld battle(
        Squad("a", {Unit("priest", "TargetType=\"MyOwn\" Line=\"1\"", {"Damage=\"5\" EffectType=\"Healing\""}),
                    Unit("saint", "TargetType=\"MyOwn\" Line=\"1\" Position=\"1\"",
                         {"Damage=\"0\" EffectType=\"Resurrection\"", "Damage=\"5\" EffectType=\"Healing\""}),
                    Unit("big", "Hp=\"150\" MaxHp=\"300\""), Unit("small", "Hp=\"40\" MaxHp=\"50\" Position=\"1\""),
                    Unit("fallen", "Hp=\"0\" Position=\"2\"")}),
        Squad("b", {Unit("enemy", "")}));
    battle.Start();
    EXPECT_EQ(Chosen(battle, "priest"), "big") << "one half before four fifths, though it has more hit points";
    EXPECT_EQ(Chosen(battle, "saint"), "fallen");
    // The fallen unit stays at 0, the lowest share of all, yet the priest below must pass it over,
    // because healing is not resurrection.
    battle.Unit("fallen")->Hp = 0;
    battle.Unit("big")->Hp = 300;
    battle.Unit("small")->Hp = 50;
    // The priest stands first in its own squad's list and may target itself.
    EXPECT_EQ(Chosen(battle, "priest"), "priest") << "everyone at full health: the first target";
}

TEST(AutomaticChoice, BuffersPickTheStrongestAndDrawAmongEquals) {
    BattleWorld battle(Squad("a", {Unit("bard", "TargetType=\"MyOwn\" Line=\"1\"",
                                        {"Damage=\"10\" EffectType=\"Buf\" BufDebufType=\"Damage\""}),
                                   Unit("x", "", {"Damage=\"30\""}), Unit("y", "Position=\"1\"", {"Damage=\"30\""}),
                                   Unit("z", "Position=\"2\"", {"Damage=\"20\""})}),
                       Squad("b", {Unit("enemy", "")}));
    battle.Start();
    std::vector<std::string> picks;
    // x and y tie at 30 damage while z has 20, so the draw is between two: 0 takes x and 1 takes
    // y.
    for (int draw : {0, 1}) {
        Random::Force({draw});
        picks.push_back(Chosen(battle, "bard"));
    }
    EXPECT_EQ(picks, (std::vector<std::string>{"x", "y"}));
    // The bonus lifts y above x and breaks the tie.
    battle.Unit("y")->AttackBonusEffectValue = 10;
    Random::Force({0});
    EXPECT_EQ(Chosen(battle, "bard"), "y") << "a single strongest one needs no draw";
    // The 0 forced above was not drawn, so it has to be removed before it reaches a later roll.
    Random::ClearForced();
}

TEST(AutomaticChoice, AUnitWithoutTargetsDefends) {
    // The pike stands in the second line behind its own front units and has no extended reach, so
    // it finds no target.
    BattleWorld battle(Squad("a", {Unit("front", "Initiative=\"10\" Position=\"2\" Accuracy=\"0\""),
                                   Unit("pike", "Initiative=\"90\" Line=\"1\" Position=\"2\" Accuracy=\"0\""),
                                   Unit("mate", "Initiative=\"10\" Position=\"1\" Accuracy=\"0\"")}),
                       Squad("b", {Unit("e0", "Initiative=\"50\" Accuracy=\"0\" Evasiveness=\"95\"")}));
    RecordingPresenter presenter;
    battle.Battle->SetPresenter(&presenter);  // watched, but nobody human: every unit chooses itself
    // Squad b is the player's, so the run below stops at e0. By initiative that is after the
    // pike's turn (90) and before those of front and mate (10), while the pike still holds its
    // stance.
    battle.Battle->PlayerSquad = battle.B;
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    EXPECT_EQ(battle.Unit("pike")->BattleUniteState, States::Defense);
    EXPECT_TRUE(presenter.Has("Icon Block pike"));
}

TEST(AutomaticCombat, SwitchingOnWhileWaitingLetsTheWaitingUnitChooseAndEveryLaterOne) {
    RecordingPresenter presenter;
    BattleWorld battle(
        Squad("a", {Unit("a1", "Initiative=\"90\" Accuracy=\"95\"", {"Damage=\"1\""}),
                    Unit("a2", "Initiative=\"80\" Position=\"1\" Accuracy=\"95\"", {"Damage=\"1\""})}),
        Squad("b", {Unit("b1", "Initiative=\"50\" Hp=\"1000\" MaxHp=\"1000\" Accuracy=\"95\"", {"Damage=\"1\""})}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    EXPECT_EQ(battle.Acting(), "a1");
    // The battle is waiting for a1's choice, so the switch takes effect at once and a1 no longer
    // needs the player.
    battle.Battle->AutoBattle();
    EXPECT_TRUE(battle.Battle->GetAutoBattleState());
    // b1 has 1000 hit points and loses 1 per blow, so the battle cannot be over after these
    // frames.
    battle.world.Frames(200);
    EXPECT_FALSE(battle.Battle->IsWaitingForPlayer());
    EXPECT_LT(battle.Unit("b1")->Hp, 1000) << "a1 attacked by itself";
    EXPECT_TRUE(presenter.Has("Auto on"));

    battle.Battle->AutoBattle();  // off: a request, carried out at the next target choice
    EXPECT_TRUE(battle.Battle->GetAutoBattleState());
    ASSERT_TRUE(battle.RunUntilWaiting());
    EXPECT_FALSE(battle.Battle->GetAutoBattleState());
    EXPECT_TRUE(presenter.Has("Auto off"));
    // Which of the two is asked first depends on where the 200 frames left the turn order.
    EXPECT_TRUE(battle.Acting() == "a1" || battle.Acting() == "a2");
}

TEST(AutomaticCombat, ARequestMadeDuringAnotherUnitsTurnDoesNotGiveThatUnitASecondAction) {
    RecordingPresenter presenter;
    BattleWorld battle(
        Squad("a", {Unit("a1", "Initiative=\"90\" Accuracy=\"95\"", {"Damage=\"1\""})}),
        Squad("b", {Unit("b1", "Initiative=\"50\" Hp=\"1000\" MaxHp=\"1000\" Accuracy=\"95\"", {"Damage=\"5\""})}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    // Passing uses up a1's turn, which leaves b1 as the next to act.
    battle.Battle->Pass();
    // b1's turn runs one step per frame: ask for automatic combat before its attack lands.
    for (int i = 0; i < 100 && battle.Acting() != "b1"; ++i) battle.world.Frames(1);
    ASSERT_EQ(battle.Acting(), "b1");
    battle.Battle->AutoBattle();
    EXPECT_FALSE(battle.Battle->GetAutoBattleState()) << "stored until b1's attack step ends";
    int hpBefore = battle.Unit("a1")->Hp;
    // Runs just until b1's turn is over. The limit of 100 frames turns a battle that hangs into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 100 && battle.Acting() == "b1"; ++i) battle.world.Frames(1);
    EXPECT_TRUE(battle.Battle->GetAutoBattleState());
    // A second action in the same turn would have cost a1 10 hit points.
    EXPECT_EQ(hpBefore - battle.Unit("a1")->Hp, 5) << "b1 attacked exactly once";
    EXPECT_EQ(battle.Acting(), "a1") << "the turn went on to the next unit";
}

TEST(AutomaticCombat, IsOffAgainAtTheStartOfTheNextBattle) {
    RecordingPresenter presenter;
    BattleWorld battle(Squad("a", {Unit("a1", "Initiative=\"90\" Accuracy=\"95\"", {"Damage=\"100\""})}),
                       Squad("b", {Unit("b1", "Initiative=\"50\" Hp=\"100\" Evasiveness=\"0\"")}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    // The first value makes a1 hit, the second keeps b1 from evading. One blow of 100 then ends
    // the battle.
    Random::Force({0, 99});
    battle.Battle->AutoBattle();
    EXPECT_FALSE(battle.RunUntilWaiting());
    battle.Battle->CloseResult();
    // The same world fights again, so the fallen unit needs its hit points back to take part.
    battle.Unit("b1")->Hp = 100;
    battle.Start();
    EXPECT_FALSE(battle.Battle->GetAutoBattleState());
    // Stopping for a1 shows that the player chooses again. Under automatic combat the run would
    // not wait.
    EXPECT_TRUE(battle.RunUntilWaiting());
}
