/*
 * Binds the content key PrefabPath to the member that stores it.
 */
#include "units/HireHeroSquadInfo.h"

void HireHeroSquadInfo::DescribeFields(FieldTable<HireHeroSquadInfo>& table) {
    table.Field("PrefabPath", &HireHeroSquadInfo::PrefabPath);
}
