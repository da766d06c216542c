#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class EquipHeroCell;
class InventoryPanelController;
class ItemInventory;
class UiItemInventory;

// The four equipment cells of a hero beside its bag display: each shows what its slot holds.
// A bag and its equipment share one selected item.
class HeroEquipmentPanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "HeroEquipmentPanelController";

    Ref<EquipHeroCell> FlagCell;
    Ref<EquipHeroCell> Artifact1Cell;
    Ref<EquipHeroCell> Artifact2Cell;
    Ref<EquipHeroCell> BootsCell;
    Ref<::InventoryPanelController> InventoryPanelController;
    Ref<UiItemInventory> SelectedUiItemInventory;

    // Shows the bag inventory's four slots again.
    void Init();
    // Replaces the icons of the cell by one of the item.
    void InitCell(ItemInventory* item, EquipHeroCell* cell);
    void ClearCell(EquipHeroCell* cell);
    void ClearAllCells();
    // Clears the equipment's selected icon and its highlight.
    void ResetSelected();
    // A tap on an equipment icon: toggles it as the selection of the bag and its equipment.
    void IconTapped(UiItemInventory* icon);
    // Takes off the selected item; the cells and the bag display show the change.
    void DisEquipSelectedItem();

    static void DescribeFields(FieldTable<HeroEquipmentPanelController>& table);
};
