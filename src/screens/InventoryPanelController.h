#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <functional>
#include <vector>

class CellInventory;
class HeroEquipmentPanelController;
class Inventory;
class ItemInventory;
class ItemPanelController;
class UiItemInventory;

// A bag display: one icon per item of the inventory's bag, in the cells (CellInventory) authored
// inside the display, in scene order. Items beyond the last cell are not shown. One icon at a
// time is selected.
class InventoryPanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "InventoryPanelController";
    static constexpr const char* ACTION_SOUND = "Sounds/Click";

    TemplateRef ImagePrefab;  // the item icon template
    Ref<::Inventory> Inventory;
    Ref<::HeroEquipmentPanelController> HeroEquipmentPanelController;  // the equipment cells of this bag, or none
    Ref<ItemPanelController> ItemPanel;                                // the information panel of the enclosing screen
    Ref<UiItemInventory> SelectedUiItemInventory;
    // Icons of another inventory dropped on this display's cells move their item here (the castle
    // screen's two stores); elsewhere such a drop changes nothing.
    bool TakesItemsFromOtherBags = false;
    std::function<void()> OnItemsMoved;  // after an item moved in that way (the owning screen reloads)

    void Init(::Inventory* inventory);
    // Shows the bag (and the equipment cells) again from scratch; the selection is cleared.
    void ReloadPanel();
    // The item's icon in the first free cell; nothing when every cell is full.
    void AddInventoryPanel(ItemInventory* inventoryItem);
    // Destroys every icon of the display.
    void Clear();
    // The bag cells inside the display, in scene order (equipment cells are not bag cells).
    std::vector<CellInventory*> Cells() const;

    void SelectNewItemInventory(ItemInventory* item) { _selectedItemInventory = item; }
    void ResetSelectedItemInventory();
    ItemInventory* GetSelectedItemInventory() const { return _selectedItemInventory.Get(); }
    // A tap on one of this display's icons: toggles it as the selection of the bag and its equipment.
    void IconTapped(UiItemInventory* icon);

    // The information panel shows the selected item; nothing without one.
    void GetSelectedItemInfo();
    // Puts the selected item on (a potion is refused); the display then reloads.
    void EquipSelectedItem();
    bool SellSelectedItem(::Inventory* shopInventory);
    bool BuySelectedItem(::Inventory* heroInventory);
    void ActionSoundPlay();

    static void DescribeFields(FieldTable<InventoryPanelController>& table);

private:
    Ref<ItemInventory> _selectedItemInventory;
};
