#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

class UiItemInventory;

// A cell of a bag display or item list that holds at most one item icon (a child object).
class CellInventory : public Component {
public:
    static constexpr const char* TYPE_NAME = "CellInventory";

    // The icon in the cell that is not being destroyed, or none.
    UiItemInventory* Icon() const;
    // Destroys the icon in the cell, if any.
    void Clear();

    static void DescribeFields(FieldTable<CellInventory>&) {}
};
