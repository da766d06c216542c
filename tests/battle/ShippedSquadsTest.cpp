#include "BattleSimulation.h"

#include "support/TestWorld.h"

#include "battle/BattleController.h"

#include <gtest/gtest.h>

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
