#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"

#include <string>

// A small record that raises one value of a unit, of a hero's squad or of a hero's map movement.
// It lives as a scene object: inside an item (given while the item is worn), inside a map hero
// (learned skills) or inside a unit (a potion's one-day effect).
class BonusEffect : public Component {
public:
    static constexpr const char* TYPE_NAME = "BonusEffect";
    enum class BonusEffectTypes {
        Attack = 0,
        Defence = 1,
        Speed = 2,
        Evasiveness = 3,
        Accuracy = 4,
        Initiative = 5,
        Heal = 6,
        Experience = 7,
        Commander = 8,
        Resurrection = 9
    };
    // None: acts once when a potion is used; AllTime: permanent; OneDay: until the next day change.
    enum class BonusEffectTimeTypes { None = 0, AllTime = 1, OneDay = 2 };
    enum class BonusEffectTargetTypes { OnlyForHero = 0, ForAllUnites = 1, ForOneUnite = 2 };

    Guid Id;  // new when the effect starts
    std::string PrefabPath;
    std::string Name;  // text key
    BonusEffectTypes BonusEffectType = BonusEffectTypes::Attack;
    BonusEffectTimeTypes BonusEffectTimeType = BonusEffectTimeTypes::None;
    BonusEffectTargetTypes BonusEffectTargetType = BonusEffectTargetTypes::OnlyForHero;
    int EffectValue = 0;
    std::string Description;  // text key
    int Priority = 100;       // computer players learn the skill of highest priority first

    void Awake() override;
    static void DescribeFields(FieldTable<BonusEffect>& table);
};
