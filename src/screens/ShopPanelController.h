#pragma once

#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "screens/BaseUnitePanel.h"

class Inventory;
class InventoryPanelController;
class ItemPanelController;
class ResourcesPanelController;

// The shop screen: the hero's bag beside the shop's goods, with buy and sell. The screen is this
// component's object; it opens once at a time.
class ShopPanelController : public BaseUnitePanel {
public:
    static constexpr const char* TYPE_NAME = "ShopPanelController";

    Ref<InventoryPanelController> HeroInventoryPanelController;
    Ref<InventoryPanelController> ShopInventoryPanelController;
    Ref<Inventory> HeroInventory;
    Ref<Inventory> ShopInventory;
    Ref<::ResourcesPanelController> ResourcesPanelController;
    Ref<ItemPanelController> ItemPanel;  // the screen's item information panel
    bool Activated = false;              // the screen is open

    // The shop screen of the running scene, or none.
    static ShopPanelController* Current();

    // Opens the screen on the two inventories; ignored while it is open.
    void Init(Inventory* heroInventory, Inventory* shopInventory);
    void Reload();
    // The hero's selected item goes to the shop for half its price.
    void SellFromHero();
    // The shop's selected item goes to the hero for its price; nothing without enough gold.
    void BuyToHero();
    // The information panel shows the selected item of the shop's goods, else of the hero's bag.
    void GetSelectedItemInfo();
    void Close() override;

    static void DescribeFields(FieldTable<ShopPanelController>& table);
};
