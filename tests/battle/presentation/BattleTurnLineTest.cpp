#include "battle/presentation/BattleScreenFixture.h"

#include "platform/Widget.h"

#include <string>

// The turn line names the round under way: round 1 until the order comes back to its first
// unit, then round 2, and so on (it used to show the rounds already ended, at least 1, so the
// first two rounds were both "Round 1").
TEST_F(BattleScreenFixture, TheTurnLineCountsTheRoundUnderWay) {
    Open("Prefabs/Squads/HumanHeroSquad", "Prefabs/Squads/HordeSquad");
    ASSERT_TRUE(RunUntilPlayersTurn());
    ASSERT_NE(canvas->TurnText.Get(), nullptr);
    EXPECT_NE(canvas->TurnText->Value.find("Round 1"), std::string::npos) << canvas->TurnText->Value;
    canvas->AutoBattle();
    for (int frame = 0; frame < 100000 && battle->Rounds() < 2; ++frame) {
        world.Frames(1);
        if (battle->BattleState != BattleController::BattleStates::Battle) break;
        if (!battle->CurrentUnite()) continue;
        const std::string round = "Round " + std::to_string(battle->Rounds() + 1);
        ASSERT_NE(canvas->TurnText->Value.find(round), std::string::npos)
            << canvas->TurnText->Value << " after " << battle->Rounds() << " rounds";
    }
    EXPECT_GE(battle->Rounds(), 1) << "the battle got into its second round";
}
