/*
 * Shows the contents of one bag as icons in cells and keeps track of the selected item.
 * ReloadPanel is the centre: it empties the cells, drops the selection, places an icon for each
 * item and then refreshes the linked equipment panel. The selection is held twice, as the icon to
 * highlight and as the item to act on; IconTapped sets both together. Equipping, selling, buying
 * and the information panel read only the item.
 */
#include "screens/InventoryPanelController.h"

#include "items/Inventory.h"
#include "map/MapEventLog.h"
#include "platform/AudioSource.h"
#include "platform/SceneObject.h"
#include "screens/CellInventory.h"
#include "screens/EquipHeroCell.h"
#include "screens/HeroEquipmentPanelController.h"
#include "screens/ItemPanelController.h"
#include "screens/UiItemInventory.h"
#include "turns/MainController.h"

void InventoryPanelController::Init(::Inventory* inventory) {
    Inventory = inventory;
    ReloadPanel();
}

void InventoryPanelController::ReloadPanel() {
    Clear();
    // Clear has already dropped the icon reference, so no highlight is switched on an icon that
    // was just removed; what this call still does is forget the selected item.
    ResetSelectedItemInventory();
    ::Inventory* inventory = Inventory.Get();
    // Without an inventory the display stays empty and the equipment panel is not refreshed.
    if (!inventory) return;
    for (const Ref<ItemInventory>& item : inventory->Items) {
        // Empty references are skipped and leave no gap between the icons.
        if (item) AddInventoryPanel(item.Get());
    }
    if (::HeroEquipmentPanelController* equipment = HeroEquipmentPanelController.Get()) equipment->Init();
}

void InventoryPanelController::AddInventoryPanel(ItemInventory* inventoryItem) {
    if (!inventoryItem) return;
    for (CellInventory* cell : Cells()) {
        // The first cell without an icon wins, so items fill the cells in bag order. With 3 cells
        // and 5 items, the last two find none free and the loop ends without creating an icon.
        if (cell->Icon()) continue;
        UiItemInventory::Create(ImagePrefab.Path, inventoryItem, *cell);
        return;
    }
}

void InventoryPanelController::Clear() {
    for (CellInventory* cell : Cells()) cell->Clear();
    SelectedUiItemInventory.Reset();
}

std::vector<CellInventory*> InventoryPanelController::Cells() const {
    std::vector<CellInventory*> cells = Object().GetComponentsInChildren<CellInventory>(true);
    // Drops a cell component on the display's own object as well as equipment cells, which derive
    // from CellInventory and would otherwise be filled with bag items.
    std::erase_if(cells, [this](CellInventory* cell) {
        return &cell->Object() == &Object() || dynamic_cast<EquipHeroCell*>(cell) != nullptr;
    });
    return cells;
}

void InventoryPanelController::ResetSelectedItemInventory() {
    if (UiItemInventory* icon = SelectedUiItemInventory.Get()) icon->SetHighlighted(false);
    SelectedUiItemInventory.Reset();
    _selectedItemInventory.Reset();
}

void InventoryPanelController::IconTapped(UiItemInventory* icon) {
    if (!icon) return;
    // Must be read before the reset below, which empties the reference it compares with. A second
    // tap on the same icon therefore ends with nothing selected.
    bool wasSelected = SelectedUiItemInventory == icon;
    ResetSelectedItemInventory();
    // Bag and equipment share one selection, so picking here releases any pick there.
    if (::HeroEquipmentPanelController* equipment = HeroEquipmentPanelController.Get()) equipment->ResetSelected();
    if (wasSelected) return;
    SelectedUiItemInventory = icon;
    _selectedItemInventory = icon->ItemInventory;
    icon->SetHighlighted(true);
}

void InventoryPanelController::GetSelectedItemInfo() {
    ItemInventory* selected = _selectedItemInventory.Get();
    ItemPanelController* panel = ItemPanel.Get();
    // Tested apart from the panel, so the hint is logged even when no information panel is linked.
    if (!selected) MainController::UserLog(MapEventLog::Text(MapEventLog::SELECT_ITEM_FIRST));
    if (!selected || !panel) return;
    panel->ActionSoundPlay();
    panel->Init(selected);
}

void InventoryPanelController::EquipSelectedItem() {
    ::Inventory* inventory = Inventory.Get();
    ItemInventory* selected = _selectedItemInventory.Get();
    if (!inventory || !selected) return;
    // Reloading rebuilds the icons and clears the selection; a refused item keeps both.
    if (inventory->EquipItem(selected)) ReloadPanel();
}

bool InventoryPanelController::SellSelectedItem(::Inventory* shopInventory) {
    // This display's bag is the seller here, while in BuySelectedItem it is the shop's bag and the
    // hero's receives. Neither method reloads the display.
    if (!::Inventory::SellItem(_selectedItemInventory.Get(), Inventory.Get(), shopInventory)) return false;
    ActionSoundPlay();
    return true;
}

bool InventoryPanelController::BuySelectedItem(::Inventory* heroInventory) {
    if (!::Inventory::BuyItem(_selectedItemInventory.Get(), Inventory.Get(), heroInventory)) return false;
    ActionSoundPlay();
    return true;
}

void InventoryPanelController::ActionSoundPlay() { AudioDevice::PlayOnce(ACTION_SOUND); }

void InventoryPanelController::DescribeFields(FieldTable<InventoryPanelController>& table) {
    table.Field("ImagePrefab", &InventoryPanelController::ImagePrefab)
        .Field("Inventory", &InventoryPanelController::Inventory)
        .Field("HeroEquipmentPanelController", &InventoryPanelController::HeroEquipmentPanelController)
        .Field("ItemPanel", &InventoryPanelController::ItemPanel)
        .Field("TakesItemsFromOtherBags", &InventoryPanelController::TakesItemsFromOtherBags)
        .Action("GetSelectedItemInfo", &InventoryPanelController::GetSelectedItemInfo)
        .Action("EquipSelectedItem", &InventoryPanelController::EquipSelectedItem);
}
