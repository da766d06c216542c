#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"
#include "platform/Ref.h"

#include <string>
#include <vector>

class BonusEffect;

// One item: a scene object inside the object of the inventory that holds it, its bonus effects
// scene objects inside it.
class ItemInventory : public Component {
public:
    static constexpr const char* TYPE_NAME = "ItemInventory";
    static constexpr const char* DEFAULT_SPRITE = "Icons/Items/cup1";  // shown when Sprite is not set
    enum class ItemTypes { Potion = 0, Flag = 1, Artifact = 2, Boots = 3 };

    Guid Id;                 // new when the item starts
    std::string PrefabPath;  // resource path of the item's template
    std::string Name;        // text key
    std::string Sprite;      // resource path of the icon
    ItemTypes ItemType = ItemTypes::Potion;
    std::vector<Ref<BonusEffect>> BonusEffects;  // given while worn; the effects inside the item when left empty
    std::string Description;                     // text key
    int MoneyCost = 200;                         // shop price, gold
    bool CanBeSelled = true;

    // Sprite, or DEFAULT_SPRITE when it is not set.
    const std::string& IconSprite() const;
    // The active effect objects inside the item, in scene order.
    std::vector<BonusEffect*> ActiveBonusEffects() const;

    void Awake() override;
    static void DescribeFields(FieldTable<ItemInventory>& table);
};
