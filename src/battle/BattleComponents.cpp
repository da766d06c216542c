/*
 * Makes the battle controller and its grid cells known by type to the content loader.
 */
#include "battle/BattleComponents.h"

#include "battle/BattleController.h"
#include "battle/BattlePosition.h"

#include "platform/ComponentRegistry.h"

void RegisterBattleComponents() {
    ComponentRegistry::Register<BattleController>();
    ComponentRegistry::Register<BattlePosition>();
}
