/*
 * Plays small battles through a BattleController and checks what the map side is told, in which
 * order, and what the battle takes from it. A typical test builds a BattleWorld of two squads,
 * sets the answers of a recording map side, hands it to StartBattle and then drives the fight with
 * RunPendingSteps. The answers must be set before StartBattle, because the side is moved into the
 * battle; afterwards the test reads the shared log and the controller's own state. Passing a null
 * side covers battles fought without a map, and the last test starts two battles on one controller
 * to see what is reset.
 */
#include "BattleFixture.h"

#include "battle/BattleMapSide.h"

#include <algorithm>
#include <memory>

using battle_fixture::BattleWorld;
using battle_fixture::Squad;
using battle_fixture::Unit;

namespace {
// A map side that records what the battle tells it, one line per call, into a log that outlives it.
class RecordingMapSide : public BattleMapSide {
public:
    using Log = std::vector<std::string>;
    // The log is shared with the test, which can still read it after the battle has taken the side
    // and even after it has destroyed it.
    explicit RecordingMapSide(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    // Makes the moment of destruction visible as a line, so a test can check when the battle lets
    // go of its side.
    ~RecordingMapSide() override { _log->push_back("Gone"); }

    // Passed on as it stands: empty means this side gives no grid setting of its own, which
    // differs from a setting of false.
    std::optional<bool> GameGrid;
    bool ComputersTurn = true;
    std::string HumanSquad;   // the squad whose map hero is the human player's
    std::string ActingSquad;  // the squad whose map hero's player has the turn

    std::optional<bool> NeedsGrid() const override { return GameGrid; }
    void SetNeedsGrid(bool needsGrid) override { _log->push_back(needsGrid ? "Grid on" : "Grid off"); }
    // Differs from the 0 that a battle without a map side records, so a record shows where its day
    // came from.
    int Day() const override { return 7; }
    // The added "the " tells a name that came through the side ("the a") from the squad's plain
    // object name ("a").
    std::string SideName(const UniteSquad& squad) const override { return "the " + squad.Object().Name; }
    bool IsHumansHero(const UniteSquad& squad) const override { return squad.Object().Name == HumanSquad; }
    bool IsComputersTurn() const override { return ComputersTurn; }
    bool IsActingPlayers(const UniteSquad& squad) const override { return squad.Object().Name == ActingSquad; }
    void ContinueTurn(const UniteSquad& squad) override { _log->push_back("Continue " + squad.Object().Name); }
    void LeaveBattle(const UniteSquad& squad) override { _log->push_back("Leave " + squad.Object().Name); }
    void BattleEnded(UniteSquad* winner, UniteSquad* looser, bool humanWon) override {
        // A null squad is written as "-", and " human" is added only when humanWon is set: a
        // beating b gives "Ended a b" or "Ended a b human".
        _log->push_back("Ended " + (winner ? winner->Object().Name : "-") + " " +
                        (looser ? looser->Object().Name : "-") + (humanWon ? " human" : ""));
    }
    void BattleCleared(BattleController&) override { _log->push_back("Cleared"); }

private:
    std::shared_ptr<Log> _log;
};

// Squad a wins in its first turn; squad b never hits.
BattleWorld QuickWin() {
    return BattleWorld(Squad("a", {Unit("knight", "Accuracy=\"95\" Initiative=\"90\"", {"Damage=\"500\""})}),
                       Squad("b", {Unit("wolf", "Initiative=\"10\"")}));
}

// Compares whole lines, so counting "Ended a b" does not find "Ended a b human"; a test that
// expects the short form also checks that humanWon was false.
int Count(const RecordingMapSide::Log& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}
// A missing line gives log.size(), which is larger than the index of any line present. A missing
// left side therefore fails an EXPECT_LT, but a missing right side would pass it, so the
// right-hand lines need a count check too.
std::ptrdiff_t IndexOf(const RecordingMapSide::Log& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) - log.begin();
}
}  // namespace

TEST(BattleMapSide, IsToldOfTheEndAndOfTheClearingOnceEachAfterTheSquadsLeftTheBattle) {
    auto log = std::make_shared<RecordingMapSide::Log>();
    BattleWorld battle = QuickWin();
    auto side = std::make_unique<RecordingMapSide>(log);
    side->HumanSquad = "a";
    side->ComputersTurn = false;
    Random::Force({0});
    battle.Battle->StartBattle(std::move(side));
    battle.Battle->RunPendingSteps();
    ASSERT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End);
    EXPECT_EQ(battle.Battle->LastResult().TextKey, "Victory!") << "the human player's hero won, unwatched";
    // The fight has already reached End here, so this call must add no second "Ended" or "Cleared"
    // line; the two counts of 1 below check that.
    battle.Battle->CloseResult();  // a second OK on the result panel
    EXPECT_EQ(Count(*log, "Ended a b human"), 1) << ::testing::PrintToString(*log);
    EXPECT_EQ(Count(*log, "Cleared"), 1) << ::testing::PrintToString(*log);
    EXPECT_LT(IndexOf(*log, "Leave b"), IndexOf(*log, "Ended a b human"))
        << "the beaten hero is out of the battle first";
    EXPECT_LT(IndexOf(*log, "Ended a b human"), IndexOf(*log, "Cleared"));
    EXPECT_EQ(Count(*log, "Continue a") + Count(*log, "Continue b"), 0) << "the human player's turn goes on by itself";
    // Asserted rather than expected, because the lines below read element 0.
    ASSERT_EQ(battle.Battle->BattleRecords.size(), 1u);
    EXPECT_EQ(battle.Battle->BattleRecords[0].Day, 7);
    EXPECT_EQ(battle.Battle->BattleRecords[0].Winner, "the a");
}

// Nobody confirms the result of a battle without the human player: it is cleared at once in any
// turn (left standing, it held every computer turn after it), and only a computer player's turn
// goes on from it.
TEST(BattleMapSide, ABattleWithoutTheHumanPlayerIsClearedAtOnceAndGoesOnOnlyDuringAComputersTurn) {
    struct Case {
        const char* Rule;
        bool ComputersTurn;
        int Cleared;
        int ContinueA;
    } cases[] = {
        {"a computer player's turn: cleared, and the attacker's player goes on", true, 1, 1},
        {"the human player's turn: cleared, and the human player's turn goes on by itself", false, 1, 0},
    };
    for (const Case& c : cases) {
        auto log = std::make_shared<RecordingMapSide::Log>();
        BattleWorld battle = QuickWin();
        auto side = std::make_unique<RecordingMapSide>(log);
        // HumanSquad stays unset in both cases, so neither hero is the human player's and only the
        // turn differs.
        side->ComputersTurn = c.ComputersTurn;
        Random::Force({0});
        battle.Battle->StartBattle(std::move(side));
        battle.Battle->RunPendingSteps();
        ASSERT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End) << c.Rule;
        // The exact line without " human": the winner a is nobody the human player owns.
        EXPECT_EQ(Count(*log, "Ended a b"), 1) << c.Rule;
        EXPECT_EQ(Count(*log, "Cleared"), c.Cleared) << c.Rule;
        EXPECT_EQ(Count(*log, "Continue a"), c.ContinueA) << c.Rule;
        EXPECT_EQ(Count(*log, "Continue b"), 0) << c.Rule;
    }
}

TEST(BattleMapSide, TheResultPanelsOkLetsOnlyTheActingPlayerGoOn) {
    auto log = std::make_shared<RecordingMapSide::Log>();
    BattleWorld battle = QuickWin();
    auto side = std::make_unique<RecordingMapSide>(log);
    // ComputersTurn keeps its default of true, so this battle falls in a computer's turn although
    // the human player's hero takes part.
    side->HumanSquad = "b";  // a computer hero beats the human player's hero during its own turn
    side->ActingSquad = "a";
    Random::Force({0});
    battle.Battle->StartBattle(std::move(side));
    battle.Battle->RunPendingSteps();
    EXPECT_EQ(battle.Battle->LastResult().TextKey, "Fiasco!");
    EXPECT_EQ(Count(*log, "Continue a"), 1);
    EXPECT_EQ(Count(*log, "Continue b"), 0);
}

TEST(BattleMapSide, TheGridFollowsTheRunningGameAndSwitchingItTellsTheGame) {
    auto log = std::make_shared<RecordingMapSide::Log>();
    BattleWorld battle = QuickWin();
    auto side = std::make_unique<RecordingMapSide>(log);
    side->GameGrid = true;
    battle.Battle->StartBattle(std::move(side));
    EXPECT_TRUE(battle.Battle->NeedsGrid) << "the game's setting, though nothing is stored";
    // Switches the grid from the game's true to false, which the side hears as "Grid off".
    battle.Battle->ActivateGrid();
    EXPECT_EQ(Count(*log, "Grid off"), 1);
    battle.Battle->RunPendingSteps();

    BattleWorld unmapped = QuickWin();
    unmapped.Battle->StartBattle(nullptr);
    EXPECT_FALSE(unmapped.Battle->NeedsGrid) << "no map: the stored setting";
}

TEST(BattleMapSide, ABattleWithNoMapSideFightsToItsEndUnshown) {
    BattleWorld battle = QuickWin();
    battle_fixture::RecordingPresenter presenter;
    battle.Battle->SetPresenter(&presenter);  // attached, but nobody of the human player takes part
    Random::Force({0});
    battle.Fight();
    EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::End);
    EXPECT_EQ(battle.Battle->MapSide(), nullptr);
    EXPECT_EQ(battle.Battle->LastResult().Winner, battle.A);
    ASSERT_EQ(battle.Battle->BattleRecords.size(), 1u);
    EXPECT_EQ(battle.Battle->BattleRecords[0].Day, 0);
    // The plain object name, where a map side would have given "the a".
    EXPECT_EQ(battle.Battle->BattleRecords[0].Attacker, "a");
    EXPECT_TRUE(presenter.Calls.empty()) << "no map side: no map hero is the human player's";
}

TEST(BattleFlow, EachBattleStartsAfreshFromTheOneBefore) {
    auto log = std::make_shared<RecordingMapSide::Log>();
    // Both units are immune to Weapon, so neither side wears the other down and the battle ends as
    // a stalemate, which counts as a win for b.
    BattleWorld battle(Squad("a", {Unit("a1", "Immunity=\"Weapon\"")}),
                       Squad("b", {Unit("b1", "Immunity=\"Weapon\"")}));
    battle.Battle->StartBattle(std::make_unique<RecordingMapSide>(log));
    battle.Battle->RunPendingSteps();
    ASSERT_TRUE(battle.Battle->WasStalemate());
    ASSERT_GT(battle.Battle->UnitTurns(), 0);
    ASSERT_EQ(battle.Battle->LastResult().Winner, battle.B);
    // Taken before the restart: the one line allowed after it is "Gone", hence told + 1 below.
    std::size_t told = log->size();

    battle.Battle->StartBattle(nullptr);
    EXPECT_EQ(Count(*log, "Gone"), 1) << "the first battle's map side goes with it";
    EXPECT_EQ(log->size(), told + 1) << "and hears nothing of the second battle";
    EXPECT_EQ(battle.Battle->MapSide(), nullptr);
    EXPECT_FALSE(battle.Battle->WasStalemate());
    EXPECT_EQ(battle.Battle->UnitTurns(), 0);
    EXPECT_EQ(battle.Battle->Rounds(), 0);
    EXPECT_FALSE(battle.Battle->EndBattle);
    EXPECT_EQ(battle.Battle->LastResult().Winner, nullptr);
    // StartBattle alone gives no unit the turn; that waits for RunPendingSteps, so the reset state
    // can be examined in between.
    EXPECT_EQ(battle.Battle->CurrentUnite(), nullptr);
    EXPECT_EQ(battle.Battle->BattleState, BattleController::BattleStates::Battle);
    battle.Battle->RunPendingSteps();
    // Had the first battle's quiet rounds been kept, this one would have been stopped before it
    // reached the full number.
    EXPECT_EQ(battle.Battle->Rounds(), BattleController::STALEMATE_ROUNDS) << "the quiet rounds count again from 0";
}
