/*
 * Fills authored cells with icons for a stored list of items. Init copies the list, rebuilds the
 * icons through Reload and only then shows the object. A tapped icon comes back through
 * ShowItemInfo, which passes its item to the information panel.
 */
#include "screens/SimpleInventoryPanelController.h"

#include "items/ItemInventory.h"
#include "platform/SceneObject.h"
#include "screens/CellInventory.h"
#include "screens/ItemPanelController.h"
#include "screens/UiItemInventory.h"

void SimpleInventoryPanelController::Init(const std::vector<Ref<ItemInventory>>& items) {
    if (items.empty()) return;
    Items = items;
    Reload();
    Object().SetActive(true);
}

void SimpleInventoryPanelController::Reload() {
    std::vector<CellInventory*> cells = Object().GetComponentsInChildren<CellInventory>(true);
    // Old icons go first, because the search below passes over cells that still have one.
    for (CellInventory* cell : cells) cell->Clear();
    std::size_t next = 0;
    // Null items use up no cell. The index isn't advanced after an icon is made: the filled cell
    // is passed over in the next round, while a cell whose icon couldn't be created is tried again
    // with the next item.
    for (const Ref<ItemInventory>& item : Items) {
        if (!item) continue;
        while (next < cells.size() && cells[next]->Icon()) ++next;
        if (next >= cells.size()) break;
        UiItemInventory::Create(ImagePrefab.Path, item.Get(), *cells[next]);
    }
}

void SimpleInventoryPanelController::ShowItemInfo(ItemInventory* item) {
    ItemPanelController* panel = ItemPanel.Get();
    if (!item || !panel) return;
    panel->ActionSoundPlay();
    panel->Init(item);
}

void SimpleInventoryPanelController::Close() {
    if (ItemPanelController* panel = ItemPanel.Get()) panel->Close();
    Object().SetActive(false);
}

void SimpleInventoryPanelController::DescribeFields(FieldTable<SimpleInventoryPanelController>& table) {
    table.Field("Items", &SimpleInventoryPanelController::Items)
        .Field("ImagePrefab", &SimpleInventoryPanelController::ImagePrefab)
        .Field("ItemPanel", &SimpleInventoryPanelController::ItemPanel)
        .Action("Close", &SimpleInventoryPanelController::Close);
}
