#include "units/CareerUniteStage.h"

void CareerUniteStage::DescribeFields(FieldTable<CareerUniteStage>& table) {
    table.Field("Level", &CareerUniteStage::Level)
        .Field("MoneyCostToLearnUniteProfession", &CareerUniteStage::MoneyCostToLearnUniteProfession)
        .Field("UnitePrefabPath", &CareerUniteStage::UnitePrefabPath)
        .Field("Enabled", &CareerUniteStage::Enabled)
        .Field("Selected", &CareerUniteStage::Selected);
}
