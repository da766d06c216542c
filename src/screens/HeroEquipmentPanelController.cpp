/*
 * Fills a hero's equipment cells from the inventory of the linked bag panel and handles taps on
 * their icons. Init clears the cells and builds an icon for each filled slot. The selected icon is
 * kept here while the selected item is kept by the bag panel, so IconTapped has to update both.
 */
#include "screens/HeroEquipmentPanelController.h"

#include "items/Inventory.h"
#include "platform/SceneObject.h"
#include "screens/EquipHeroCell.h"
#include "screens/InventoryPanelController.h"
#include "screens/UiItemInventory.h"

void HeroEquipmentPanelController::Init() {
    ClearAllCells();
    ::InventoryPanelController* bag = InventoryPanelController.Get();
    Inventory* inventory = bag ? bag->Inventory.Get() : nullptr;
    // The cells were cleared before this check, so without an inventory they stay empty.
    if (!inventory) return;
    for (EquipHeroCell* cell : {FlagCell.Get(), Artifact1Cell.Get(), Artifact2Cell.Get(), BootsCell.Get()}) {
        if (cell) InitCell(inventory->SlotRef(cell->Slot).Get(), cell);
    }
}

void HeroEquipmentPanelController::InitCell(ItemInventory* item, EquipHeroCell* cell) {
    // Clearing comes before the item check, so a null item leaves the cell empty instead of
    // showing the old icon.
    ClearCell(cell);
    ::InventoryPanelController* bag = InventoryPanelController.Get();
    if (item && cell && bag) UiItemInventory::Create(bag->ImagePrefab.Path, item, *cell);
}

void HeroEquipmentPanelController::ClearCell(EquipHeroCell* cell) {
    if (cell) cell->Clear();
}

void HeroEquipmentPanelController::ClearAllCells() {
    for (EquipHeroCell* cell : {FlagCell.Get(), Artifact1Cell.Get(), Artifact2Cell.Get(), BootsCell.Get()})
        ClearCell(cell);
    // Only the reference is dropped here; ResetSelected also turns the highlight off, for an icon
    // that stays in its cell.
    SelectedUiItemInventory.Reset();
}

void HeroEquipmentPanelController::ResetSelected() {
    if (UiItemInventory* icon = SelectedUiItemInventory.Get()) icon->SetHighlighted(false);
    SelectedUiItemInventory.Reset();
}

void HeroEquipmentPanelController::IconTapped(UiItemInventory* icon) {
    if (!icon) return;
    // This must be read before ResetSelected, which empties the reference. A first tap selects the
    // icon; a second finds wasSelected true and stops once both selections are cleared.
    bool wasSelected = SelectedUiItemInventory == icon;
    ResetSelected();
    ::InventoryPanelController* bag = InventoryPanelController.Get();
    if (bag) bag->ResetSelectedItemInventory();
    if (wasSelected) return;
    SelectedUiItemInventory = icon;
    icon->SetHighlighted(true);
    if (bag) bag->SelectNewItemInventory(icon->ItemInventory.Get());
}

void HeroEquipmentPanelController::DisEquipSelectedItem() {
    ::InventoryPanelController* bag = InventoryPanelController.Get();
    Inventory* inventory = bag ? bag->Inventory.Get() : nullptr;
    // The item comes from the bag's selection, not from SelectedUiItemInventory, so nothing
    // happens when the bag has none selected.
    ItemInventory* selected = bag ? bag->GetSelectedItemInventory() : nullptr;
    if (!inventory || !selected) return;
    inventory->RemoveItemFromEquiped(selected);
    ClearAllCells();
    bag->ReloadPanel();
}

void HeroEquipmentPanelController::DescribeFields(FieldTable<HeroEquipmentPanelController>& table) {
    table.Field("FlagCell", &HeroEquipmentPanelController::FlagCell)
        .Field("Artifact1Cell", &HeroEquipmentPanelController::Artifact1Cell)
        .Field("Artifact2Cell", &HeroEquipmentPanelController::Artifact2Cell)
        .Field("BootsCell", &HeroEquipmentPanelController::BootsCell)
        .Field("InventoryPanelController", &HeroEquipmentPanelController::InventoryPanelController)
        .Action("DisEquipSelectedItem", &HeroEquipmentPanelController::DisEquipSelectedItem);
}
