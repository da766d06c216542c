#include "AutoplayDriver.h"

#include "battle/BattleController.h"
#include "platform/World.h"

void AutoplayDriver::Frame(World& world) {
    for (BattleController* battle : world.FindAll<BattleController>(true)) {
        if (battle->BattleState == BattleController::BattleStates::Battle && battle->IsWaitingForPlayer() &&
            !battle->GetAutoBattleState())
            battle->AutoBattle();
        else if (battle->BattleState == BattleController::BattleStates::End && !battle->IsReturnedToMap())
            battle->CloseResult();
    }
}
