/*
 * Checks who moves into an empty front cell when a battle starts, how a watched battle spreads its
 * steps over time, and how the grid choice is kept between battles. The recording presenter stores
 * each call as text, so a test can ask whether something was shown and how often. Time passes when
 * a test advances the world, which lets it look just before and just after a wait ends. Tests that
 * expect an advance or a player's choice call WatchAsPlayer before Start; in an unwatched battle
 * the units keep their cells.
 */
#include "BattleFixture.h"

#include "battle/BattlePosition.h"

using battle_fixture::BattleWorld;
using battle_fixture::RecordingPresenter;
using battle_fixture::Squad;
using battle_fixture::Unit;

TEST(FrontLine, AShownBattleStepsTheBackFighterIntoAnEmptyFrontCellAndWaitsASecond) {
    RecordingPresenter presenter;
    // The fallen unit has 0 hit points, so front cell 0, 1 counts as empty and the pike right
    // behind it can step in.
    BattleWorld battle(Squad("a", {Unit("fallen", "Hp=\"0\" Position=\"1\""),
                                   Unit("pike", "Line=\"1\" Position=\"1\" Initiative=\"90\"")}),
                       Squad("b", {Unit("orc", "Position=\"1\" Initiative=\"10\"")}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    EXPECT_TRUE(presenter.Has("Moved pike"));
    EXPECT_FALSE(presenter.Has("StepsForward pike 0")) << "a unit behind its own fallen comrade needs no word";
    BattlePosition* cell = battle.Unit("pike")->LastBattlePosition.Get();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Line, 0);
    EXPECT_EQ(cell->Team, Teams::Team1);
    EXPECT_EQ(battle.Unit("pike")->Line, 1) << "the squad's grid never changes in battle";
    // The two advances fall on either side of the one-second wait: 0.9 is still too early, 0.9 +
    // 0.2 = 1.1 is past it.
    battle.world.Advance(0.9);
    EXPECT_FALSE(presenter.Has("Turn pike")) << "the first turn waits for the advance";
    battle.world.Advance(0.2);
    EXPECT_TRUE(presenter.Has("Turn pike"));
    EXPECT_EQ(battle.TargetsOf("pike"), (std::vector<std::string>{"orc"}));
}

TEST(FrontLine, AnEnemyFighterCrossesIntoAnOpenedCellOnlyOnce) {
    RecordingPresenter presenter;
    // The archer is ranged and does not step up into the cell of its fallen comrade. That leaves
    // the cell open for the orc; a close-range unit in its place would fill it, as the pike does
    // in the test above.
    BattleWorld battle(
        Squad("a", {Unit("fallen", "Hp=\"0\" Position=\"0\""),
                    Unit("archer", "Line=\"1\" Position=\"0\" DamageAreaType=\"All\" Initiative=\"90\"")}),
        Squad("b", {Unit("orc", "Position=\"0\" Initiative=\"10\"")}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    BattlePosition* cell = battle.Unit("orc")->LastBattlePosition.Get();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->OldTeam, Teams::Team1) << "the orc stands in a cell of the other side";
    // The cell now counts for the orc's side, while OldTeam still tells whose half of the field it
    // belongs to.
    EXPECT_EQ(cell->Team, Teams::Team2);
    EXPECT_EQ(presenter.Count("Moved orc"), 1);
    EXPECT_EQ(presenter.Count("StepsForward orc 0"), 1) << "the mixed line is explained over the orc";
    BattlePosition* own = battle.Battle->GetBattlePosition(Teams::Team2, 0, 0);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->IsShown()) << "the cell it left is hidden";
    // Start has already made the move, so asking again directly must report that nothing moved.
    EXPECT_EQ(battle.Battle->VisualMoveToFirstLine(), false) << "a unit that crossed never advances again";
}

TEST(FrontLine, NothingAdvancesInABattleWithoutTheHumanPlayer) {
    BattleWorld battle(
        Squad("a", {Unit("fallen", "Hp=\"0\" Position=\"1\""), Unit("pike", "Line=\"1\" Position=\"1\"")}),
        Squad("b", {Unit("orc", "Position=\"1\"")}));
    battle.Start();
    EXPECT_EQ(battle.Unit("pike")->LastBattlePosition->Line, 1);
}

TEST(BattleWaits, TheHitLandsWhenTheFiguresAttackSaysSo) {
    RecordingPresenter presenter;
    // The hit is due half a second after the attack begins: at 0.3 the orc still has 100 hit
    // points, at 0.6 it has lost 10.
    presenter.AttackWait = 0.5;
    BattleWorld battle(Squad("a", {Unit("hero", "Initiative=\"90\" Accuracy=\"95\"", {"Damage=\"10\""})}),
                       Squad("b", {Unit("orc", "Initiative=\"10\"")}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    // Forced once the battle is already waiting, so that no earlier step can use the values up.
    Random::Force({0, 99});
    battle.Battle->SetBattlePositionForAction(battle.Unit("orc"));
    battle.Battle->SetBattlePositionForAction(battle.Unit("orc"));  // a second tap is ignored
    battle.world.Advance(0.3);
    EXPECT_TRUE(presenter.Has("Attack hero orc"));
    EXPECT_EQ(battle.Unit("orc")->Hp, 100);
    battle.world.Advance(0.3);
    EXPECT_EQ(battle.Unit("orc")->Hp, 90);
    EXPECT_EQ(presenter.Count("Attack hero orc"), 1);
    EXPECT_TRUE(presenter.Has("Damage orc 10"));
}

TEST(BattleWaits, ATapOnAUnitThatIsNoTargetIsIgnored) {
    RecordingPresenter presenter;
    BattleWorld battle(Squad("a", {Unit("hero", "Initiative=\"90\""), Unit("mate", "Position=\"1\"")}),
                       Squad("b", {Unit("orc", "Initiative=\"10\"")}));
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    battle.Battle->SetBattlePositionForAction(battle.Unit("mate"));
    // An ignored tap uses nothing up: the battle still waits for a choice, and MouseDowned stays
    // false.
    EXPECT_TRUE(battle.Battle->IsWaitingForPlayer());
    EXPECT_FALSE(battle.Battle->MouseDowned);
}

TEST(BattleGrid, TheGridButtonTogglesTheSquaresAndTheStoredSettingSurvivesTheBattle) {
    BattleWorld battle(Squad("a", {Unit("hero", "Initiative=\"90\"")}), Squad("b", {Unit("orc", "Initiative=\"10\"")}));
    battle.Start();
    EXPECT_FALSE(battle.Battle->NeedsGrid);
    battle.Battle->ActivateGrid();
    EXPECT_TRUE(battle.Battle->NeedsGrid);
    EXPECT_EQ(Settings::GetString("NeedsGrid"), "True");
    // Cleared by hand, so that a true value after the second Start can come from the stored
    // setting and not from a leftover of the first battle.
    battle.Battle->NeedsGrid = false;
    battle.Battle->RunPendingSteps();
    battle.Start();
    EXPECT_TRUE(battle.Battle->NeedsGrid) << "read back at the next battle";
    battle.Battle->ActivateGrid();
    EXPECT_EQ(Settings::GetString("NeedsGrid"), "False");
}

TEST(FrontLine, TheStepForwardNoticeIsShownOnlyInAWatchedBattle) {
    BattleWorld battle(
        Squad("a", {Unit("fallen", "Hp=\"0\" Position=\"0\""),
                    Unit("archer", "Line=\"1\" Position=\"0\" DamageAreaType=\"All\" Initiative=\"90\"")}),
        Squad("b", {Unit("orc", "Position=\"0\" Initiative=\"10\"")}));
    RecordingPresenter presenter;
    // The same layout as in the crossing test. Attaching a presenter is not enough for the notice:
    // the battle must also involve the human player, which WatchAsPlayer arranges elsewhere.
    battle.Battle->SetPresenter(&presenter);  // attached, but nobody of the human player fights
    battle.Start();
    EXPECT_FALSE(presenter.Has("StepsForward orc 0"));
}
