#include "units/CareerUniteStage.h"

#include "units/UniteProperties.h"

void CareerUniteStage::DescribeFields(FieldTable<CareerUniteStage>& table) {
    table.Field("Level", &CareerUniteStage::Level, {1, UniteProperties::LEVEL_LIMIT})
        .Field("MoneyCostToLearnUniteProfession", &CareerUniteStage::MoneyCostToLearnUniteProfession,
               field_ranges::NON_NEGATIVE_INT)
        .Field("UnitePrefabPath", &CareerUniteStage::UnitePrefabPath)
        .Field("Enabled", &CareerUniteStage::Enabled)
        .Field("Selected", &CareerUniteStage::Selected);
}
