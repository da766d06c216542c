#pragma once

#include "support/TestWorld.h"

#include "BattleLauncher.h"
#include "battle/BattleController.h"
#include "battle/presentation/BattleCanvasController.h"
#include "battle/presentation/BattleView.h"
#include "battle/presentation/UiUniteIndication.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <string>

// A shown battle of two shipped squads in a headless world: the battle scene, the squads, the
// battle screen and its presenter, exactly as `banneret --battle` builds them.
class BattleScreenFixture : public ::testing::Test {
protected:
    void Open(const std::string& squadA, const std::string& squadB, const std::string& scene = "") {
        auto opened = BattleLauncher::Open(*world, squadA, squadB, scene);
        ASSERT_TRUE(opened) << opened.Error();
        battle = *opened;
        canvas = world->FindFirst<BattleCanvasController>(true);
        ASSERT_NE(canvas, nullptr);
        world.Frames(2);
    }
    // Runs the battle until it waits for the human player (false when it never does).
    bool RunUntilPlayersTurn(double limit = 120.0) {
        for (double waited = 0; waited < limit; waited += 0.1) {
            if (battle->IsWaitingForPlayer()) return true;
            if (battle->BattleState == BattleController::BattleStates::End) return false;
            world.Advance(0.1);
        }
        return battle->IsWaitingForPlayer();
    }
    UiUniteIndication* IndicationOf(UniteProperties* unit) { return unit ? unit->UiUniteIndication.Get() : nullptr; }

    TestWorld world;
    BattleController* battle = nullptr;
    BattleCanvasController* canvas = nullptr;
};
