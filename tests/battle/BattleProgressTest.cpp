/*
 * Feeds scripted histories to BattleProgress, which decides when a battle that gets nowhere is
 * broken off, and checks the round it ends in. A history is a function from the round number to
 * that round's events; RoundOfWithdrawal passes them to the Note calls and closes the round with
 * EndRound, which answers whether the battle is over. A new low in a unit's hit points, a death or
 * a resurrection counts as progress. No squads are needed: a unit is just an index into the hit
 * points given to Start.
 */
#include "battle/BattleController.h"
#include "battle/BattleProgress.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
// What happens to the units in one round of a battle.
struct Event {
    enum class Kinds { Hp, Death, Resurrection };
    Kinds Kind = Kinds::Hp;
    std::size_t Unit = 0;
    // The hit points the unit has after the event, not the amount lost or healed.
    int Hp = 0;
};
Event Hp(std::size_t unit, int hp) { return {Event::Kinds::Hp, unit, hp}; }
Event Death() { return {Event::Kinds::Death, 0, 0}; }
Event Resurrection() { return {Event::Kinds::Resurrection, 0, 0}; }

// Plays rounds 1, 2, ... until the count says the battle ends; the round it ended in, or 0 when
// it was still going after `limit` rounds.
int RoundOfWithdrawal(const std::vector<int>& startHp, const std::function<std::vector<Event>(int)>& round,
                      int limit = 10 * BattleController::MAX_ROUNDS) {
    BattleProgress progress;
    progress.Start(startHp);
    for (int n = 1; n <= limit; ++n) {
        for (const Event& event : round(n)) {
            switch (event.Kind) {
                case Event::Kinds::Hp: progress.NoteHp(event.Unit, event.Hp); break;
                case Event::Kinds::Death: progress.NoteDeath(); break;
                case Event::Kinds::Resurrection: progress.NoteResurrection(); break;
            }
        }
        // Comes after all events of the round, since it judges the round by what was noted before
        // it.
        if (progress.EndRound(BattleController::STALEMATE_ROUNDS, BattleController::MAX_ROUNDS)) {
            EXPECT_EQ(progress.Rounds(), n);
            return n;
        }
    }
    // Rounds are counted from 1, so 0 cannot be mistaken for a real ending and fails every case in
    // the table.
    return 0;
}
}  // namespace

TEST(BattleProgress, RoundHistoriesEndAfterTenRoundsWithoutProgressOrAHundredInAll) {
    constexpr int QUIET = BattleController::STALEMATE_ROUNDS;
    constexpr int ALL = BattleController::MAX_ROUNDS;
    // The scripts below are built around these values, such as hits nine rounds apart to stay
    // under ten quiet ones. Changing a limit means working out the cases again.
    static_assert(QUIET == 10 && ALL == 100);
    struct Case {
        const char* Rule;
        std::vector<int> StartHp;
        std::function<std::vector<Event>(int)> Round;
        int EndsIn;
    } cases[] = {
        {"nothing ever happens", {100, 100}, [](int) { return std::vector<Event>{}; }, QUIET},
        {"healed back every round: only the first hit is a new low",
         {120, 120, 80},
         [](int) {
             // Round 1 sets the low of 95; rounds 2 to 11 only repeat it, so the battle ends in
             // round 11.
             return std::vector<Event>{Hp(0, 95), Hp(0, 120)};
         },
         1 + QUIET},
        {"hit down to the same low again and again",
         {100},
         [](int) { return std::vector<Event>{Hp(0, 80)}; },
         1 + QUIET},
        {"a heavier hit now and then is a new low each time",
         {120},
         [](int n) {
             // Round 1 sets a low of 110, round 9 one of 99, round 18 one of 98, and so on to 89
             // in round 99. At most eight quiet rounds lie between two lows, so only the limit of
             // 100 ends it.
             return std::vector<Event>{Hp(0, n % 9 == 0 ? 100 - n / 9 : 110), Hp(0, 120)};
         },
         ALL},
        {"steady damage: never quiet, ends at the round limit",
         {1000, 1000},
         [](int n) { return std::vector<Event>{Hp(1, 1000 - n)}; },
         ALL},
        {"a death resets the count",
         {100, 1},
         [](int n) {
             return n == 9 ? std::vector<Event>{Hp(1, 0), Death()} : std::vector<Event>{};
         },
         9 + QUIET},
        {"a death of a unit already down to 0 once resets it too",
         {0},
         [](int n) {
             // The unit starts at 0, so neither 1 nor 0 is a new low and the death alone resets
             // the count.
             return n == 9 ? std::vector<Event>{Hp(0, 1), Hp(0, 0), Death()} : std::vector<Event>{};
         },
         9 + QUIET},
        {"a resurrection resets the count",
         {100, 0},
         [](int n) {
             // Rising from 0 to 1 is no new low either, so the resurrection alone accounts for the
             // reset in round 7.
             return n == 7 ? std::vector<Event>{Resurrection(), Hp(1, 1)} : std::vector<Event>{};
         },
         7 + QUIET},
        {"deaths and resurrections in a loop still end at the round limit",
         {50},
         [](int n) {
             return n % 5 == 0 ? std::vector<Event>{Hp(0, 0), Death()} : std::vector<Event>{Resurrection(), Hp(0, 1)};
         },
         ALL},
        {"a unit dead from the start is no new low", {0, 100}, [](int) { return std::vector<Event>{Hp(0, 0)}; }, QUIET},
        {"an unknown unit counts for nothing", {100}, [](int) { return std::vector<Event>{Hp(5, 1)}; }, QUIET},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundOfWithdrawal(c.StartHp, c.Round), c.EndsIn) << c.Rule;
}

TEST(BattleProgress, StartingAgainForgetsTheLowsAndTheCountOfTheBattleBefore) {
    BattleProgress progress;
    progress.Start({100});
    progress.NoteHp(0, 10);
    EXPECT_TRUE(progress.RoundHasProgress());
    // Closes the round with the hit, which adds no quiet round. The three empty rounds that follow
    // make the count 3, although four rounds have ended.
    progress.EndRound(BattleController::STALEMATE_ROUNDS, BattleController::MAX_ROUNDS);
    for (int i = 0; i < 3; ++i) progress.EndRound(BattleController::STALEMATE_ROUNDS, BattleController::MAX_ROUNDS);
    EXPECT_EQ(progress.QuietRounds(), 3);

    progress.Start({100});
    EXPECT_EQ(progress.Rounds(), 0);
    EXPECT_EQ(progress.QuietRounds(), 0);
    progress.NoteHp(0, 50);
    EXPECT_TRUE(progress.RoundHasProgress()) << "50 is a new low of this battle, though the last went down to 10";
}
