/*
 * Makes the two turn controllers known to ComponentRegistry by type, holding no state itself.
 */
#include "turns/TurnsComponents.h"

#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include "platform/ComponentRegistry.h"

void RegisterTurnsComponents() {
    ComponentRegistry::Register<MainController>();
    ComponentRegistry::Register<PlayerController>();
}
