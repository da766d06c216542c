#pragma once

#include "items/ItemInventory.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"
#include "platform/Ref.h"

#include <vector>

class BonusEffect;
class UniteProperties;
class UniteSquad;

// The items of a map hero, castle, shop or map item (chest, find): a component on the owner's
// object, its items scene objects inside that object. A hero carries a bag (Items) and wears up to
// four items in its slots. An item is in at most one of Items and EquipedItems; every worn item is
// held by exactly one slot of its own type; potions are never worn.
class Inventory : public Component {
public:
    static constexpr const char* TYPE_NAME = "Inventory";
    static constexpr int MAX_INVENTORY_COUNT = 80;           // bag size for pick-ups from the map
    static constexpr float PICK_UP_DISTANCE = 3.0f;          // world units from the map item
    static constexpr double INIT_BONUS_EFFECTS_DELAY = 0.1;  // seconds from a one-day potion to its effect
    static constexpr const char* GET_THING_SOUND = "Sounds/GetThing";
    enum class Slots { Flag, Artifact1, Artifact2, Boots };
    // Why a potion is not used on a unit; None when it works.
    enum class PotionRefusals {
        None,
        NotAPotion,     // the item is no potion, or item or unit is missing
        UniteFallen,    // a healing potion on a dead unit
        UniteAlive,     // a resurrection potion on a living unit
        FullHitPoints,  // a potion that only heals, on a unit at full hit points
    };
    // Why an item dropped on an equipment cell is not worn; None when it is.
    enum class EquipRefusals {
        None,
        NotCarried,        // the item is neither in the bag nor worn
        PotionNotWorn,     // potions are used on units, never worn
        ArtifactCellOnly,  // an artefact dropped on the flag or the boots cell
    };
    // A potion's use: true when it worked, else the refusal.
    struct PotionUse {
        PotionRefusals Refusal = PotionRefusals::None;
        explicit operator bool() const { return Refusal == PotionRefusals::None; }
        bool operator==(PotionRefusals refusal) const { return Refusal == refusal; }
    };
    // The language keys of the texts that tell the player why; empty for None.
    static const char* TextKey(PotionRefusals refusal);
    static const char* TextKey(EquipRefusals refusal);

    Guid Id;                                       // new when the inventory starts
    std::vector<Ref<ItemInventory>> Items;         // the bag: carried and not worn
    std::vector<Ref<ItemInventory>> EquipedItems;  // worn, in the order they were put on
    Ref<ItemInventory> Flag;
    Ref<ItemInventory> Artifact1;
    Ref<ItemInventory> Artifact2;
    Ref<ItemInventory> Boots;

    // The first squad inside the owner; when the bag and the worn list are both empty, the bag
    // becomes the active items inside the owner in scene order (the ones a slot holds are worn).
    void Init();

    // This (a hero's) inventory takes what lies at the map item (a pile on the map, its Inventory
    // on the same object) when the hero is within PICK_UP_DISTANCE: as much as fits below
    // MAX_INVENTORY_COUNT, in the pile's order. The find is shown to the human player (through the
    // world's FoundItemsPresenter) only when everything fits. An emptied map item leaves the map.
    bool TryGetItem(Component* item);

    // Puts on an item of the bag in the slot of its type: flags and boots replace the worn one;
    // an artefact takes the first free artefact slot, else replaces Artifact1. The replaced item
    // goes back to the bag. False for potions and for items not in the bag.
    bool EquipItem(ItemInventory* itemInventory);
    // Puts an item of the bag into the given slot, taking off what the slot held. False for an item
    // not in the bag or whose type the slot does not take.
    bool EquipItem(ItemInventory* itemInventory, Slots slot);
    // The slot holds the item, which leaves the bag for the worn list. Nothing without an item.
    void AddItemToEquiped(ItemInventory* itemInventory, Slots slot);
    // Takes off a worn item back into the bag (the bag's limit does not apply); nothing for an
    // item that is not worn.
    void RemoveItemFromEquiped(ItemInventory* itemInventory);

    // Uses a potion on one unit: checks first, and a refused potion changes nothing (the caller
    // consumes it only when it worked). Healing works on a living unit that has lost hit points,
    // resurrection on a dead one; one-day effects move into the unit until the next day change. A
    // potion that would only heal a unit at full hit points is refused and kept.
    PotionUse UsePotion(ItemInventory* itemInventory, UniteProperties* unite);
    static PotionRefusals CheckPotion(const ItemInventory* itemInventory, const UniteProperties* unite);

    // An item of this inventory dropped on the equipment cell of `cell`: flags and boots go to
    // their own slot whichever cell they were dropped on; an artefact goes to the artefact cell it
    // was dropped on (leaving the other artefact cell when it came from there). Refused, with
    // nothing changed, for a potion, for an artefact on the flag or boots cell and for an item this
    // inventory does not hold.
    EquipRefusals EquipOnCell(ItemInventory* itemInventory, Slots cell);

    // Moves an item of the source's bag into the destination's bag and under its owner; no limit.
    // False (nothing moves) when something is missing, the inventories are the same or the item is
    // not in the source's bag.
    static bool DragItem(ItemInventory* item, Inventory* source, Inventory* destination);
    // From a shop (source) to a map hero's inventory (destination), for MoneyCost gold of the
    // hero's player. False without enough gold, without a hero or player, or when nothing can move.
    static bool BuyItem(ItemInventory* item, Inventory* source, Inventory* destination);
    // From a map hero's inventory (source) to a shop (destination); the player receives
    // MoneyCost / 2 gold.
    static bool SellItem(ItemInventory* item, Inventory* source, Inventory* destination);

    static std::vector<BonusEffect*> GetHeroBonusEffects(const std::vector<BonusEffect*>& effects);
    // Those with target ForAllUnites.
    static std::vector<BonusEffect*> GetAllUnitesBonusEffects(const std::vector<BonusEffect*>& effects);
    // The active effects inside the owner that are not inside an item (skills, authored effects).
    std::vector<BonusEffect*> GetSquadBonusEffects() const;

    Ref<ItemInventory>& SlotRef(Slots slot);
    bool IsInBag(const ItemInventory* item) const;
    bool IsEquiped(const ItemInventory* item) const;
    UniteSquad* CurrentUniteSquad() const { return _uniteSquad.Get(); }

    void Awake() override;
    static void DescribeFields(FieldTable<Inventory>& table);

private:
    // Both inventories are given and differ, and the item is in the source's bag.
    static bool CanMove(const ItemInventory* item, const Inventory* source, const Inventory* destination);
    static bool SlotTakes(Slots slot, ItemInventory::ItemTypes type);
    void InitSquadBonusEffects();

    Ref<UniteSquad> _uniteSquad;
};
