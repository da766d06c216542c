/*
 * Gives a bonus effect its identity at start and ties its data fields to the names that content
 * uses for them. Enum values are matched by spelled name, so an enumerator without a pair in the
 * table has no name there.
 */
#include "items/BonusEffect.h"

// Id is absent from the field table below, so copies built from one template still get different
// ids.
void BonusEffect::Awake() { Id = Guid::NewGuid(); }

void BonusEffect::DescribeFields(FieldTable<BonusEffect>& table) {
    using Types = BonusEffectTypes;
    using TimeTypes = BonusEffectTimeTypes;
    using TargetTypes = BonusEffectTargetTypes;
    // The range on EffectValue reaches below zero, so a penalty such as -5 is accepted; Priority
    // takes the full int range.
    table.Field("PrefabPath", &BonusEffect::PrefabPath)
        .Field("Name", &BonusEffect::Name)
        .Enum("BonusEffectType", &BonusEffect::BonusEffectType,
              {{"Attack", Types::Attack},
               {"Defence", Types::Defence},
               {"Speed", Types::Speed},
               {"Evasiveness", Types::Evasiveness},
               {"Accuracy", Types::Accuracy},
               {"Initiative", Types::Initiative},
               {"Heal", Types::Heal},
               {"Experience", Types::Experience},
               {"Commander", Types::Commander},
               {"Resurrection", Types::Resurrection}})
        .Enum("BonusEffectTimeType", &BonusEffect::BonusEffectTimeType,
              {{"None", TimeTypes::None}, {"AllTime", TimeTypes::AllTime}, {"OneDay", TimeTypes::OneDay}})
        .Enum("BonusEffectTargetType", &BonusEffect::BonusEffectTargetType,
              {{"OnlyForHero", TargetTypes::OnlyForHero},
               {"ForAllUnites", TargetTypes::ForAllUnites},
               {"ForOneUnite", TargetTypes::ForOneUnite}})
        .Field("EffectValue", &BonusEffect::EffectValue, {-1e6, 1e6})
        .Field("Description", &BonusEffect::Description)
        .Field("Priority", &BonusEffect::Priority, field_ranges::ANY_INT);
}
