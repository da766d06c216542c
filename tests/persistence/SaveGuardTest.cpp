/*
 * Checks when MainController::Save may write, using a loaded game world whose writer is replaced
 * by a counter and whose messages go to a recorder. Each attempt is judged by the refusal
 * returned, the number of writes and the line shown to the player. One test calls Save directly in
 * three situations, the other goes through the keyboard.
 */
#include "persistence/SavedGameWorld.h"

#include "map/MapEventRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The lines the player read that carry the text.
int Lines(const MapEventRecorder& recorder, const std::string& text) {
    // Matches the start of the event, so a line that goes on after the text still counts.
    int count = 0;
    for (const std::string& event : recorder.Events()) count += event.find("UserLine " + text) == 0 ? 1 : 0;
    return count;
}
}  // namespace

// A game is saved only in the human player's own turn: never while a computer player acts, and
// never in a battle; the L key and the save button share the one guarded save.
class SaveGuard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Loaded());
        game.Game()->SetPresenter(&recorder);
        // The hook is static and stands in for the real writer, so no file is made and a permitted
        // save shows up as one more in written.
        MainController::SaveWriter = [this](MainController&) { ++written; };
    }
    void TearDown() override {
        // The hook captures this fixture and must not outlive it. The presenter is detached as
        // well, because recorder is declared after game and is destroyed before it. The null check
        // matters because TearDown also runs when SetUp stopped at a failed load.
        MainController::SaveWriter = nullptr;
        if (MainController* main = game.Game()) main->SetPresenter(nullptr);
    }
    void PressL() {
        // The key has to be in the input state before the frame runs, since the game handles it
        // during that frame.
        game.W().Input().KeysPressed.insert("L");
        game.W().Frame(1.0 / 60.0);
        game.W().Input().BeginFrame();
    }
    SavedGameWorld game;
    MapEventRecorder recorder;
    int written = 0;
};

TEST_F(SaveGuard, SavesOnlyInTheHumanPlayersTurnAndNeverInABattle) {
    enum class When { HumanTurn, ComputerTurn, HeroInBattle };
    struct Case {
        const char* Name;
        When Moment;
        MainController::SaveRefusals Refusal;
    };
    for (const Case& c : {Case{"human turn", When::HumanTurn, MainController::SaveRefusals::None},
                          Case{"computer turn", When::ComputerTurn, MainController::SaveRefusals::EnemyAction},
                          Case{"battle", When::HeroInBattle, MainController::SaveRefusals::Battle}}) {
        SCOPED_TRACE(c.Name);
        MainController& main = *game.Game();
        // In the battle case the human player is still the one acting, so the hero's battle flag
        // alone must cause the refusal.
        main.TargetPlayerController = c.Moment == When::ComputerTurn ? game.Player(1) : game.Human();
        DrawPath* roland = game.Hero("HeroHuman1");
        roland->InBattle = c.Moment == When::HeroInBattle;
        written = 0;
        // The recorder keeps its events across the cases, unlike written, so the refusals are
        // counted as a difference.
        int refusedBefore = Lines(recorder, MainController::LocalString(MainController::CANNOT_SAVE_KEY));
        EXPECT_EQ(main.Save(), c.Refusal);
        bool saved = c.Refusal == MainController::SaveRefusals::None;
        EXPECT_EQ(written, saved ? 1 : 0);
        EXPECT_EQ(Lines(recorder, MainController::LocalString(MainController::CANNOT_SAVE_KEY)) - refusedBefore,
                  saved ? 0 : 1);
        roland->InBattle = false;
    }
    // Over all three cases the saving message appears once, from the human turn; a refused save
    // must not announce itself.
    EXPECT_EQ(Lines(recorder, MainController::LocalString(MainController::SAVING_KEY)), 1);
}

TEST_F(SaveGuard, TheLKeySavesThroughTheSameGuard) {
    game.Game()->TargetPlayerController = game.Player(1);  // a computer player acts
    PressL();
    EXPECT_EQ(written, 0);
    EXPECT_EQ(Lines(recorder, MainController::LocalString(MainController::CANNOT_SAVE_KEY)), 1);
    game.Game()->TargetPlayerController = game.Human();
    PressL();
    EXPECT_EQ(written, 1);
    EXPECT_EQ(Lines(recorder, MainController::LocalString(MainController::SAVING_KEY)), 1);
}
