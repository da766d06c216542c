#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "screens/DropTarget.h"

class UiItemInventory;

// A cell of a bag display or item list that holds at most one item icon (a child object).
// An icon dropped on a bag cell: from the same inventory, a worn item is taken off and the display
// reloads; from another inventory the item moves into this display's inventory when the display
// takes items from other bags (TakesItemsFromOtherBags), else the icon goes back.
class CellInventory : public Component, public DropTarget {
public:
    static constexpr const char* TYPE_NAME = "CellInventory";

    // The icon in the cell that is not being destroyed, or none.
    UiItemInventory* Icon() const;
    // Destroys the icon in the cell, if any.
    void Clear();
    bool OnItemDropped(UiItemInventory& icon) override;

    static void DescribeFields(FieldTable<CellInventory>&) {}
};
