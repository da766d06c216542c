/*
 * Supplies an item's icon and its effects, and fills its effect list at start when content gave
 * none. The list is a record made once, while ActiveBonusEffects searches the scene again on each
 * call.
 */
#include "items/ItemInventory.h"

#include "items/BonusEffect.h"
#include "platform/SceneObject.h"

const std::string& ItemInventory::IconSprite() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string defaultSprite = DEFAULT_SPRITE;
    return Sprite.empty() ? defaultSprite : Sprite;
}

std::vector<BonusEffect*> ItemInventory::ActiveBonusEffects() const {
    return Object().GetComponentsInChildren<BonusEffect>(false);
}

void ItemInventory::Awake() {
    Id = Guid::NewGuid();
    if (BonusEffects.empty()) {
        // Inactive effects are included here, unlike in ActiveBonusEffects. An authored list is
        // kept as it is.
        for (BonusEffect* effect : Object().GetComponentsInChildren<BonusEffect>(true))
            BonusEffects.emplace_back(effect);
    }
}

void ItemInventory::DescribeFields(FieldTable<ItemInventory>& table) {
    // MoneyCost cannot be negative in content, so buying does not add gold.
    table.Field("PrefabPath", &ItemInventory::PrefabPath)
        .Field("Name", &ItemInventory::Name)
        .Field("Sprite", &ItemInventory::Sprite)
        .Enum("ItemType", &ItemInventory::ItemType,
              {{"Potion", ItemTypes::Potion},
               {"Flag", ItemTypes::Flag},
               {"Artifact", ItemTypes::Artifact},
               {"Boots", ItemTypes::Boots}})
        .Field("BonusEffects", &ItemInventory::BonusEffects)
        .Field("Description", &ItemInventory::Description)
        .Field("MoneyCost", &ItemInventory::MoneyCost, field_ranges::NON_NEGATIVE_INT)
        .Field("CanBeSelled", &ItemInventory::CanBeSelled);
}
