/*
 * Finds and removes the icon under a cell and settles a drop on it. OnItemDropped compares the
 * inventories behind the icon's source display and the cell's own panel, changes the items first
 * and then rebuilds the displays; false means that the drop was not taken.
 */
#include "screens/CellInventory.h"

#include "items/Inventory.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "screens/InventoryPanelController.h"
#include "screens/UiItemInventory.h"

UiItemInventory* CellInventory::Icon() const {
    for (const auto& child : Object().Children()) {
        // An icon already marked for destruction can still be a child here; skipping it lets the
        // cell count as empty at once.
        if (child->IsDestroying()) continue;
        if (UiItemInventory* icon = child->GetComponent<UiItemInventory>()) return icon;
    }
    return nullptr;
}

void CellInventory::Clear() {
    if (UiItemInventory* icon = Icon()) GetWorld().Destroy(&icon->Object());
}

bool CellInventory::OnItemDropped(UiItemInventory& icon) {
    auto* target = GetComponentInParent<InventoryPanelController>();
    InventoryPanelController* source = icon.SourceDisplay();
    ItemInventory* item = icon.ItemInventory.Get();
    Inventory* to = target ? target->Inventory.Get() : nullptr;
    Inventory* from = source ? source->Inventory.Get() : nullptr;
    if (!item || !to || !from) return false;
    if (from == to) {
        to->RemoveItemFromEquiped(item);
        GetWorld().Destroy(&icon.Object());
        target->ReloadPanel();
        return true;
    }
    // The flag is tested first, so a display that refuses foreign items never starts DragItem. On
    // false the icon is left alive.
    if (!target->TakesItemsFromOtherBags || !Inventory::DragItem(item, from, to)) return false;
    GetWorld().Destroy(&icon.Object());
    source->ReloadPanel();
    target->ReloadPanel();
    if (target->OnItemsMoved) target->OnItemsMoved();
    return true;
}
