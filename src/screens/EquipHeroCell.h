#pragma once

#include "items/Inventory.h"
#include "screens/CellInventory.h"

// One of the four equipment cells of a hero: shows the item its slot holds.
class EquipHeroCell : public CellInventory {
public:
    static constexpr const char* TYPE_NAME = "EquipHeroCell";
    Inventory::Slots Slot = Inventory::Slots::Flag;

    static void DescribeFields(FieldTable<EquipHeroCell>& table);
};
