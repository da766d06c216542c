/*
 * Runs the trade between two inventory displays. Init stores both inventories and shows the
 * object, then Reload hands them to the displays and refreshes the resources. Selling and buying
 * take the selected item from one display and pass it the other side's inventory; a success
 * reloads everything and is logged. The selection itself lives in the displays, so it is asked for
 * anew on each action. Close clears the displays and makes Init possible again.
 */
#include "screens/ShopPanelController.h"

#include "items/Inventory.h"
#include "map/MapEventLog.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "screens/InventoryPanelController.h"
#include "screens/ItemPanelController.h"
#include "screens/ResourcesPanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

ShopPanelController* ShopPanelController::Current() {
    World* world = World::Current();
    return world ? world->FindFirst<ShopPanelController>(true) : nullptr;
}

void ShopPanelController::Init(Inventory* heroInventory, Inventory* shopInventory) {
    // Until Close resets Activated, another call is dropped together with its inventories, so an
    // open trade can't switch to a different shop.
    if (Activated) return;
    HeroInventory = heroInventory;
    ShopInventory = shopInventory;
    Activated = true;
    Object().SetActive(true);
    Reload();
}

void ShopPanelController::Reload() {
    // A display that isn't set is skipped, and the others still refresh.
    if (InventoryPanelController* hero = HeroInventoryPanelController.Get()) hero->Init(HeroInventory.Get());
    if (InventoryPanelController* shop = ShopInventoryPanelController.Get()) shop->Init(ShopInventory.Get());
    if (::ResourcesPanelController* resources = ResourcesPanelController.Get()) resources->Reload();
}

void ShopPanelController::SellFromHero() {
    InventoryPanelController* hero = HeroInventoryPanelController.Get();
    ItemInventory* item = hero ? hero->GetSelectedItemInventory() : nullptr;
    if (!item) {
        MainController::UserLog(MapEventLog::Text(MapEventLog::SELECT_ITEM_FIRST));
        return;
    }
    // Name and price are noted before the sale, so the log message doesn't depend on what becomes
    // of the item during it.
    const std::string name = item->Name;
    // Integer division rounds down: an item with a cost of 25 is logged as sold for 12.
    const int price = item->MoneyCost / 2;
    if (!hero->SellSelectedItem(ShopInventory.Get())) return;
    Reload();
    MapEventLog::ItemSold(name, price);
}

void ShopPanelController::BuyToHero() {
    InventoryPanelController* shop = ShopInventoryPanelController.Get();
    ItemInventory* item = shop ? shop->GetSelectedItemInventory() : nullptr;
    if (!item) {
        MainController::UserLog(MapEventLog::Text(MapEventLog::SELECT_ITEM_FIRST));
        return;
    }
    const std::string name = item->Name;
    const int price = item->MoneyCost;
    // A failed purchase is explained only when the current player's gold is below the noted price.
    // Any other refusal, or having no current player, ends here without a message, and the
    // displays aren't reloaded.
    if (!shop->BuySelectedItem(HeroInventory.Get())) {
        PlayerController* user = MainController::CurrentUserPlayer();
        if (user && user->Gold() < price) MapEventLog::ItemTooDear(name, price);
        return;
    }
    Reload();
    MapEventLog::ItemBought(name, price);
}

void ShopPanelController::GetSelectedItemInfo() {
    ItemPanelController* panel = ItemPanel.Get();
    if (!panel) return;
    ItemInventory* selected = nullptr;
    // The shop's display comes second and overwrites the first result, so its selection wins when
    // both sides have one. The braces build a temporary list with copies of the two references,
    // which lives as long as the loop.
    for (const Ref<InventoryPanelController>& display : {HeroInventoryPanelController, ShopInventoryPanelController}) {
        if (display && display->GetSelectedItemInventory()) selected = display->GetSelectedItemInventory();
    }
    if (!selected) {
        MainController::UserLog(MapEventLog::Text(MapEventLog::SELECT_ITEM_FIRST));
        return;
    }
    panel->ActionSoundPlay();
    panel->Init(selected);
}

void ShopPanelController::Close() {
    Activated = false;
    if (InventoryPanelController* hero = HeroInventoryPanelController.Get()) hero->Clear();
    if (InventoryPanelController* shop = ShopInventoryPanelController.Get()) shop->Clear();
    // The information panel is closed along with the shop, so details of an item from this visit
    // don't stay open for the next one.
    if (ItemPanelController* panel = ItemPanel.Get()) panel->Close();
    Object().SetActive(false);
}

void ShopPanelController::DescribeFields(FieldTable<ShopPanelController>& table) {
    BaseUnitePanel::DescribeFields(table);
    table.Field("HeroInventoryPanelController", &ShopPanelController::HeroInventoryPanelController)
        .Field("ShopInventoryPanelController", &ShopPanelController::ShopInventoryPanelController)
        .Field("HeroInventory", &ShopPanelController::HeroInventory)
        .Field("ShopInventory", &ShopPanelController::ShopInventory)
        .Field("ResourcesPanelController", &ShopPanelController::ResourcesPanelController)
        .Field("ItemPanel", &ShopPanelController::ItemPanel)
        .Field("Activated", &ShopPanelController::Activated)
        .Action("SellFromHero", &ShopPanelController::SellFromHero)
        .Action("BuyToHero", &ShopPanelController::BuyToHero)
        .Action("GetSelectedItemInfo", &ShopPanelController::GetSelectedItemInfo);
}
