#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <vector>

class ItemInventory;
class ItemPanelController;

// A read-only item list in the cells (CellInventory) authored inside it: the found-items panel.
// A tap on an icon shows the item information panel. The panel is this component's object.
class SimpleInventoryPanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "SimpleInventoryPanelController";

    std::vector<Ref<ItemInventory>> Items;
    TemplateRef ImagePrefab;  // the item icon template
    Ref<ItemPanelController> ItemPanel;

    // Shows the list (icons in free cells, as far as the cells go) and the panel; an empty list
    // changes nothing.
    void Init(const std::vector<Ref<ItemInventory>>& items);
    void ShowItemInfo(ItemInventory* item);
    // Hides the panel and its information panel.
    void Close();

    static void DescribeFields(FieldTable<SimpleInventoryPanelController>& table);

private:
    void Reload();
};
