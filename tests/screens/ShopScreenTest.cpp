/*
 * Drives the shop screen through real scene objects: a test loads a scene built from text, opens
 * the screen on two inventories, taps icons or presses trade buttons, and reads back gold, bags
 * and displays. The fixture owns the world and looks objects up by name, so Load has to come
 * first. A tap sets the selection of one display, and buying, selling and information act on it. A
 * frame runs after an opening, a trade or a drop before the displays are compared.
 */
#include "items/ItemScenes.h"
#include "map/MapTestWorld.h"

#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/DrawPath.h"
#include "map/Item.h"
#include "map/MapShop.h"
#include "platform/DragButton.h"
#include "platform/Log.h"
#include "platform/Widget.h"
#include "screens/CellInventory.h"
#include "screens/FoundItemsController.h"
#include "screens/InventoryPanelController.h"
#include "screens/ItemPanelController.h"
#include "screens/ShopPanelController.h"
#include "screens/SimpleInventoryPanelController.h"
#include "screens/UiItemInventory.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

#include <functional>

using namespace item_scenes;

namespace {
// The human player's hero with a bag, a shop's goods and the shipped shop screen.
class ShopScreen : public ::testing::Test {
protected:
    // Places the goods beside a second inventory, otherGoods, whose Orb serves the test that
    // switches shops. The extra text adds further objects to the scene. A failed ASSERT leaves
    // Load but not the test body that called it.
    void Load(const std::vector<std::string>& goods, int gold = 500, const std::string& extra = "") {
        ASSERT_TRUE(world->LoadSceneFromText(
            HeroScene(Shop("goods", goods) + Shop("otherGoods", {"items/Orb"}) +
                          R"(<Object name="shopScreen" template="Prefabs/UI/ShopScreen"/>)" + extra,
                      gold)));
        world.ShowMapScreen();
        world.Advance(0.2);
        ASSERT_NE(Screen(), nullptr);
    }
    ShopPanelController* Screen() { return ShopPanelController::Current(); }
    Inventory* InventoryOf(const std::string& name) { return world->Find(name, true)->GetComponent<Inventory>(); }
    Inventory* Bag() { return InventoryOf("hero"); }
    Inventory* Goods() { return InventoryOf("goods"); }
    PlayerController* Human() { return world->Find("human", true)->GetComponent<PlayerController>(); }
    InventoryPanelController* HeroDisplay() { return Screen()->HeroInventoryPanelController.Get(); }
    InventoryPanelController* ShopDisplay() { return Screen()->ShopInventoryPanelController.Get(); }
    // The icons of the display, cell by cell.
    static std::vector<UiItemInventory*> Icons(InventoryPanelController* display) {
        // Empty cells are skipped, so an index into the result counts icons, not cells. The list
        // is a snapshot: a trade reloads the displays, so tests ask again afterwards instead of
        // keeping old pointers.
        std::vector<UiItemInventory*> icons;
        for (CellInventory* cell : display->Cells())
            if (UiItemInventory* icon = cell->Icon()) icons.push_back(icon);
        return icons;
    }
    static std::vector<std::string> Names(InventoryPanelController* display) {
        std::vector<std::string> names;
        for (UiItemInventory* icon : Icons(display)) names.push_back(icon->ItemInventory->Name);
        return names;
    }
    void Tap(UiItemInventory* icon) { icon->GetComponent<Button>()->Click(); }
    void Open() {
        // The hero's bag goes first and the goods second, which decides the display each one
        // fills. The frame afterwards lets the icons appear before a test reads them.
        Screen()->Init(Bag(), Goods());
        world.Frames(1);
    }

    MapTestWorld world{ItemTemplates()};
};
}  // namespace

// The refused second opening has to leave the first inventory in place, and closing has to release
// it, or the last opening would be refused too.
TEST_F(ShopScreen, OpensOnceAtATimeOnTheHeroBagAndTheGoods) {
    Load({"items/Ring", "items/Heal"});
    EXPECT_FALSE(Screen()->Object().ActiveSelf());
    Open();
    EXPECT_TRUE(Screen()->Object().ActiveSelf());
    EXPECT_TRUE(Screen()->Activated);
    EXPECT_EQ(Names(ShopDisplay()), (std::vector<std::string>{"Ring", "Heal"}));
    EXPECT_TRUE(Names(HeroDisplay()).empty());
    Screen()->Init(Bag(), InventoryOf("otherGoods"));
    EXPECT_EQ(Screen()->ShopInventory.Get(), Goods()) << "opening while open does nothing";
    Screen()->Close();
    world.Frames(1);
    EXPECT_FALSE(Screen()->Object().ActiveSelf());
    EXPECT_TRUE(Icons(ShopDisplay()).empty());
    Screen()->Init(Bag(), InventoryOf("otherGoods"));
    world.Frames(1);
    EXPECT_EQ(Names(ShopDisplay()), (std::vector<std::string>{"Orb"}));
}

// The Ring costs 300, so 400 gold drops to 100, and selling it back brings 150, half the price,
// for 250 in the end. Buying reads the selection of the shop's display and selling that of the
// hero's, so each trade needs its own tap.
TEST_F(ShopScreen, BuysAndSellsTheSelectedItem) {
    Load({"items/Ring", "items/Heal"}, 400);
    Open();
    Tap(Icons(ShopDisplay())[0]);
    EXPECT_EQ(ShopDisplay()->GetSelectedItemInventory()->Name, "Ring");
    Screen()->BuyToHero();
    world.Frames(1);
    EXPECT_EQ(Human()->Gold(), 100);
    EXPECT_EQ(Names(HeroDisplay()), (std::vector<std::string>{"Ring"}));
    EXPECT_EQ(Names(ShopDisplay()), (std::vector<std::string>{"Heal"}));
    EXPECT_EQ(ShopDisplay()->GetSelectedItemInventory(), nullptr) << "a reload clears the selection";

    Screen()->SellFromHero();  // nothing selected in the hero's bag
    EXPECT_EQ(Human()->Gold(), 100);
    Tap(Icons(HeroDisplay())[0]);
    Screen()->SellFromHero();
    world.Frames(1);
    EXPECT_EQ(Human()->Gold(), 250);
    EXPECT_TRUE(Names(HeroDisplay()).empty());
    // The Ring was first and comes back last, because a sold item is added at the end of the
    // goods.
    EXPECT_EQ(Names(ShopDisplay()), (std::vector<std::string>{"Heal", "Ring"}));
}

// The Orb costs 500, so 499 is the largest amount that falls short.
TEST_F(ShopScreen, BuyingWithoutEnoughGoldChangesNothing) {
    Load({"items/Orb"}, 499);
    Open();
    Tap(Icons(ShopDisplay())[0]);
    Screen()->BuyToHero();
    world.Frames(1);
    EXPECT_EQ(Human()->Gold(), 499);
    EXPECT_EQ(Names(ShopDisplay()), (std::vector<std::string>{"Orb"}));
    EXPECT_TRUE(Bag()->Items.empty());
}

// Selecting the second icon has to drop the first highlight, so the display has one selected item
// at most. No trade happens in between, so the icon pointers stay valid through all the taps.
TEST_F(ShopScreen, TappingTheSelectedIconAgainDeselectsIt) {
    Load({"items/Ring", "items/Heal"});
    Open();
    std::vector<UiItemInventory*> icons = Icons(ShopDisplay());
    Tap(icons[0]);
    EXPECT_TRUE(icons[0]->IsHighlighted());
    Tap(icons[1]);
    EXPECT_FALSE(icons[0]->IsHighlighted());
    EXPECT_TRUE(icons[1]->IsHighlighted());
    EXPECT_EQ(ShopDisplay()->GetSelectedItemInventory()->Name, "Heal");
    Tap(icons[1]);
    EXPECT_FALSE(icons[1]->IsHighlighted());
    EXPECT_EQ(ShopDisplay()->GetSelectedItemInventory(), nullptr);
}

// The Trinket has no icon of its own and stands at index 0, so it is sure to be among the items
// shown.
TEST_F(ShopScreen, ShowsAsManyItemsAsItHasCellsAndTheCupForItemsWithoutIcon) {
    std::vector<std::string> goods(25, "items/Heal");
    goods[0] = "items/Trinket";
    Load(goods);
    Open();
    std::size_t cells = ShopDisplay()->Cells().size();
    // Guards the test itself: with room for 25 items nothing would overflow. With 20 cells, for
    // example, 20 icons appear and the other 5 goods stay in the inventory unseen.
    ASSERT_LT(cells, 25u);
    EXPECT_EQ(Icons(ShopDisplay()).size(), cells);
    EXPECT_EQ(Goods()->Items.size(), 25u);
    Image* picture = Icons(ShopDisplay())[0]->Object().GetComponentInChildren<Image>(true);
    EXPECT_EQ(picture->Sprite, ItemInventory::DEFAULT_SPRITE);
}

TEST_F(ShopScreen, InformationShowsTheSelectedItemInThePlayersWords) {
    Load({"items/Ring"});
    Open();
    ItemPanelController* info = Screen()->ItemPanel.Get();
    Screen()->GetSelectedItemInfo();
    EXPECT_FALSE(info->Object().ActiveSelf()) << "nothing selected";
    Tap(Icons(ShopDisplay())[0]);
    Screen()->GetSelectedItemInfo();
    EXPECT_TRUE(info->Object().ActiveSelf());
    EXPECT_EQ(info->UniteItemNameText->Value, "Ring");
    EXPECT_EQ(info->UniteItemPropertiesText->Value, "about Ring");
    EXPECT_EQ(info->CostText->Value, "300");
}

// 1000 gold pays for the Ring, which moves to the bag and leaves Heal as the shop's first icon.
// With both selected the shop's Heal is described; a second tap on it leaves the Ring as the one
// selection, and the panel falls back to that.
TEST_F(ShopScreen, InformationPrefersTheShopsSelectionOverTheHerosBag) {
    Load({"items/Ring", "items/Heal"}, 1000);
    Open();
    Tap(Icons(ShopDisplay())[0]);
    Screen()->BuyToHero();
    world.Frames(1);
    Tap(Icons(HeroDisplay())[0]);
    Tap(Icons(ShopDisplay())[0]);
    ItemPanelController* info = Screen()->ItemPanel.Get();
    Screen()->GetSelectedItemInfo();
    EXPECT_EQ(info->UniteItemNameText->Value, "Heal");
    Tap(Icons(ShopDisplay())[0]);  // the shop's selection is cleared
    Screen()->GetSelectedItemInfo();
    EXPECT_EQ(info->UniteItemNameText->Value, "Ring");
}

// The goods come from the shop object, whose Inventory finds the Boots among its children. The
// enemy's hero goes first, while the screen is still closed, so an opening caused by it would be
// noticed.
TEST_F(ShopScreen, AShopOnTheMapOpensItForTheHumanPlayersHeroOnly) {
    Load({}, 500,
         R"(<Object name="shop" position="12 0 10"><MapShop/><Inventory/><Object template="items/Boots"/></Object>
            <Object name="farShop" position="52 0 50"><MapShop/><Inventory/></Object>)");
    MapShop* shop = world->Find("shop", true)->GetComponent<MapShop>();
    MapShop* farShop = world->Find("farShop", true)->GetComponent<MapShop>();
    DrawPath* enemy = world->Find("enemyHero", true)->GetComponent<DrawPath>();
    // ReachTo returns true for either hero, so its result does not tell whether the screen opened;
    // Activated does.
    EXPECT_TRUE(farShop->ReachTo(enemy, &farShop->Object()));
    EXPECT_FALSE(Screen()->Activated) << "a computer player's hero opens nothing";
    DrawPath* hero = world->Find("hero", true)->GetComponent<DrawPath>();
    EXPECT_TRUE(shop->ReachTo(hero, &shop->Object()));
    world.Frames(1);
    EXPECT_TRUE(Screen()->Activated);
    EXPECT_EQ(Screen()->HeroInventory.Get(), Bag());
    EXPECT_EQ(Names(ShopDisplay()), (std::vector<std::string>{"Boots"}));
}

TEST_F(ShopScreen, TappingAFoundItemShowsItsInformation) {
    Load({}, 500,
         Pile("chest", "11 0 10", {"items/Ring", "items/Heal"}) +
             R"(<Object name="found" template="Prefabs/UI/FoundItems"/>)");
    ASSERT_TRUE(Bag()->TryGetItem(world->Find("chest", true)->GetComponent<Item>()));
    FoundItemsController* panels = FoundItemsController::Current();
    SimpleInventoryPanelController* list = panels->ItemsPanelController.Get();
    ASSERT_TRUE(list->Object().ActiveSelf());
    std::vector<UiItemInventory*> icons;
    for (CellInventory* cell : list->Object().GetComponentsInChildren<CellInventory>(true))
        if (UiItemInventory* icon = cell->Icon()) icons.push_back(icon);
    ASSERT_EQ(icons.size(), 2u);
    Tap(icons[1]);
    EXPECT_TRUE(panels->ItemPanelController->Object().ActiveSelf());
    EXPECT_EQ(panels->ItemPanelController->UniteItemNameText->Value, "Heal");
    list->Close();
    EXPECT_FALSE(list->Object().ActiveSelf());
    EXPECT_FALSE(panels->ItemPanelController->Object().ActiveSelf());
}

// Two failures are covered: missingIcons names a template that does not exist, and notAnIcon names
// an Orb, which can be created but is no icon. In the second case an object may already exist when
// the problem shows, so the cell is checked for leftovers.
TEST_F(ShopScreen, ABagDisplayWithABrokenIconTemplateShowsNothingAndSaysWhy) {
    Load({"items/Ring", "items/Heal"}, 500,
         R"(<Object name="missingIcons"><InventoryPanelController ImagePrefab="items/NoSuchIcon"/>
              <Object name="cell1"><CellInventory/><Widget/></Object></Object>
            <Object name="notAnIcon"><InventoryPanelController ImagePrefab="items/Orb"/>
              <Object name="cell2"><CellInventory/><Widget/></Object></Object>)");
    for (const char* name : {"missingIcons", "notAnIcon"}) {
        SCOPED_TRACE(name);
        LogRecorder log;
        auto* display = world->Find(name, true)->GetComponent<InventoryPanelController>();
        display->Init(Goods());
        world.Frames(1);
        EXPECT_TRUE(Icons(display).empty());
        EXPECT_TRUE(display->Cells().front()->Object().Children().empty()) << "nothing is left in the cell";
        EXPECT_TRUE(log.Contains("item icon")) << "the reason reaches the diagnostic log";
    }
    EXPECT_EQ(Goods()->Items.size(), 2u);
}

namespace {
// A drag of the icon as the widget system makes it, released over the middle of the target.
void DragIconOnto(UiItemInventory& icon, const Widget& target) {
    auto* button = icon.GetComponent<DragButton>();
    ASSERT_NE(button, nullptr);
    // Both rectangles are read before the press, as dragging moves the icon. A target at X 100
    // with a width of 64 gives a release at 132. The false in the release says that the pointer is
    // no longer over the button.
    UiRect from = button->ScreenRect(), to = target.ScreenRect();
    glm::vec2 start{from.X + from.Width / 2, from.Y + from.Height / 2};
    glm::vec2 end{to.X + to.Width / 2, to.Y + to.Height / 2};
    ASSERT_TRUE(button->OnPointerDown(start));
    button->OnDrag(end);
    button->OnPointerUp(end, false);
}
}  // namespace

// An icon dropped on the other bag's cells moves nothing in a shop; a display that takes items from
// other bags (the castle screen's two stores) moves the item into its inventory.
TEST_F(ShopScreen, IconsDroppedOnTheOtherBagMoveOnlyWhereTheDisplayTakesThem) {
    Load({"items/Ring", "items/Amulet"});
    Open();
    int moved = 0;
    HeroDisplay()->OnItemsMoved = [&moved] { ++moved; };
    DragIconOnto(*Icons(ShopDisplay()).front(), *HeroDisplay()->Cells().front()->GetComponent<Widget>());
    world.Frames(1);
    EXPECT_TRUE(Bag()->Items.empty()) << "no free goods from a shop";
    EXPECT_EQ(Names(ShopDisplay()), (std::vector<std::string>{"Ring", "Amulet"}));
    EXPECT_EQ(moved, 0);

    HeroDisplay()->TakesItemsFromOtherBags = true;
    DragIconOnto(*Icons(ShopDisplay()).front(), *HeroDisplay()->Cells().front()->GetComponent<Widget>());
    world.Frames(1);
    ASSERT_EQ(Bag()->Items.size(), 1u);
    EXPECT_EQ(Bag()->Items.front()->Name, "Ring");
    EXPECT_EQ(Names(HeroDisplay()), (std::vector<std::string>{"Ring"}));
    EXPECT_EQ(Names(ShopDisplay()), (std::vector<std::string>{"Amulet"}));
    EXPECT_EQ(moved, 1);
}

// Each press of Buy, Sell or Info is answered on the message line, a refusal with its reason.
TEST_F(ShopScreen, EveryTradeAndEveryRefusalIsSaidOnTheMessageLine) {
    // The steps share one screen and depend on their order: 400 gold less 300 for the Ring leaves
    // 100, too little for the Orb at 500, and selling the Ring adds 150, so 250 remain. Moving a
    // step changes the messages and sums of those after it.
    Load({"items/Ring", "items/Orb"}, 400);
    Open();
    Text* line = world->Find("userConsole", true)->GetComponent<Text>();
    ASSERT_NE(line, nullptr);
    // The message after the day "Day N ".
    auto said = [&] {
        // Searching backwards from position 0 can match at the start alone, so this tests for the
        // prefix. In "Day 3 Hello" the search for a space begins at index 4 and finds index 5, so
        // the text from index 6 is returned. A line without the prefix gives an empty string,
        // which equals none of the expected messages.
        const std::size_t at = line->Value.rfind("Day ", 0) == 0 ? line->Value.find(' ', 4) : std::string::npos;
        return at == std::string::npos ? std::string() : line->Value.substr(at + 1);
    };
    struct Step {
        const char* Name;
        std::function<void()> Press;
        std::string Message;
    };
    const std::vector<Step> steps = {
        {"buy with nothing selected", [&] { Screen()->BuyToHero(); }, "Select an item first."},
        {"sell with nothing selected", [&] { Screen()->SellFromHero(); }, "Select an item first."},
        {"information with nothing selected", [&] { Screen()->GetSelectedItemInfo(); }, "Select an item first."},
        {"buy the ring",
         [&] {
             Tap(Icons(ShopDisplay())[0]);
             Screen()->BuyToHero();
         },
         "You bought Ring for 300 gold."},
        {"buy the orb with 100 gold",
         [&] {
             Tap(Icons(ShopDisplay())[0]);
             Screen()->BuyToHero();
         },
         "You need 500 gold to buy Orb."},
        {"sell the ring",
         [&] {
             Tap(Icons(HeroDisplay())[0]);
             Screen()->SellFromHero();
         },
         "You sold Ring for 150 gold."},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        // The first three steps expect the same text, so without this a press that says nothing
        // could pass on the message of the step before it.
        line->Value.clear();
        step.Press();
        world.Frames(1);
        EXPECT_EQ(said(), step.Message);
    }
    EXPECT_EQ(Human()->Gold(), 250);
}
