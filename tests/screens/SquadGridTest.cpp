/*
 * Exercises the hero screen's squad grid, bag and equipment cells with taps and drags. SetUp edits
 * scene text so that the hero's squad and bag have known contents, loads it and opens the screen,
 * so each test starts from the same layout. A gesture goes in through the button of a cell or
 * icon; its result is then checked in the model, such as a unit's position or a worn slot, and in
 * what the screen shows, including the message that explains a refusal. A frame runs after a drop
 * before the results are read.
 */
#include "items/ItemScenes.h"
#include "map/MapTestWorld.h"

#include "battle/presentation/UiUniteBattlePanel.h"
#include "battle/presentation/UiUniteIndication.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "platform/DragButton.h"
#include "platform/Widget.h"
#include "screens/CellInventory.h"
#include "screens/EquipHeroCell.h"
#include "screens/HeroEquipmentPanelController.h"
#include "screens/HeroPanelController.h"
#include "screens/InventoryPanelController.h"
#include "screens/TeamUnitesPanelController.h"
#include "screens/UiItemInventory.h"
#include "screens/UnitePanelController.h"
#include "turns/MainController.h"
#include "units/SquadArrangement.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

using namespace item_scenes;

namespace {
// Gives the point where a drag starts or ends: a widget at X 200 that is 80 wide has its centre at
// 240.
glm::vec2 Centre(const Widget& widget) {
    UiRect rect = widget.ScreenRect();
    return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}

// The shipped hero screen open on the human player's hero, whose squad holds the hero "lord" at
// (0,1), the wounded "pike" at (0,0), the giant "troll" at (0,2) and the dead "ghost" at (1,0);
// the bag holds a healing potion, two artefacts and boots.
class SquadGrid : public ::testing::Test {
protected:
    void SetUp() override {
        std::string scene = HeroScene(R"(<Object name="heroScreen" template="Prefabs/UI/HeroScreen"/>)");
        const std::string leader = R"(<UniteProperties IsHero="true" Hp="100")";
        // Adds attributes to the leader's existing tag instead of making a new unit, which is how
        // the hero becomes "lord" at (0,1). The leader text has to occur in the scene exactly as
        // written, since replace throws when find returns npos.
        scene.replace(scene.find(leader), leader.size(),
                      leader + R"( Name="lord" Line="0" Position="1" MaxCountUnites="6")");
        const std::string squadEnd = "</Object></Object></Object>";
        // Adding 9, the length of one closing tag, puts the new units after the leader's own end
        // tag but inside the object around it, so they become the leader's siblings in the squad.
        // The search starts at "hero-leader" to pass over earlier runs of closing tags.
        scene.insert(
            scene.find(squadEnd, scene.find("hero-leader")) + 9,
            R"(<Object name="pike"><UniteProperties Name="pike" Line="0" Position="0" Hp="40" MaxHp="100"/></Object>)"
            R"(<Object name="troll"><UniteProperties Name="troll" IsGiant="true" Line="0" Position="2"/></Object>)"
            R"(<Object name="ghost"><UniteProperties Name="ghost" Line="1" Position="0" Hp="0"/></Object>)");
        scene = WithItemsInHeroBag(scene, {"items/Heal", "items/Ring", "items/Amulet", "items/Boots"});
        ASSERT_TRUE(world->LoadSceneFromText(scene));
        world.Advance(0.2);
        ASSERT_NE(Screen(), nullptr);
        Screen()->OpenSelectedHero();
        world.Frames(1);
        ASSERT_NE(Grid(), nullptr);
    }
    HeroPanelController* Screen() { return HeroPanelController::Current(); }
    TeamUnitesPanelController* Grid() { return Screen()->TeamUnitePanelController.Get(); }
    InventoryPanelController* BagDisplay() { return Screen()->InventoryPanelController.Get(); }
    HeroEquipmentPanelController* Equipment() { return BagDisplay()->HeroEquipmentPanelController.Get(); }
    Inventory* Bag() { return world->Find("hero", true)->GetComponent<Inventory>(); }
    UniteSquad* Squad() { return world->Find("hero-squad", true)->GetComponent<UniteSquad>(); }
    // The unit of the hero's squad with the name, wherever it stands.
    UniteProperties* Unit(const std::string& name) {
        // Searches below the whole hero, so a unit is found after any move. An unknown name
        // records a failure and returns the squad's first unit, so the caller can go on without a
        // null pointer.
        for (UniteProperties* unit : world->Find("hero", true)->GetComponentsInChildren<UniteProperties>(true))
            if (unit->Name == name) return unit;
        ADD_FAILURE() << "no unit " << name;
        return Squad()->Unites.front().Get();
    }
    UiUniteIndication* Cell(int line, int position) { return Grid()->CellAt(line, position); }
    // Tells which unit the grid displays in a cell, while Where tells the line and position stored
    // in the unit. Comparing both catches a move that reached one and not the other.
    std::string Shown(int line, int position) {
        UniteProperties* unit = Cell(line, position)->Unite.Get();
        return unit ? unit->Name : "";
    }
    std::string Where(const std::string& name) {
        UniteProperties* unit = Unit(name);
        return std::to_string(unit->Line) + "," + std::to_string(unit->Position);
    }
    void Tap(UiUniteIndication* cell) {
        ASSERT_NE(cell, nullptr);
        cell->GetComponent<Button>()->Click();
    }
    // Looks through the bag's cells alone, so null means that the item is used up or no longer
    // shown there.
    UiItemInventory* BagIcon(const std::string& name) {
        for (CellInventory* cell : BagDisplay()->Cells())
            if (UiItemInventory* icon = cell->Icon(); icon && icon->ItemInventory->Name == name) return icon;
        return nullptr;
    }
    // A drag as the widget system makes it: press on the button, moves, release over the target.
    static void Drag(DragButton& button, const glm::vec2& to) {
        // The pointer goes halfway first and then to the target: from X 100 to X 300 the moves are
        // 200 and 300. The last argument of the release tells whether the pointer is within the
        // button's rectangle, and it is worked out after the moves because they can shift the
        // button.
        glm::vec2 from = Centre(button);
        ASSERT_TRUE(button.OnPointerDown(from));
        button.OnDrag(from + (to - from) * 0.5f);
        button.OnDrag(to);
        button.OnPointerUp(to, button.ScreenRect().Contains(to.x, to.y));
    }
    void DragIcon(UiItemInventory* icon, const Widget& target) {
        ASSERT_NE(icon, nullptr);
        Drag(*icon->GetComponent<DragButton>(), Centre(target));
        world.Frames(1);
    }
    void DragUnite(UiUniteIndication* from, UiUniteIndication* to) {
        Drag(*from->GetComponent<DragButton>(), Centre(*to->GetComponent<Widget>()));
        world.Frames(1);
    }
    std::string Message() { return Screen()->MessageText->Value; }

    MapTestWorld world{ItemTemplates()};
};
}  // namespace

// The troll at (0,2) is a giant, so the cell behind it, (1,2), holds nobody but is coloured as
// taken; (1,1), behind the hero, is not.
TEST_F(SquadGrid, ShowsEachUnitInItsCellWithHitPoints) {
    EXPECT_EQ(Shown(0, 0), "pike");
    EXPECT_EQ(Shown(0, 1), "lord");
    EXPECT_EQ(Shown(0, 2), "troll");
    EXPECT_EQ(Shown(1, 0), "ghost");
    EXPECT_EQ(Shown(1, 2), "") << "the cell behind the giant stays empty";
    EXPECT_EQ(Cell(1, 2)->GetComponent<Widget>()->Color, TeamUnitesPanelController::BEHIND_GIANT_COLOR)
        << "and is shown as taken";
    EXPECT_NE(Cell(1, 1)->GetComponent<Widget>()->Color, TeamUnitesPanelController::BEHIND_GIANT_COLOR);
    ASSERT_NE(Cell(0, 0)->Panel(), nullptr);
    EXPECT_EQ(Cell(0, 0)->Panel()->HpText->Value, "40 / 100");
    // Every cell is a touch target of at least 64 pixels at 1280 x 720.
    for (UiUniteIndication* cell : Grid()->Cells()) {
        UiRect rect = cell->GetComponent<Widget>()->ScreenRect();
        EXPECT_GE(std::min(rect.Width, rect.Height), 64.0f) << cell->Object().Name;
    }
}

// Follows the selection through a deselecting tap, an accepted move and two refusals. Pike goes
// from (0,0) to the free (1,1), then is refused (1,2) behind the troll, and the troll is refused
// (1,0) in the back line. Both a move and a refusal end the selection, so each attempt begins with
// a new tap on the unit.
TEST_F(SquadGrid, TapSelectsThenMovesAndARefusedMoveClearsTheSelection) {
    Tap(Cell(0, 0));
    EXPECT_EQ(Grid()->SelectedUnite.Get(), Unit("pike"));
    EXPECT_NE(Grid()->SelectedImage.Get(), nullptr) << "the selected cell is highlighted";
    Tap(Cell(0, 0));
    EXPECT_EQ(Grid()->SelectedUiUniteIndication.Get(), nullptr) << "a second tap deselects";
    EXPECT_EQ(Grid()->SelectedImage.Get(), nullptr);

    Tap(Cell(0, 0));
    Tap(Cell(1, 1));
    world.Frames(1);
    EXPECT_EQ(Where("pike"), "1,1");
    EXPECT_EQ(Shown(1, 1), "pike");
    EXPECT_EQ(Shown(0, 0), "");
    EXPECT_EQ(Grid()->SelectedUiUniteIndication.Get(), nullptr) << "the screen reloads after a move";
    EXPECT_EQ(Message(), "");

    Tap(Cell(1, 1));
    Tap(Cell(1, 2));
    world.Frames(1);
    EXPECT_EQ(Where("pike"), "1,1") << "behind the giant is refused";
    EXPECT_EQ(Grid()->SelectedUiUniteIndication.Get(), nullptr);
    EXPECT_EQ(Grid()->SelectedImage.Get(), nullptr);
    using Refusals = SquadArrangement::Refusals;
    // The expected text is looked up by the refusal's own key, so it follows the language in use.
    // The check for an empty message below covers a missing text, where both sides could be equal
    // and empty.
    EXPECT_EQ(Message(), MainController::LocalString(SquadArrangement::TextKey(Refusals::BehindGiant)));
    EXPECT_FALSE(Message().empty());

    Tap(Cell(0, 2));
    Tap(Cell(1, 0));
    world.Frames(1);
    EXPECT_EQ(Where("troll"), "0,2") << "a giant stays out of the back line";
    EXPECT_EQ(Message(), MainController::LocalString(SquadArrangement::TextKey(Refusals::GiantToSecondLine)));
}

TEST_F(SquadGrid, DraggedUnitDisplayMovesOntoTheCellItIsDroppedOn) {
    DragUnite(Cell(0, 1), Cell(1, 1));
    EXPECT_EQ(Where("lord"), "1,1") << "the hero moves freely within its squad";
    EXPECT_EQ(Shown(1, 1), "lord");
    EXPECT_EQ(Shown(0, 1), "");

    // The giant dragged onto the front cell of the dead unit's column: they exchange, and nobody
    // stands behind the giant.
    DragUnite(Cell(0, 2), Cell(0, 0));
    EXPECT_EQ(Where("troll"), "0,0");
    EXPECT_EQ(Where("pike"), "0,2");
    EXPECT_EQ(Where("ghost"), "1,2") << "the unit behind the target is pushed behind the cell the giant left";
    EXPECT_EQ(Cell(1, 0)->GetComponent<Widget>()->Color, TeamUnitesPanelController::BEHIND_GIANT_COLOR);
    EXPECT_NE(Cell(1, 2)->GetComponent<Widget>()->Color, TeamUnitesPanelController::BEHIND_GIANT_COLOR);

    // Dropped nowhere, the display returns to its cell and nothing moves.
    UiUniteIndication* pike = Cell(0, 2);
    SceneObject* display = &pike->Panel()->Object();
    DragButton& button = *pike->GetComponent<DragButton>();
    glm::vec2 from = Centre(button);
    ASSERT_TRUE(button.OnPointerDown(from));
    button.OnDrag(from + glm::vec2(40, 0));
    EXPECT_TRUE(pike->IsDragged());
    EXPECT_NE(display->Parent(), &pike->Object()) << "the display follows the pointer on the screen root";
    button.OnDrag({5, 5});
    button.OnPointerUp({5, 5}, false);
    world.Frames(1);
    EXPECT_EQ(display->Parent(), &pike->Object());
    EXPECT_EQ(Where("pike"), "0,2");
    EXPECT_EQ(Grid()->SelectedUiUniteIndication.Get(), nullptr);
}

TEST_F(SquadGrid, ItemIconsDroppedOnEquipmentCellsFollowTheSlotRules) {
    DragIcon(BagIcon("Ring"), *Equipment()->Artifact1Cell->GetComponent<Widget>());
    DragIcon(BagIcon("Amulet"), *Equipment()->Artifact2Cell->GetComponent<Widget>());
    ASSERT_EQ(Bag()->Artifact1->Name, "Ring");
    ASSERT_EQ(Bag()->Artifact2->Name, "Amulet");

    // Ring is dragged from the first artefact slot to the second, where Amulet is. The two are not
    // exchanged: the displaced artefact goes to the bag, not to the slot that Ring came from.
    DragIcon(Equipment()->Artifact1Cell->Icon(), *Equipment()->Artifact2Cell->GetComponent<Widget>());
    EXPECT_EQ(Bag()->Artifact1.Get(), nullptr) << "the first slot is left empty";
    EXPECT_EQ(Bag()->Artifact2->Name, "Ring");
    EXPECT_TRUE(Bag()->IsInBag(BagIcon("Amulet")->ItemInventory.Get())) << "the second slot's artefact is taken off";

    DragIcon(BagIcon("Boots"), *Equipment()->FlagCell->GetComponent<Widget>());
    EXPECT_EQ(Bag()->Boots->Name, "Boots") << "boots go to their own slot whatever cell took them";
    EXPECT_EQ(Bag()->Flag.Get(), nullptr);
    EXPECT_EQ(Equipment()->BootsCell->Icon()->ItemInventory->Name, "Boots");

    UiItemInventory* potion = BagIcon("Heal");
    // Remembered before the drag, so that the checks can tell a return to the same cell from a
    // move to another free one.
    CellInventory* home = potion->HomeCell();
    DragIcon(potion, *Equipment()->FlagCell->GetComponent<Widget>());
    EXPECT_EQ(potion->HomeCell(), home) << "a potion's icon returns to its cell";
    EXPECT_EQ(home->Icon(), potion);
    EXPECT_EQ(Bag()->Flag.Get(), nullptr);

    // Worn boots dropped back on a bag cell are taken off.
    DragIcon(Equipment()->BootsCell->Icon(), *BagDisplay()->Cells().back()->GetComponent<Widget>());
    EXPECT_EQ(Bag()->Boots.Get(), nullptr);
    EXPECT_NE(BagIcon("Boots"), nullptr);
}

// Drops the hero screen refuses: the icon goes back to its cell, nothing is worn, and the message
// line says why.
TEST_F(SquadGrid, ItemsDroppedOnACellThatDoesNotTakeThemStayAndTheScreenSaysWhy) {
    // Each row names an item, a cell that refuses it and the key of the expected message. The rows
    // run on one loaded scene, so a drop that was accepted would also leave EquipedItems filled
    // for the rows after it.
    struct Case {
        std::string Item;
        Inventory::Slots Cell;
        const char* Key;
    };
    const Case cases[] = {
        {"Ring", Inventory::Slots::Boots, "An artefact goes in one of the two artefact cells"},
        {"Amulet", Inventory::Slots::Flag, "An artefact goes in one of the two artefact cells"},
        {"Heal", Inventory::Slots::Artifact1, "A potion is not worn: drop it on a unit of the squad"},
    };
    HeroEquipmentPanelController* equipment = Equipment();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        // Turns the slot into the cell that the equipment panel has for it. The last branch takes
        // any other slot as the first artefact cell, so a row for a further slot needs a branch of
        // its own.
        EquipHeroCell* cell = c.Cell == Inventory::Slots::Boots  ? equipment->BootsCell.Get()
                              : c.Cell == Inventory::Slots::Flag ? equipment->FlagCell.Get()
                                                                 : equipment->Artifact1Cell.Get();
        ASSERT_NE(cell, nullptr);
        UiItemInventory* icon = BagIcon(c.Item);
        ASSERT_NE(icon, nullptr);
        CellInventory* home = icon->HomeCell();
        DragIcon(icon, *cell->GetComponent<Widget>());
        EXPECT_EQ(home->Icon(), icon) << "the icon returns to its cell";
        EXPECT_TRUE(Bag()->IsInBag(icon->ItemInventory.Get()));
        EXPECT_TRUE(Bag()->EquipedItems.empty());
        EXPECT_EQ(Message(), MainController::LocalString(c.Key));
    }
}

// The dead unit comes first, because the potion must still be there for the living one. Pike then
// goes from 40 to 90 of 100, so the potion adds 50 without reaching the maximum, and the bag
// shrinks from 4 items to 3.
TEST_F(SquadGrid, PotionDroppedOnAWoundedLivingUnitHealsItAndOnADeadOneStays) {
    UiItemInventory* potion = BagIcon("Heal");
    DragIcon(potion, *Cell(1, 0)->GetComponent<Widget>());
    EXPECT_EQ(Unit("ghost")->Hp, 0);
    ASSERT_EQ(BagIcon("Heal"), potion) << "on a dead unit the potion stays in the bag";
    EXPECT_EQ(Bag()->Items.size(), 4u);
    EXPECT_EQ(Message(), MainController::LocalString("This potion does not work on a fallen unit"));

    DragIcon(potion, *Cell(0, 0)->GetComponent<Widget>());
    EXPECT_EQ(Unit("pike")->Hp, 90);
    EXPECT_EQ(BagIcon("Heal"), nullptr);
    EXPECT_EQ(Bag()->Items.size(), 3u) << "the potion leaves the bag";
    world.Advance(0.05);
    EXPECT_EQ(Cell(0, 0)->Panel()->HpText->Value, "90 / 100") << "the grid shows the healed hit points";
}

TEST_F(SquadGrid, AHealingPotionDroppedOnAUnitAtFullHitPointsStaysAndTheScreenSaysWhy) {
    UniteProperties* lord = Unit("lord");
    // Both values are set here so that the unit stands exactly at its maximum and the potion has
    // nothing to add.
    lord->MaxHp = 100;
    lord->Hp = 100;
    UiItemInventory* potion = BagIcon("Heal");
    DragIcon(potion, *Cell(0, 1)->GetComponent<Widget>());
    EXPECT_EQ(BagIcon("Heal"), potion) << "the potion is not used up";
    EXPECT_EQ(Bag()->Items.size(), 4u);
    EXPECT_EQ(lord->Hp, 100);
    EXPECT_EQ(Message(), MainController::LocalString("That unit has full hit points: the potion is kept"));
}

TEST_F(SquadGrid, TheScreenClosesWithEscapeAndBlocksTheMapBehindIt) {
    Widget* shade = Screen()->Screen->GetComponent<Widget>();
    ASSERT_NE(shade, nullptr);
    EXPECT_TRUE(shade->Modal);
    EXPECT_TRUE(shade->HitTest({5, 5})) << "taps beside the panel do not reach the map";
    world.PressKey("Escape");
    EXPECT_FALSE(Screen()->IsOpen());
    EXPECT_EQ(Shown(0, 0), "") << "closing empties the grid";
}

// Presses the button without a selection and then with one. The first press must explain itself on
// the message line; the second opens the sheet for pike, ends the selection with its highlight and
// clears the earlier message.
TEST_F(SquadGrid, TheInfoButtonShowsTheSelectedUnitsSheetAndLetsGoOfIt) {
    SceneObject* buttonObject = Screen()->Screen->FindChild("UnitInfoButton");
    ASSERT_NE(buttonObject, nullptr);
    Button* info = buttonObject->GetComponent<Button>();
    ASSERT_NE(info, nullptr);

    info->Click();
    EXPECT_FALSE(Screen()->UnitePanelShown()) << "no unit selected, no sheet";
    EXPECT_EQ(Message(), MainController::LocalString(HeroPanelController::SELECT_UNITE_KEY));

    Tap(Cell(0, 0));
    ASSERT_EQ(Grid()->SelectedUnite.Get(), Unit("pike"));
    info->Click();
    UnitePanelController* panel = Screen()->UnitePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Screen()->UnitePanelShown());
    EXPECT_EQ(panel->TargetUnite(), Unit("pike"));
    EXPECT_EQ(panel->Player(), nullptr);
    EXPECT_EQ(Grid()->SelectedUnite.Get(), nullptr);
    EXPECT_EQ(Grid()->SelectedUiUniteIndication.Get(), nullptr);
    EXPECT_EQ(Grid()->SelectedImage.Get(), nullptr) << "the highlight goes with the selection";
    EXPECT_EQ(Message(), "");

    // Escape closes the sheet first, then the screen.
    world.PressKey("Escape");
    EXPECT_FALSE(Screen()->UnitePanelShown());
    EXPECT_TRUE(Screen()->IsOpen());
    world.Frames(1);
    world.PressKey("Escape");
    EXPECT_FALSE(Screen()->IsOpen());
}
