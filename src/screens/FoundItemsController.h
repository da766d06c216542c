#pragma once

#include "items/FoundItemsPresenter.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <vector>

class ItemInventory;
class ItemPanelController;
class SimpleInventoryPanelController;

// The map screen's two panels that show what a hero of the human player has picked up: the
// single-item panel for one item, the found-items list for more.
class FoundItemsController : public Component, public FoundItemsPresenter {
public:
    static constexpr const char* TYPE_NAME = "FoundItemsController";

    Ref<::ItemPanelController> ItemPanelController;
    Ref<SimpleInventoryPanelController> ItemsPanelController;

    // The controller of the running scene, or none.
    static FoundItemsController* Current();
    // One item opens the single-item panel with it, more open the list; none shows nothing.
    void ShowFound(const std::vector<Ref<ItemInventory>>& items) override;

    static void DescribeFields(FieldTable<FoundItemsController>& table);
};
