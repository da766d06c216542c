#pragma once

#include "items/Inventory.h"
#include "screens/CellInventory.h"

// One of the four equipment cells of a hero: shows the item its slot holds. A dropped flag or
// boots go into their own slot whichever cell took them; an artefact goes into the slot of the
// artefact cell it was dropped on (taken off the other artefact slot first, and whatever the slot
// held is taken off); a potion, an artefact dropped on the flag or boots cell, or an item of
// another inventory goes back, and the player reads why.
class EquipHeroCell : public CellInventory {
public:
    static constexpr const char* TYPE_NAME = "EquipHeroCell";
    Inventory::Slots Slot = Inventory::Slots::Flag;

    bool OnItemDropped(UiItemInventory& icon) override;

    static void DescribeFields(FieldTable<EquipHeroCell>& table);
};
