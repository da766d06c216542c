/*
 * Turns an icon dropped on an equipment cell into a change of the hero's Inventory. The inventory
 * is reached through the equipment panel above the cell and its bag; after the change the icon is
 * destroyed and the bag panel reloaded.
 */
#include "screens/EquipHeroCell.h"

#include "items/ItemInventory.h"
#include "platform/World.h"
#include "screens/HeroEquipmentPanelController.h"
#include "screens/InventoryPanelController.h"
#include "screens/UiItemInventory.h"

bool EquipHeroCell::OnItemDropped(UiItemInventory& icon) {
    using Slots = Inventory::Slots;
    using Types = ItemInventory::ItemTypes;
    auto* equipment = GetComponentInParent<HeroEquipmentPanelController>();
    InventoryPanelController* bag = equipment ? equipment->InventoryPanelController.Get() : nullptr;
    Inventory* inventory = bag ? bag->Inventory.Get() : nullptr;
    ItemInventory* item = icon.ItemInventory.Get();
    if (!inventory || !item || item->ItemType == Types::Potion) return false;
    // An item that this inventory neither carries nor wears belongs to another one and is refused.
    if (!inventory->IsInBag(item) && !inventory->IsEquiped(item)) return false;
    if (item->ItemType == Types::Flag || item->ItemType == Types::Boots) {
        inventory->EquipItem(item);
    } else if (Slot == Slots::Artifact1 || Slot == Slots::Artifact2) {
        // An artefact worn in Artifact1 and dropped on the Artifact2 cell leaves Artifact1 first,
        // then enters Artifact2. Dropped on its own cell, it makes neither call.
        Slots other = Slot == Slots::Artifact1 ? Slots::Artifact2 : Slots::Artifact1;
        if (inventory->SlotRef(other) == item) inventory->RemoveItemFromEquiped(item);
        if (inventory->SlotRef(Slot) != item) inventory->EquipItem(item, Slot);
    }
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
