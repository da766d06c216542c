/*
 * Runs a hero's inventory through its work in a small scene built from text: picking up piles,
 * wearing items, trading, dragging, potions and the effects they carry. The HeroWithBag fixture
 * loads the scene and puts items straight into a bag; the tests then call Inventory and check its
 * lists, the gold or the panels. An item's place is held twice, in the list of an inventory and as
 * the parent of its object, and several tests check that the two move together. Load has to run
 * before the lookup helpers, which find their objects by name in the loaded scene.
 */
#include "items/ItemScenes.h"
#include "map/MapTestWorld.h"

#include "items/BonusEffect.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/DrawPath.h"
#include "map/Item.h"
#include "platform/Widget.h"
#include "screens/FoundItemsController.h"
#include "screens/ItemPanelController.h"
#include "screens/SimpleInventoryPanelController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"

#include <gtest/gtest.h>

using namespace item_scenes;

namespace {
// Each test gets its own fixture and so its own world. The helpers return plain pointers into the
// current scene, so a test that calls Load again must look its objects up anew.
class HeroWithBag : public ::testing::Test {
protected:
    // The extra text adds further objects such as piles or shops to the hero's scene, and gold is
    // what the human player starts with. A failed ASSERT leaves this function but not the test
    // that called it.
    void Load(const std::string& extra = "", int gold = 500) {
        ASSERT_TRUE(world->LoadSceneFromText(HeroScene(extra, gold)));
        world.Advance(0.2);
        ASSERT_NE(Bag(), nullptr);
    }
    Inventory* Bag(const std::string& owner = "hero") {
        SceneObject* object = world->Find(owner, true);
        // An unknown name gives null here, which Load uses for its own check.
        return object ? object->GetComponent<Inventory>() : nullptr;
    }
    // The true argument also finds objects that are switched off. That is needed because a pile
    // becomes inactive once it is emptied, and tests still ask for it afterwards. The name must
    // exist in the scene.
    Item* PileAt(const std::string& name) { return world->Find(name, true)->GetComponent<Item>(); }
    PlayerController* Human() { return world->Find("human", true)->GetComponent<PlayerController>(); }
    // A new item from the template in the inventory's bag.
    ItemInventory* Give(const std::string& path, Inventory* inventory = nullptr) {
        if (!inventory) inventory = Bag();
        auto created = world->Instantiate(path, &inventory->Object());
        EXPECT_TRUE(created) << created.Error();
        ItemInventory* item = (*created)->GetComponent<ItemInventory>();
        // The object was made below the inventory's object, and this adds it to the list as well,
        // so both records agree. No limit is applied, which lets a test fill a bag as far as it
        // wants.
        inventory->Items.emplace_back(item);
        return item;
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i) Give("items/Pennant");
    }
    // Looks for this very item, not for one of the same name, so the many equal items made by Fill
    // do not confuse the result.
    static bool Holds(const std::vector<Ref<ItemInventory>>& list, const ItemInventory* item) {
        for (const auto& entry : list)
            if (entry == item) return true;
        return false;
    }
    // Every invariant of a hero's inventory.
    void ExpectConsistent(Inventory* bag) {
        // First rule: an item is either in the bag or worn, not both.
        for (const auto& item : bag->Items) EXPECT_FALSE(Holds(bag->EquipedItems, item.Get())) << item->Name;
        int slotted = 0;
        for (Inventory::Slots slot : {Inventory::Slots::Flag, Inventory::Slots::Artifact1, Inventory::Slots::Artifact2,
                                      Inventory::Slots::Boots}) {
            if (ItemInventory* item = bag->SlotRef(slot).Get()) {
                ++slotted;
                EXPECT_TRUE(Holds(bag->EquipedItems, item)) << item->Name;
            }
        }
        // The loop showed that each filled slot is in the worn list; equal counts add the reverse,
        // that no worn item lacks a slot. One ring in both artefact slots would give 2 against a
        // list of 1 and fail.
        EXPECT_EQ(slotted, static_cast<int>(bag->EquipedItems.size()));
    }

    // Made with the item templates, which is what lets the tests name items by paths such as
    // items/Ring.
    MapTestWorld world{ItemTemplates()};
};

std::vector<std::string> Copies(const std::string& path, int count) { return std::vector<std::string>(count, path); }
}  // namespace

TEST_F(HeroWithBag, SceneAuthoredItemsFillTheBagAndSlotItemsAreWorn) {
    ASSERT_TRUE(world->LoadSceneFromText(map_scenes::Scene(
        R"(<Object name="castle"><Inventory Artifact1="#ring"/>
             <Object name="ring" id="ring" template="items/Ring"/>
             <Object name="heal" template="items/Heal"/>
             <Object name="hidden" template="items/Boots" active="false"/>
             <Object name="orb" template="items/Orb"/></Object>)")));
    world.Frames(1);
    Inventory* castle = world->Find("castle", true)->GetComponent<Inventory>();
    // Four items lie in the castle: the ring is worn because a slot refers to it, and the inactive
    // boots appear in neither list. That leaves the potion and the orb, in scene order.
    ASSERT_EQ(castle->Items.size(), 2u);
    EXPECT_EQ(castle->Items[0]->Name, "Heal");
    EXPECT_EQ(castle->Items[1]->Name, "Orb");
    ASSERT_EQ(castle->EquipedItems.size(), 1u);
    EXPECT_EQ(castle->EquipedItems[0]->Name, "Ring");
}

// Bag count before, pile size, items taken, whether the pile stays on the map, the panel shown.
struct PickUpCase {
    int InBag;
    int InPile;
    int Taken;
    bool PileStays;
    std::string Panel;  // "none", "single", "list"
};

TEST_F(HeroWithBag, PickUpTakesWhatFitsBelowEightyAndShowsTheFindOnlyWhenAllFits) {
    // Taken is the smaller of the pile and the room left below 80: 79 leaves room for 1 of 3, 77
    // takes 3 and lands exactly on 80, and 80 takes none. A pile that is not emptied stays and
    // shows no panel; otherwise one item opens the single panel and several the list.
    const PickUpCase cases[] = {
        {79, 3, 1, true, "none"}, {77, 3, 3, false, "list"}, {0, 1, 1, false, "single"}, {80, 2, 0, true, "none"}};
    for (const PickUpCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.InBag) + " in the bag, " + std::to_string(c.InPile) + " in the pile");
        // Loads the scene again for each case, so that the items of the last one do not count
        // towards the limit.
        Load(Pile("chest", "12 0 10", Copies("items/Heal", c.InPile)) +
             R"(<Object name="found" template="Prefabs/UI/FoundItems"/>)");
        Fill(c.InBag);
        Item* chest = PileAt("chest");
        // A copy, because picking up removes entries from the pile's own list. Through it each
        // item can still be followed to where it went.
        std::vector<Ref<ItemInventory>> pileItems = chest->GetComponent<Inventory>()->Items;

        // True even in the last case, where nothing fits. The result therefore does not tell
        // whether an item was taken; false is what a pile out of reach gives.
        EXPECT_TRUE(Bag()->TryGetItem(chest));
        EXPECT_EQ(static_cast<int>(Bag()->Items.size()), c.InBag + c.Taken);
        EXPECT_EQ(static_cast<int>(chest->GetComponent<Inventory>()->Items.size()), c.InPile - c.Taken);
        for (int i = 0; i < c.InPile; ++i) {
            // Items leave the pile from the front, so with 1 taken of 3, item 0 moves and items 1
            // and 2 stay.
            bool taken = i < c.Taken;
            EXPECT_EQ(pileItems[i]->Object().Parent() == &Bag()->Object(), taken) << "item " << i;
            EXPECT_EQ(Holds(Bag()->Items, pileItems[i].Get()), taken) << "item " << i;
        }
        EXPECT_EQ(chest->Object().ActiveSelf(), c.PileStays);
        FoundItemsController* panels = FoundItemsController::Current();
        ASSERT_NE(panels, nullptr);
        bool single = panels->ItemPanelController->Object().ActiveSelf();
        bool list = panels->ItemsPanelController->Object().ActiveSelf();
        EXPECT_EQ(single, c.Panel == "single");
        EXPECT_EQ(list, c.Panel == "list");
        if (list) {
            EXPECT_EQ(panels->ItemsPanelController->Items.size(), static_cast<std::size_t>(c.InPile));
        }
    }
}

TEST_F(HeroWithBag, NothingIsTakenFromFartherThanThreeUnits) {
    // The piles lie on one line, 0.6 apart, with the limit of the reach between them.
    Load(Pile("far", "13.5 0 10", {"items/Heal"}) + Pile("near", "12.9 0 10", {"items/Ring"}));
    EXPECT_FALSE(Bag()->TryGetItem(PileAt("far")));
    EXPECT_TRUE(Bag()->Items.empty());
    EXPECT_TRUE(PileAt("far")->Object().ActiveSelf());
    EXPECT_TRUE(Bag()->TryGetItem(PileAt("near")));
    EXPECT_EQ(Bag()->Items.size(), 1u);
}

TEST_F(HeroWithBag, AComputerHeroPicksUpWithoutAPanel) {
    Load(Pile("chest", "51 0 50", {"items/Heal", "items/Ring"}) +
         R"(<Object name="found" template="Prefabs/UI/FoundItems"/>)");
    EXPECT_TRUE(Bag("enemyHero")->TryGetItem(PileAt("chest")));
    EXPECT_EQ(Bag("enemyHero")->Items.size(), 2u);
    FoundItemsController* panels = FoundItemsController::Current();
    // Two items would open the list panel for the human player's hero, as the pick-up cases above
    // show. For the computer's hero both panels must stay closed.
    EXPECT_FALSE(panels->ItemPanelController->Object().ActiveSelf());
    EXPECT_FALSE(panels->ItemsPanelController->Object().ActiveSelf());
}

TEST_F(HeroWithBag, AHeroSentToAPileWalksThereTakesItAndStops) {
    Load(Pile("sack", "20 0 10", {"items/Heal", "items/Boots"}));
    world.ClickAt({20, 0.5f, 10});
    world.Frames(1);
    // The first click targets the pile and this second one on the same spot sends the hero off.
    // The frame between them keeps the two clicks apart.
    world.ClickAt({20, 0.5f, 10});
    DrawPath* hero = world->Find("hero", true)->GetComponent<DrawPath>();
    ASSERT_TRUE(hero->IsRunnig());
    // The time limit makes a hero that does not stop fail the test instead of running on without
    // end.
    ASSERT_TRUE(world.RunUntil([&] { return !hero->IsRunnig(); }, 10.0));
    EXPECT_EQ(Bag()->Items.size(), 2u);
    EXPECT_FALSE(PileAt("sack")->Object().ActiveSelf());
    float distance = glm::distance(hero->GetTransform().Position(), glm::vec3(20, 0, 10));
    EXPECT_LE(distance, Inventory::PICK_UP_DISTANCE);
    // Together with the check above this leaves a band half a unit wide: with a reach of 3 the
    // hero must stop between 2.5 and 3 from the pile, so walking right up to it fails.
    EXPECT_GT(distance, Inventory::PICK_UP_DISTANCE - 0.5f) << "stops as soon as the pile is within reach";
}

TEST_F(HeroWithBag, AHeroSentPastAPileLeavesItLying) {
    Load(Pile("sack", "20 0 10", {"items/Heal"}));
    world.ClickAt({20, 0.5f, 10});  // the sack is targeted, then the ground beyond it instead
    world.Frames(1);
    // A click somewhere else replaces the target, and only the next click on the same spot starts
    // the walk. The way leads along the line on which the sack lies, so the hero passes it within
    // reach.
    world.ClickAt({26, 0, 10});
    world.Frames(1);
    world.ClickAt({26, 0, 10});
    DrawPath* hero = world->Find("hero", true)->GetComponent<DrawPath>();
    ASSERT_TRUE(hero->IsRunnig());
    ASSERT_TRUE(world.RunUntil([&] { return !hero->IsRunnig(); }, 10.0));
    EXPECT_LT(glm::distance(hero->GetTransform().Position(), glm::vec3(26, 0, 10)), 2.0f);
    // Being near a pile is not enough to take it; the sack was no longer the target when the walk
    // began.
    EXPECT_TRUE(Bag()->Items.empty());
    EXPECT_TRUE(PileAt("sack")->Object().ActiveSelf());
}

TEST_F(HeroWithBag, ArtefactsFillBothSlotsThenReplaceTheFirst) {
    Load();
    ItemInventory* ring = Give("items/Ring");
    ItemInventory* amulet = Give("items/Amulet");
    ItemInventory* orb = Give("items/Orb");
    Inventory* bag = Bag();
    // The order of the next two calls decides the slots: the ring finds the first one free, the
    // amulet goes to the second.
    EXPECT_TRUE(bag->EquipItem(ring));
    EXPECT_TRUE(bag->EquipItem(amulet));
    EXPECT_EQ(bag->Artifact1.Get(), ring);
    EXPECT_EQ(bag->Artifact2.Get(), amulet);
    // Both slots are full now, so the orb takes the first and the ring there returns to the bag.
    // The amulet is not moved.
    EXPECT_TRUE(bag->EquipItem(orb));
    EXPECT_EQ(bag->Artifact1.Get(), orb);
    EXPECT_EQ(bag->Artifact2.Get(), amulet);
    ASSERT_EQ(bag->Items.size(), 1u);
    EXPECT_EQ(bag->Items[0].Get(), ring);
    EXPECT_EQ(bag->EquipedItems.size(), 2u);
    ExpectConsistent(bag);
}

TEST_F(HeroWithBag, FlagsAndBootsReplaceTheWornOneAndPotionsAreRefused) {
    Load();
    Inventory* bag = Bag();
    ItemInventory* banner = Give("items/Banner");
    ItemInventory* pennant = Give("items/Pennant");
    ItemInventory* boots = Give("items/Boots");
    ItemInventory* heal = Give("items/Heal");
    EXPECT_TRUE(bag->EquipItem(banner));
    EXPECT_TRUE(bag->EquipItem(boots));
    // The banner and the pennant share the one flag slot, so the pennant drives the banner back
    // into the bag while the boots stay on.
    EXPECT_TRUE(bag->EquipItem(pennant));
    EXPECT_EQ(bag->Flag.Get(), pennant);
    EXPECT_EQ(bag->Boots.Get(), boots);
    EXPECT_TRUE(Holds(bag->Items, banner));
    // A refused item has to remain in the bag, which the next line checks.
    EXPECT_FALSE(bag->EquipItem(heal));
    EXPECT_TRUE(Holds(bag->Items, heal));
    EXPECT_FALSE(bag->EquipItem(nullptr));
    ExpectConsistent(bag);
}

TEST_F(HeroWithBag, OnlyItemsOfTheBagArePutOnAndSlotsTakeOnlyTheirType) {
    Load();
    Inventory* bag = Bag();
    ItemInventory* ring = Give("items/Ring");
    ItemInventory* boots = Give("items/Boots");
    ASSERT_TRUE(bag->EquipItem(ring));
    // The ring left the bag when it was put on, and items outside the bag are refused. Otherwise
    // it would fill the free second slot as well.
    EXPECT_FALSE(bag->EquipItem(ring)) << "a worn artefact is not put on a second time";
    EXPECT_EQ(bag->Artifact2.Get(), nullptr);
    // Naming a slot does not override the item's type: the same boots are refused twice before
    // their own slot takes them.
    EXPECT_FALSE(bag->EquipItem(boots, Inventory::Slots::Flag));
    EXPECT_FALSE(bag->EquipItem(boots, Inventory::Slots::Artifact1));
    EXPECT_TRUE(bag->EquipItem(boots, Inventory::Slots::Boots));
    // An artefact slot is still free at this point, so the refusal can only come from the amulet
    // lying in another hero's bag.
    ItemInventory* elsewhere = Give("items/Amulet", world->Find("enemyHero", true)->GetComponent<Inventory>());
    EXPECT_FALSE(bag->EquipItem(elsewhere));
    ExpectConsistent(bag);
}

TEST_F(HeroWithBag, TakingOffGoesBackToTheBagEvenBeyondEighty) {
    Load();
    Inventory* bag = Bag();
    ItemInventory* ring = Give("items/Ring");
    ItemInventory* amulet = Give("items/Amulet");
    ASSERT_TRUE(bag->EquipItem(ring));
    ASSERT_TRUE(bag->EquipItem(amulet));
    // Filled after both artefacts were put on, so the bag holds exactly 80 and the item taken off
    // becomes number 81.
    Fill(Inventory::MAX_INVENTORY_COUNT);
    bag->RemoveItemFromEquiped(ring);
    EXPECT_EQ(bag->Items.size(), 81u);
    EXPECT_EQ(bag->Items.back().Get(), ring);
    // The slot stays empty; the amulet does not move up from the second one.
    EXPECT_EQ(bag->Artifact1.Get(), nullptr);
    EXPECT_EQ(bag->Artifact2.Get(), amulet);
    bag->RemoveItemFromEquiped(ring);  // no longer worn: nothing changes
    EXPECT_EQ(bag->Items.size(), 81u);
    ExpectConsistent(bag);
}

TEST_F(HeroWithBag, SellingGivesHalfThePriceAndBuyingBackCostsAll) {
    Load(Shop("shop", {"items/Ring"}), 100);
    Inventory* shop = world->Find("shop", true)->GetComponent<Inventory>();
    ItemInventory* trinket = Give("items/Trinket");
    EXPECT_TRUE(Inventory::SellItem(trinket, Bag(), shop));
    // The price of 25 follows from the two amounts: selling gives half of it, 12.5 cut down to 12,
    // so 100 becomes 112. Buying back costs the full 25 and leaves 87, so the round trip loses 13
    // gold.
    EXPECT_EQ(Human()->Gold(), 112);
    EXPECT_TRUE(Holds(shop->Items, trinket));
    EXPECT_EQ(trinket->Object().Parent(), &shop->Object());
    EXPECT_TRUE(Inventory::BuyItem(trinket, shop, Bag()));
    EXPECT_EQ(Human()->Gold(), 87);
    EXPECT_TRUE(Holds(Bag()->Items, trinket));
    EXPECT_EQ(trinket->Object().Parent(), &Bag()->Object());
}

TEST_F(HeroWithBag, RefusedTradesMoveNothingAndCostNothing) {
    // One gold less than the ring costs, which puts the first refusal right at the limit.
    Load(Shop("shop", {"items/Ring"}) + Shop("otherShop", {}), 299);
    Inventory* shop = world->Find("shop", true)->GetComponent<Inventory>();
    Inventory* otherShop = world->Find("otherShop", true)->GetComponent<Inventory>();
    ItemInventory* ring = shop->Items.at(0).Get();
    ItemInventory* boots = Give("items/Boots");
    // Worn on purpose, so that the boots are out of the bag when the sale below is tried.
    ASSERT_TRUE(Bag()->EquipItem(boots));

    EXPECT_FALSE(Inventory::BuyItem(ring, shop, Bag())) << "299 gold for a 300 ring";
    EXPECT_FALSE(Inventory::BuyItem(ring, shop, otherShop)) << "a shop is no buyer";
    EXPECT_FALSE(Inventory::SellItem(ring, shop, otherShop)) << "a shop is no seller";
    EXPECT_FALSE(Inventory::SellItem(boots, Bag(), shop)) << "worn items are not in the bag";
    EXPECT_FALSE(Inventory::BuyItem(boots, shop, Bag())) << "the shop does not hold it";
    EXPECT_FALSE(Inventory::BuyItem(nullptr, shop, Bag()));
    EXPECT_FALSE(Inventory::SellItem(ring, Bag(), nullptr));
    // Checked once after the whole row of refusals, so a single call that moved gold or an item
    // would show up here or in the lines below.
    EXPECT_EQ(Human()->Gold(), 299);
    EXPECT_EQ(shop->Items.size(), 1u);
    EXPECT_TRUE(Bag()->Items.empty());
    EXPECT_EQ(Bag()->Boots.Get(), boots);
}

TEST_F(HeroWithBag, DraggingMovesBetweenBagsWithoutLimit) {
    Load(Shop("castle", {}));
    Inventory* castle = world->Find("castle", true)->GetComponent<Inventory>();
    // Brings the castle to the limit that picking up obeys, so that the drag below has to go past
    // it.
    for (int i = 0; i < Inventory::MAX_INVENTORY_COUNT; ++i) Give("items/Pennant", castle);
    ItemInventory* ring = Give("items/Ring");
    EXPECT_TRUE(Inventory::DragItem(ring, Bag(), castle));
    EXPECT_EQ(castle->Items.size(), 81u);
    EXPECT_TRUE(Bag()->Items.empty());
    EXPECT_EQ(ring->Object().Parent(), &castle->Object());
    EXPECT_FALSE(Inventory::DragItem(ring, Bag(), castle)) << "no longer in the source";
    // Source and target are the same. The count below must still be 81, so the ring was neither
    // lost nor entered twice.
    EXPECT_FALSE(Inventory::DragItem(ring, castle, castle));
    EXPECT_EQ(castle->Items.size(), 81u);
}

// Potion, unit hit points and maximum before, hit points after, and why it was refused (None:
// it worked).
struct PotionCase {
    std::string Potion;
    int Hp;
    int MaxHp;
    int HpAfter;
    Inventory::PotionRefusals Refusal;
};

TEST_F(HeroWithBag, PotionsHealTheWoundedAndRaiseTheDeadAndSayWhyNot) {
    using R = Inventory::PotionRefusals;
    // Heal adds 50 but stops at the maximum: 40 becomes 90, and 100 becomes 120 instead of 150.
    // Hit points above the maximum are not lowered, so 130 stays 130. Zero or less counts as
    // fallen: Heal is refused, while Resurrect sets the unit to 1, from -5 as well as from 0.
    const PotionCase cases[] = {{"items/Heal", 40, 120, 90, R::None},
                                {"items/Heal", 100, 120, 120, R::None},
                                {"items/Heal", 119, 120, 120, R::None},
                                {"items/Heal", 120, 120, 120, R::FullHitPoints},
                                {"items/Heal", 130, 120, 130, R::FullHitPoints},
                                {"items/Heal", 0, 120, 0, R::UniteFallen},
                                {"items/Resurrect", 0, 120, 1, R::None},
                                {"items/Resurrect", -5, 120, 1, R::None},
                                {"items/Resurrect", 60, 120, 60, R::UniteAlive},
                                {"items/Ring", 40, 120, 40, R::NotAPotion}};
    Load();
    UniteProperties* unit = world->Find("hero-leader", true)->GetComponent<UniteProperties>();
    for (const PotionCase& c : cases) {
        SCOPED_TRACE(c.Potion + " on " + std::to_string(c.Hp) + "/" + std::to_string(c.MaxHp));
        unit->MaxHp = c.MaxHp;
        // Both values are set anew because the cases share one unit, and the last potion may have
        // changed it.
        unit->Hp = c.Hp;
        ItemInventory* potion = Give(c.Potion);
        EXPECT_EQ(Bag()->UsePotion(potion, unit), c.Refusal);
        EXPECT_EQ(unit->Hp, c.HpAfter);
        // The key is empty exactly when the potion worked, so each refusal in the table has a text
        // to show.
        EXPECT_EQ(std::string(Inventory::TextKey(c.Refusal)).empty(), c.Refusal == R::None);
    }
}

TEST_F(HeroWithBag, AOneDayPotionWorksOnAUnitAtFullHitPoints) {
    Load();
    UniteProperties* unit = world->Find("hero-leader", true)->GetComponent<UniteProperties>();
    // Full hit points make Heal refuse in the table above. They must not stop a potion whose
    // effect is something other than healing.
    unit->Hp = unit->MaxHp;
    EXPECT_EQ(Bag()->UsePotion(Give("items/Strength"), unit), Inventory::PotionRefusals::None);
}

TEST_F(HeroWithBag, AOneDayPotionPutsItsEffectIntoTheUnit) {
    Load();
    UniteProperties* unit = world->Find("hero-leader", true)->GetComponent<UniteProperties>();
    ItemInventory* potion = Give("items/Strength");
    // Fetched before the potion is used, because afterwards the potion no longer lists it.
    BonusEffect* effect = potion->ActiveBonusEffects().at(0);
    EXPECT_EQ(Bag()->UsePotion(potion, unit), Inventory::PotionRefusals::None);
    // The effect object itself moves over to the unit. The last line of the test checks that it is
    // still the same object after the bonuses were recomputed.
    EXPECT_EQ(effect->Object().Parent(), &unit->Object());
    EXPECT_TRUE(potion->ActiveBonusEffects().empty());
    world.Advance(0.2);  // the unit's bonuses are recomputed meanwhile
    EXPECT_EQ(unit->Object().GetComponentInChildren<BonusEffect>(), effect);
}

TEST_F(HeroWithBag, EffectFiltersSeparateCarriedEffectsFromItemEffects) {
    Load(R"(<Object name="skills"><Object name="skill"><BonusEffect BonusEffectTargetType="ForAllUnites"/></Object>
              <Object name="personal"><BonusEffect BonusEffectTargetType="OnlyForHero"/></Object></Object>)");
    // Placed below the hero's object, the two skill effects count as carried by the squad.
    world->Find("skills", true)->SetParent(&Bag()->Object());
    Give("items/Heal");
    std::vector<BonusEffect*> carried = Bag()->GetSquadBonusEffects();
    ASSERT_EQ(carried.size(), 2u) << "the potion's effect is inside an item";
    EXPECT_EQ(Inventory::GetAllUnitesBonusEffects(carried).size(), 1u);
    // The hero is a unit too, so he gets the effect meant for all units besides his personal one,
    // while the filter above leaves the personal one out.
    EXPECT_EQ(Inventory::GetHeroBonusEffects(carried).size(), 2u);
}
