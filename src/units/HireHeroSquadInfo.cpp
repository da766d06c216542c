#include "units/HireHeroSquadInfo.h"

#include "platform/ComponentRegistry.h"

void HireHeroSquadInfo::DescribeFields(FieldTable<HireHeroSquadInfo>& table) {
    table.Field("PrefabPath", &HireHeroSquadInfo::PrefabPath);
}

BANNERET_COMPONENT(HireHeroSquadInfo);
