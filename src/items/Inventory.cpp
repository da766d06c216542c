#include "items/Inventory.h"

#include "items/BonusEffect.h"
#include "items/FoundItemsPresenter.h"
#include "platform/AudioSource.h"
#include "platform/Saturating.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "units/SquadHero.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>

namespace {
// A null item counts as absent before the search, so an empty reference in the list cannot match
// it.
bool Contains(const std::vector<Ref<ItemInventory>>& list, const ItemInventory* item) {
    return item &&
           std::any_of(list.begin(), list.end(), [item](const Ref<ItemInventory>& entry) { return entry == item; });
}

// Removes the first match and leaves the list alone when there is none, so callers need not check
// membership first.
void Erase(std::vector<Ref<ItemInventory>>& list, const ItemInventory* item) {
    auto found =
        std::find_if(list.begin(), list.end(), [item](const Ref<ItemInventory>& entry) { return entry == item; });
    if (found != list.end()) list.erase(found);
}

// The map hero that owns the inventory, or none.
SquadHero* HeroOf(const Inventory* inventory) {
    return inventory ? inventory->Object().GetComponentInParent<SquadHero>() : nullptr;
}
}  // namespace

void Inventory::Awake() {
    Id = Guid::NewGuid();
    Init();
}

void Inventory::Init() {
    // Found before the early return below, so an inventory with authored lists gets its squad too.
    _uniteSquad = UniteSquad::GetCurrentUniteSquad(&Object());
    // One filled list is enough to skip the scan, which keeps authored contents from being added a
    // second time.
    if (!Items.empty() || !EquipedItems.empty()) return;
    for (ItemInventory* item : Object().GetComponentsInChildren<ItemInventory>(false)) {
        // With Flag set to A and active items A, B and C inside the owner, the worn list becomes A
        // and the bag B, C.
        bool worn = Flag == item || Artifact1 == item || Artifact2 == item || Boots == item;
        (worn ? EquipedItems : Items).emplace_back(item);
    }
}

// True means the map item was within reach, even if the bag was full and nothing moved.
bool Inventory::TryGetItem(Component* item) {
    if (!item) return false;
    float distance = glm::distance(GetTransform().Position(), item->GetTransform().Position());
    if (distance > PICK_UP_DISTANCE) return false;
    Inventory* pile = item->GetComponent<Inventory>();
    UniteSquad* squad = _uniteSquad.Get();
    bool mine = squad && squad->IsMine();
    // The mission's artefact objectives hear of the find here once missions exist.
    std::vector<Ref<ItemInventory>> found = pile ? pile->Items : std::vector<Ref<ItemInventory>>{};
    // Empty references go first, so the count below covers real items and the first `taken`
    // entries are exactly those moved.
    std::erase_if(found, [](const Ref<ItemInventory>& entry) { return !entry; });
    // Tested before the transfer, while Items still has its old size. With 78 items in the bag a
    // find of 2 is shown; a find of 3 is not, though 2 of them are still taken.
    if (mine && !found.empty() && found.size() + Items.size() <= static_cast<std::size_t>(MAX_INVENTORY_COUNT)) {
        if (FoundItemsPresenter* panels = GetWorld().FindFirst<FoundItemsPresenter>(true)) panels->ShowFound(found);
    }
    std::size_t taken = 0;
    // Walks the copy, so the pile's own list stays untouched until the transfer is over.
    for (const Ref<ItemInventory>& entry : found) {
        if (Items.size() >= static_cast<std::size_t>(MAX_INVENTORY_COUNT)) break;
        AudioDevice::PlayOnce(GET_THING_SOUND);
        Items.push_back(entry);
        entry->Object().SetParent(&Object());
        ++taken;
    }
    if (pile) {
        for (std::size_t i = 0; i < taken; ++i) Erase(pile->Items, found[i].Get());
        std::erase_if(pile->Items, [](const Ref<ItemInventory>& entry) { return !entry; });
    }
    // A map item without an Inventory is switched off as well; a pile with leftovers stays on the
    // map for another visit.
    if (!pile || pile->Items.empty()) item->Object().SetActive(false);
    return true;
}

bool Inventory::SlotTakes(Slots slot, ItemInventory::ItemTypes type) {
    switch (slot) {
        case Slots::Flag: return type == ItemInventory::ItemTypes::Flag;
        case Slots::Artifact1:
        case Slots::Artifact2: return type == ItemInventory::ItemTypes::Artifact;
        case Slots::Boots: return type == ItemInventory::ItemTypes::Boots;
    }
    return false;
}

// Returns the slot itself, not a copy, so callers can assign or reset it. Boots is returned after
// the switch so that every path yields a reference.
Ref<ItemInventory>& Inventory::SlotRef(Slots slot) {
    switch (slot) {
        case Slots::Flag: return Flag;
        case Slots::Artifact1: return Artifact1;
        case Slots::Artifact2: return Artifact2;
        case Slots::Boots: break;
    }
    return Boots;
}

bool Inventory::IsInBag(const ItemInventory* item) const { return Contains(Items, item); }
bool Inventory::IsEquiped(const ItemInventory* item) const { return Contains(EquipedItems, item); }

bool Inventory::EquipItem(ItemInventory* itemInventory) {
    if (!itemInventory) return false;
    switch (itemInventory->ItemType) {
        case ItemInventory::ItemTypes::Potion: return false;
        case ItemInventory::ItemTypes::Flag: return EquipItem(itemInventory, Slots::Flag);
        case ItemInventory::ItemTypes::Boots: return EquipItem(itemInventory, Slots::Boots);
        case ItemInventory::ItemTypes::Artifact:
            if (!Artifact1) return EquipItem(itemInventory, Slots::Artifact1);
            if (!Artifact2) return EquipItem(itemInventory, Slots::Artifact2);
            return EquipItem(itemInventory, Slots::Artifact1);
    }
    return false;
}

bool Inventory::EquipItem(ItemInventory* itemInventory, Slots slot) {
    // IsInBag is false for null, so ItemType is read from a real item.
    if (!IsInBag(itemInventory) || !SlotTakes(slot, itemInventory->ItemType)) return false;
    // The old item must come off before the slot is overwritten: RemoveItemFromEquiped clears the
    // slot by finding the item in it. An empty slot passes null, which IsEquiped turns away.
    RemoveItemFromEquiped(SlotRef(slot).Get());
    AddItemToEquiped(itemInventory, slot);
    return true;
}

// Checks neither the item's type nor what the slot held; EquipItem does both before calling.
void Inventory::AddItemToEquiped(ItemInventory* itemInventory, Slots slot) {
    if (!itemInventory) return;
    SlotRef(slot) = itemInventory;
    EquipedItems.emplace_back(itemInventory);
    Erase(Items, itemInventory);
    // Comes last, so the squad is re-indexed with the slot and both lists already in their new
    // state.
    InitSquadBonusEffects();
}

void Inventory::RemoveItemFromEquiped(ItemInventory* itemInventory) {
    if (!IsEquiped(itemInventory)) return;
    Erase(EquipedItems, itemInventory);
    Items.emplace_back(itemInventory);
    // The search can stop at the first hit because a worn item is held by one slot.
    for (Slots slot : {Slots::Boots, Slots::Flag, Slots::Artifact1, Slots::Artifact2}) {
        if (SlotRef(slot) == itemInventory) {
            SlotRef(slot).Reset();
            break;
        }
    }
    InitSquadBonusEffects();
}

void Inventory::InitSquadBonusEffects() {
    if (UniteSquad* squad = _uniteSquad.Get()) squad->InitBonusEffects();
}

const char* Inventory::TextKey(PotionRefusals refusal) {
    switch (refusal) {
        case PotionRefusals::None: return "";
        case PotionRefusals::NotAPotion: return "Only a potion can be used on a unit";
        case PotionRefusals::UniteFallen: return "This potion does not work on a fallen unit";
        case PotionRefusals::UniteAlive: return "This potion only raises a fallen unit";
        case PotionRefusals::FullHitPoints: return "That unit has full hit points: the potion is kept";
    }
    return "";
}

const char* Inventory::TextKey(EquipRefusals refusal) {
    switch (refusal) {
        case EquipRefusals::None: return "";
        case EquipRefusals::NotCarried: return "This item is not carried by the hero";
        case EquipRefusals::PotionNotWorn: return "A potion is not worn: drop it on a unit of the squad";
        case EquipRefusals::ArtifactCellOnly: return "An artefact goes in one of the two artefact cells";
    }
    return "";
}

Inventory::PotionRefusals Inventory::CheckPotion(const ItemInventory* itemInventory, const UniteProperties* unite) {
    if (!itemInventory || !unite || itemInventory->ItemType != ItemInventory::ItemTypes::Potion)
        return PotionRefusals::NotAPotion;
    using TimeTypes = BonusEffect::BonusEffectTimeTypes;
    using Types = BonusEffect::BonusEffectTypes;
    bool heals = false;
    bool raises = false;
    bool lasts = false;  // a one-day effect always does something
    for (const BonusEffect* effect : itemInventory->ActiveBonusEffects()) {
        if (effect->BonusEffectTimeType == TimeTypes::OneDay) lasts = true;
        if (effect->BonusEffectTimeType != TimeTypes::None) continue;
        if (effect->BonusEffectType == Types::Heal) heals = true;
        if (effect->BonusEffectType == Types::Resurrection) raises = true;
    }
    const bool dead = unite->Hp <= 0;
    if (heals && dead) return PotionRefusals::UniteFallen;
    if (raises && !dead) return PotionRefusals::UniteAlive;
    if (heals && !raises && !lasts && unite->Hp >= unite->MaxHp) return PotionRefusals::FullHitPoints;
    return PotionRefusals::None;
}

Inventory::PotionUse Inventory::UsePotion(ItemInventory* itemInventory, UniteProperties* unite) {
    const PotionRefusals refusal = CheckPotion(itemInventory, unite);
    if (refusal != PotionRefusals::None) return {refusal};
    using TimeTypes = BonusEffect::BonusEffectTimeTypes;
    using Types = BonusEffect::BonusEffectTypes;
    for (BonusEffect* effect : itemInventory->ActiveBonusEffects()) {
        if (effect->BonusEffectTimeType == TimeTypes::OneDay) {
            effect->Object().SetParent(&unite->Object());
            unite->WaitAndInitBonusEffects(false);
        } else if (effect->BonusEffectTimeType == TimeTypes::None) {
            if (effect->BonusEffectType == Types::Heal && unite->Hp < unite->MaxHp)
                unite->Hp = std::min(unite->MaxHp, saturating::Add(unite->Hp, effect->EffectValue));
            else if (effect->BonusEffectType == Types::Resurrection)
                unite->Hp = 1;
        }
    }
    return {};
}

Inventory::EquipRefusals Inventory::EquipOnCell(ItemInventory* itemInventory, Slots cell) {
    using Types = ItemInventory::ItemTypes;
    if (!itemInventory || (!IsInBag(itemInventory) && !IsEquiped(itemInventory))) return EquipRefusals::NotCarried;
    if (itemInventory->ItemType == Types::Potion) return EquipRefusals::PotionNotWorn;
    if (itemInventory->ItemType == Types::Flag || itemInventory->ItemType == Types::Boots) {
        if (!IsEquiped(itemInventory)) EquipItem(itemInventory);
        return EquipRefusals::None;
    }
    if (cell != Slots::Artifact1 && cell != Slots::Artifact2) return EquipRefusals::ArtifactCellOnly;
    Slots other = cell == Slots::Artifact1 ? Slots::Artifact2 : Slots::Artifact1;
    if (SlotRef(other) == itemInventory) RemoveItemFromEquiped(itemInventory);
    if (SlotRef(cell) != itemInventory) EquipItem(itemInventory, cell);
    return EquipRefusals::None;
}

bool Inventory::CanMove(const ItemInventory* item, const Inventory* source, const Inventory* destination) {
    return item && source && destination && source != destination && source->IsInBag(item);
}

bool Inventory::DragItem(ItemInventory* item, Inventory* source, Inventory* destination) {
    if (!CanMove(item, source, destination)) return false;
    destination->Items.emplace_back(item);
    Erase(source->Items, item);
    // The object follows the list entry, because Init and the effect searches find things by their
    // place in the scene tree.
    item->Object().SetParent(&destination->Object());
    return true;
}

bool Inventory::BuyItem(ItemInventory* item, Inventory* source, Inventory* destination) {
    // Checked before any gold is touched, so the DragItem at the end cannot refuse a move that has
    // been paid for.
    if (!CanMove(item, source, destination)) return false;
    SquadHero* hero = HeroOf(destination);
    // No hero and no player both end as an empty value, which is different from a player with 0
    // gold, who can still take an item costing 0.
    std::optional<int> gold = hero ? hero->PlayerGold() : std::nullopt;
    if (!gold || *gold < item->MoneyCost) return false;
    hero->SetPlayerGold(saturating::Sub(*gold, item->MoneyCost));
    return DragItem(item, source, destination);
}

bool Inventory::SellItem(ItemInventory* item, Inventory* source, Inventory* destination) {
    if (!CanMove(item, source, destination)) return false;
    SquadHero* hero = HeroOf(source);
    std::optional<int> gold = hero ? hero->PlayerGold() : std::nullopt;
    if (!gold) return false;
    // Integer division rounds down: an item costing 25 brings 12 gold, one costing 200 brings 100.
    hero->SetPlayerGold(saturating::Add(*gold, item->MoneyCost / 2));
    return DragItem(item, source, destination);
}

// Passes the list through unfiltered: effects of every target type count for the hero.
std::vector<BonusEffect*> Inventory::GetHeroBonusEffects(const std::vector<BonusEffect*>& effects) { return effects; }

std::vector<BonusEffect*> Inventory::GetAllUnitesBonusEffects(const std::vector<BonusEffect*>& effects) {
    std::vector<BonusEffect*> forAll;
    for (BonusEffect* effect : effects) {
        if (effect && effect->BonusEffectTargetType == BonusEffect::BonusEffectTargetTypes::ForAllUnites)
            forAll.push_back(effect);
    }
    return forAll;
}

std::vector<BonusEffect*> Inventory::GetSquadBonusEffects() const {
    std::vector<BonusEffect*> carried;
    for (BonusEffect* effect : Object().GetComponentsInChildren<BonusEffect>(false)) {
        // Effects inside an item are left out here, even when the item is worn; what remains sits
        // in the owner outside its items.
        if (!effect->Object().GetComponentInParent<ItemInventory>()) carried.push_back(effect);
    }
    return carried;
}

void Inventory::DescribeFields(FieldTable<Inventory>& table) {
    // The slots and lists can be authored, and Init respects them. Id and the squad are set at run
    // time and have no entry.
    table.Field("Items", &Inventory::Items)
        .Field("EquipedItems", &Inventory::EquipedItems)
        .Field("Flag", &Inventory::Flag)
        .Field("Artifact1", &Inventory::Artifact1)
        .Field("Artifact2", &Inventory::Artifact2)
        .Field("Boots", &Inventory::Boots);
}
