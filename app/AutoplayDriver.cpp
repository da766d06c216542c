#include "AutoplayDriver.h"

#include "battle/BattleController.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "screens/DialogController.h"
#include "screens/FoundItemsController.h"
#include "screens/ItemPanelController.h"
#include "screens/SimpleInventoryPanelController.h"

void AutoplayDriver::Frame(World& world) {
    for (BattleController* battle : world.FindAll<BattleController>(true)) {
        if (battle->BattleState == BattleController::BattleStates::Battle && battle->IsWaitingForPlayer() &&
            !battle->GetAutoBattleState())
            battle->AutoBattle();
        else if (battle->BattleState == BattleController::BattleStates::End && !battle->IsReturnedToMap())
            battle->CloseResult();
    }
    // Nobody reads the dialogs: they are read at once, as in a run without a window.
    for (DialogController* dialogs : world.FindAll<DialogController>(true))
        if (dialogs->Game() || dialogs->LastMessage()) dialogs->Detach();
    // What a hero of the human player picked up is shown; nobody reads it.
    if (FoundItemsController* found = FoundItemsController::Current()) {
        if (ItemPanelController* one = found->ItemPanelController.Get(); one && one->Object().ActiveInHierarchy())
            one->Close();
        if (SimpleInventoryPanelController* list = found->ItemsPanelController.Get();
            list && list->Object().ActiveInHierarchy())
            list->Close();
    }
}
