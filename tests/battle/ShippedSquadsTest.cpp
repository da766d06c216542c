#include "BattleSimulation.h"

#include "support/TestWorld.h"

#include "battle/BattleController.h"
#include "platform/Random.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

// Every pair of shipped squad templates fights computer-controlled battles to an end: no
// battle hangs, whatever attacks, effects, shields and immunities the units carry.
TEST(ShippedSquads, EveryPairFightsToAnEnd) {
    Log::SetMuted(true);
    std::vector<std::string> squads;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BANNERET_CONTENT_DIR) + "/Prefabs/Squads"))
        if (entry.path().extension() == ".xml") squads.push_back("Prefabs/Squads/" + entry.path().stem().string());
    std::sort(squads.begin(), squads.end());
    ASSERT_GE(squads.size(), 2u);
    for (const auto& a : squads) {
        for (const auto& b : squads) {
            auto simulation = BattleSimulation::Create(a, b, {});
            ASSERT_TRUE(simulation) << simulation.Error();
            BattleSimulation::Report report = (*simulation)->Run(10, 1);
            EXPECT_EQ(report.WinsA + report.WinsB + report.Undecided, 10) << a << " against " << b;
            EXPECT_EQ((*simulation)->Battle().BattleState, BattleController::BattleStates::End)
                << a << " against " << b;
            EXPECT_LE((*simulation)->Battle().Rounds(), BattleController::MAX_ROUNDS) << a << " against " << b;
        }
    }
}

// Shipped swordsmen and their priest attack a shipped werewolf: no sword harms it, and the priest
// heals back every round what its fangs take. Such a battle used to go on for hundreds of
// rounds; it ends once ten rounds in a row bring no new low, no death and no resurrection.
TEST(ShippedSquads, SwordsmenAndAPriestAgainstAWerewolfWithdrawInAFewRounds) {
    Log::SetMuted(true);
    auto created = BattleSimulation::Create("Prefabs/Battle/SwordsmenAndPriest", "Prefabs/Battle/LoneWerewolf",
                                            {BANNERET_FIXTURES_DIR});
    ASSERT_TRUE(created) << created.Error();
    BattleSimulation& simulation = **created;
    int longest = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Random::Seed(seed);
        Random::ClearForced();
        simulation.FightOne();
        const BattleController& battle = simulation.Battle();
        ASSERT_EQ(battle.BattleState, BattleController::BattleStates::End) << "seed " << seed;
        EXPECT_TRUE(battle.WasStalemate()) << "seed " << seed;
        EXPECT_EQ(battle.LastResult().Winner, &simulation.SquadB()) << "seed " << seed;
        EXPECT_TRUE(simulation.SquadA().IsAlive(true)) << "seed " << seed << ": the attackers got away";
        EXPECT_LT(battle.Rounds(), BattleController::MAX_ROUNDS) << "seed " << seed << ": ended by the quiet count";
        longest = std::max(longest, battle.Rounds());
    }
    // Every progress round is a new low of a swordsman struck from full health (a plain or a
    // blocked bite, each at most once per swordsman), so at most four reset the count.
    EXPECT_LE(longest, 5 * BattleController::STALEMATE_ROUNDS);
    EXPECT_GE(longest, BattleController::STALEMATE_ROUNDS + 1) << "the first bite is progress";
}
