/*
 * Plays the hero screen's bag and equipment by tapping item icons, then checks both the hero's
 * Inventory and what the cells show. The fixture loads a hero with four items in the bag and opens
 * the screen for that hero. A test taps an icon to select its item, calls a panel method that acts
 * on the selection, runs a frame and looks the icons up again. Everything is reached from the one
 * current HeroPanelController, and the selection is read through the bag's controller even when
 * the tapped item is a worn one.
 */
#include "items/ItemScenes.h"
#include "map/MapTestWorld.h"

#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "platform/Widget.h"
#include "screens/CellInventory.h"
#include "screens/EquipHeroCell.h"
#include "screens/HeroEquipmentPanelController.h"
#include "screens/HeroPanelController.h"
#include "screens/InventoryPanelController.h"
#include "screens/UiItemInventory.h"

#include <gtest/gtest.h>

using namespace item_scenes;

namespace {
// The human player's selected hero carrying a ring, an amulet, a nameless trinket and a potion,
// and the shipped hero screen.
class HeroScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string scene = HeroScene(R"(<Object name="heroScreen" template="Prefabs/UI/HeroScreen"/>)");
        scene = WithItemsInHeroBag(scene, {"items/Ring", "items/Amulet", "items/Trinket", "items/Heal"});
        ASSERT_TRUE(world->LoadSceneFromText(scene));
        world.Advance(0.2);
        ASSERT_NE(Screen(), nullptr);
        Screen()->OpenSelectedHero();
        world.Frames(1);
    }
    HeroPanelController* Screen() { return HeroPanelController::Current(); }
    InventoryPanelController* BagDisplay() { return Screen()->InventoryPanelController.Get(); }
    HeroEquipmentPanelController* Equipment() { return BagDisplay()->HeroEquipmentPanelController.Get(); }
    Inventory* Bag() { return world->Find("hero", true)->GetComponent<Inventory>(); }
    // Takes the first icon whose item has this name and passes over cells without an icon. Null
    // means the bag shows no such item, which is how the tests see that an item has left it.
    UiItemInventory* BagIcon(const std::string& name) {
        for (CellInventory* cell : BagDisplay()->Cells())
            if (UiItemInventory* icon = cell->Icon(); icon && icon->ItemInventory->Name == name) return icon;
        return nullptr;
    }
    // An empty cell reads as "", so a test can compare it with a name without checking for an icon
    // first.
    static std::string Shown(EquipHeroCell* cell) {
        UiItemInventory* icon = cell->Icon();
        return icon ? icon->ItemInventory->Name : "";
    }
    // A null icon fails the test but returns only from this helper, so the caller still runs its
    // next statement.
    void Tap(UiItemInventory* icon) {
        ASSERT_NE(icon, nullptr);
        icon->GetComponent<Button>()->Click();
    }

    MapTestWorld world{ItemTemplates()};
};
}  // namespace

TEST_F(HeroScreen, ItemsArePutOnAndTakenOffThroughTheScreen) {
    EXPECT_TRUE(Screen()->Screen->ActiveSelf());
    Tap(BagIcon("Ring"));
    // Works on the current selection, so the tap has to come first. Putting the item on also uses
    // the selection up, as the null check below shows.
    BagDisplay()->EquipSelectedItem();
    world.Frames(1);
    EXPECT_EQ(Bag()->Artifact1->Name, "Ring");
    EXPECT_EQ(Shown(Equipment()->Artifact1Cell.Get()), "Ring");
    EXPECT_EQ(BagIcon("Ring"), nullptr);
    EXPECT_EQ(BagDisplay()->GetSelectedItemInventory(), nullptr);

    // Tapping a worn icon sets the same selection that the bag reports, and that is the item taken
    // off.
    Tap(Equipment()->Artifact1Cell->Icon());
    EXPECT_EQ(BagDisplay()->GetSelectedItemInventory()->Name, "Ring");
    Equipment()->DisEquipSelectedItem();
    world.Frames(1);
    EXPECT_EQ(Bag()->Artifact1.Get(), nullptr);
    EXPECT_EQ(Shown(Equipment()->Artifact1Cell.Get()), "");
    EXPECT_NE(BagIcon("Ring"), nullptr);
}

TEST_F(HeroScreen, PotionsStayInTheBagAndItemsWithoutIconShowTheCup) {
    Tap(BagIcon("Heal"));
    BagDisplay()->EquipSelectedItem();
    world.Frames(1);
    EXPECT_NE(BagIcon("Heal"), nullptr);
    // The potion has taken no slot, so the trinket put on next lands in the first artifact cell.
    EXPECT_TRUE(Bag()->EquipedItems.empty());
    Tap(BagIcon("Trinket"));
    BagDisplay()->EquipSelectedItem();
    world.Frames(1);
    UiItemInventory* worn = Equipment()->Artifact1Cell->Icon();
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->Object().GetComponentInChildren<Image>(true)->Sprite, ItemInventory::DEFAULT_SPRITE);
}

TEST_F(HeroScreen, TheBagAndItsEquipmentShareOneSelection) {
    Tap(BagIcon("Amulet"));
    BagDisplay()->EquipSelectedItem();
    world.Frames(1);
    // Both pointers are kept across the taps below, which only change the selection and move no
    // item between bag and equipment.
    UiItemInventory* ring = BagIcon("Ring");
    UiItemInventory* amulet = Equipment()->Artifact1Cell->Icon();
    Tap(ring);
    EXPECT_TRUE(ring->IsHighlighted());
    Tap(amulet);
    EXPECT_FALSE(ring->IsHighlighted()) << "selecting worn equipment clears the bag's selection";
    EXPECT_TRUE(amulet->IsHighlighted());
    EXPECT_EQ(BagDisplay()->GetSelectedItemInventory()->Name, "Amulet");
    Tap(ring);
    EXPECT_FALSE(amulet->IsHighlighted()) << "selecting in the bag clears the equipment's selection";
    EXPECT_EQ(BagDisplay()->GetSelectedItemInventory()->Name, "Ring");
    // The ring is already selected here, so this second tap in a row clears the selection.
    Tap(ring);
    EXPECT_EQ(BagDisplay()->GetSelectedItemInventory(), nullptr);
}

TEST_F(HeroScreen, ClosingEmptiesTheScreen) {
    Screen()->Close();
    world.Frames(1);
    EXPECT_FALSE(Screen()->Screen->ActiveSelf());
    EXPECT_EQ(BagIcon("Ring"), nullptr);
    EXPECT_EQ(Bag()->Items.size(), 4u) << "closing moves nothing";
}

TEST_F(HeroScreen, InformationWithNothingSelectedAsksForASelectionFirst) {
    world.ShowMapScreen();
    Text* line = world->Find("userConsole", true)->GetComponent<Text>();
    ASSERT_NE(line, nullptr);
    // Emptied before each request, so the search below finds only what that request wrote.
    line->Value.clear();
    BagDisplay()->GetSelectedItemInfo();
    world.Frames(1);
    EXPECT_NE(line->Value.find("Select an item first."), std::string::npos) << line->Value;

    line->Value.clear();
    Tap(BagIcon("Ring"));
    BagDisplay()->GetSelectedItemInfo();
    world.Frames(1);
    EXPECT_EQ(line->Value.find("Select an item first."), std::string::npos) << "a selected item shows instead";
}
