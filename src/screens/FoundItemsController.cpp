/*
 * Chooses between two panels by the number of items found: one goes to the single-item panel,
 * several go to the list. Either panel may be unset, and then nothing opens.
 */
#include "screens/FoundItemsController.h"

#include "platform/World.h"
#include "screens/ItemPanelController.h"
#include "screens/SimpleInventoryPanelController.h"

FoundItemsController* FoundItemsController::Current() {
    World* world = World::Current();
    return world ? world->FindFirst<FoundItemsController>(true) : nullptr;
}

void FoundItemsController::ShowFound(const std::vector<Ref<ItemInventory>>& items) {
    if (items.size() == 1) {
        // The leading :: names the class, since the member of the same name hides it here.
        if (::ItemPanelController* panel = ItemPanelController.Get()) {
            panel->ActionSoundPlay();
            panel->Init(items.front().Get());
        }
    } else if (items.size() > 1) {
        if (SimpleInventoryPanelController* list = ItemsPanelController.Get()) list->Init(items);
    }
}

void FoundItemsController::DescribeFields(FieldTable<FoundItemsController>& table) {
    table.Field("ItemPanelController", &FoundItemsController::ItemPanelController)
        .Field("ItemsPanelController", &FoundItemsController::ItemsPanelController);
}
