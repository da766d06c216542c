#include "persistence/SavedGameWorld.h"

#include "QuitAutosave.h"

#include "persistence/SavesController.h"

#include <gtest/gtest.h>

#include <string>

namespace {
int Autosaves() {
    int count = 0;
    for (const SaveFileInfo& file : SavesController::List())
        count += file.FilePath.find(SavesController::AUTOSAVE) != std::string::npos ? 1 : 0;
    return count;
}
}  // namespace

// A player who leaves finds an autosave: a quit in the human player's turn writes one at once; during
// the computer players' turn it waits for the turn to end, at most a while; a battle is not waited for.
TEST(QuitAutosave, AQuitSavesWhenCalmWaitsOutAComputerTurnAndLeavesABattleAsItIs) {
    SavedGameWorld game;
    ASSERT_TRUE(game.Loaded());
    ASSERT_EQ(Autosaves(), 0);
    MainController& main = *game.Game();
    DrawPath* roland = game.Hero("HeroHuman1");
    ASSERT_NE(roland, nullptr);

    roland->InBattle = true;
    QuitAutosave inBattle;
    EXPECT_EQ(QuitAutosave::Now(), QuitAutosave::Moment::Battle);
    EXPECT_TRUE(inBattle.MayEnd(0.1));
    EXPECT_EQ(Autosaves(), 0) << "a battle is never saved";
    roland->InBattle = false;

    main.TargetPlayerController = game.Player(1);
    QuitAutosave computerTurn;
    EXPECT_EQ(QuitAutosave::Now(), QuitAutosave::Moment::ComputerTurn);
    EXPECT_FALSE(computerTurn.MayEnd(1.0)) << "the turn may still end";
    main.TargetPlayerController = game.Human();
    EXPECT_TRUE(computerTurn.MayEnd(1.0));
    EXPECT_EQ(Autosaves(), 1) << "saved as soon as the turn came back";
    EXPECT_TRUE(computerTurn.MayEnd(1.0));
    EXPECT_EQ(Autosaves(), 1) << "once";

    main.TargetPlayerController = game.Player(1);
    QuitAutosave endless;
    EXPECT_FALSE(endless.MayEnd(QuitAutosave::WAIT_SECONDS / 2));
    EXPECT_TRUE(endless.MayEnd(QuitAutosave::WAIT_SECONDS / 2)) << "the wait has an end";
    EXPECT_EQ(Autosaves(), 1);
    main.TargetPlayerController = game.Human();
}

// Losing the focus saves a calm game, and flicking between windows writes one save, not one a flick.
TEST(QuitAutosave, ALostFocusSavesACalmGameOnceInAWhile) {
    SavedGameWorld game;
    ASSERT_TRUE(game.Loaded());
    QuitAutosave leaving;
    leaving.FocusLost(100.0);
    EXPECT_EQ(Autosaves(), 1);
    leaving.FocusLost(100.0 + QuitAutosave::FOCUS_SAVE_GAP_SECONDS / 2);
    EXPECT_EQ(Autosaves(), 1);
    game.Game()->TargetPlayerController = game.Player(1);
    leaving.FocusLost(100.0 + QuitAutosave::FOCUS_SAVE_GAP_SECONDS * 2);
    EXPECT_EQ(Autosaves(), 1) << "not in the computer players' turn";
    game.Game()->TargetPlayerController = game.Human();
    leaving.FocusLost(100.0 + QuitAutosave::FOCUS_SAVE_GAP_SECONDS * 3);
    EXPECT_EQ(Autosaves(), 2);
}
