/*
 * Makes the four item component types known to the component registry, so that content can refer
 * to them; a new item component needs its own line here.
 */
#include "items/ItemsComponents.h"

#include "items/AvailableEffectsLevelOfHero.h"
#include "items/BonusEffect.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"

#include "platform/ComponentRegistry.h"

void RegisterItemsComponents() {
    ComponentRegistry::Register<AvailableEffectsLevelOfHero>();
    ComponentRegistry::Register<BonusEffect>();
    ComponentRegistry::Register<Inventory>();
    ComponentRegistry::Register<ItemInventory>();
}
