#include "screens/EquipHeroCell.h"

void EquipHeroCell::DescribeFields(FieldTable<EquipHeroCell>& table) {
    using Slots = Inventory::Slots;
    table.Enum("Slot", &EquipHeroCell::Slot,
               {{"Flag", Slots::Flag},
                {"Artifact1", Slots::Artifact1},
                {"Artifact2", Slots::Artifact2},
                {"Boots", Slots::Boots}});
}
