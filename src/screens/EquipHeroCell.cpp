/*
 * Handles an icon dropped on a hero's equipment cell. The cell finds the bag through the equipment
 * panel above it, asks that bag's inventory to equip the item, and leaves every rule about what
 * fits to the inventory.
 */
#include "screens/EquipHeroCell.h"

#include "items/ItemInventory.h"
#include "platform/World.h"
#include "screens/HeroEquipmentPanelController.h"
#include "screens/HeroPanelController.h"
#include "screens/InventoryPanelController.h"
#include "screens/UiItemInventory.h"
#include "turns/MainController.h"

bool EquipHeroCell::OnItemDropped(UiItemInventory& icon) {
    auto* equipment = GetComponentInParent<HeroEquipmentPanelController>();
    InventoryPanelController* bag = equipment ? equipment->InventoryPanelController.Get() : nullptr;
    Inventory* inventory = bag ? bag->Inventory.Get() : nullptr;
    ItemInventory* item = icon.ItemInventory.Get();
    if (!inventory || !item) return false;
    // Slot is only the cell's wish: the inventory decides, and None is the one answer that counts
    // as equipped.
    const Inventory::EquipRefusals refusal = inventory->EquipOnCell(item, Slot);
    if (refusal != Inventory::EquipRefusals::None) {
        // The icon goes back to its cell; the player reads why.
        const std::string key = Inventory::TextKey(refusal);
        if (HeroPanelController* screen = GetComponentInParent<HeroPanelController>())
            screen->Say(key);
        else
            MainController::UserLog(MainController::LocalString(key));
        return false;
    }
    // The dropped icon goes before the reload, which shows the bag as it stands after the
    // equipping.
    GetWorld().Destroy(&icon.Object());
    bag->ReloadPanel();
    return true;
}

void EquipHeroCell::DescribeFields(FieldTable<EquipHeroCell>& table) {
    using Slots = Inventory::Slots;
    table.Enum("Slot", &EquipHeroCell::Slot,
               {{"Flag", Slots::Flag},
                {"Artifact1", Slots::Artifact1},
                {"Artifact2", Slots::Artifact2},
                {"Boots", Slots::Boots}});
}
