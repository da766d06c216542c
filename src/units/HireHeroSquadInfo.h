#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <string>

// A hero squad a castle of the race can hire.
class HireHeroSquadInfo : public Component {
public:
    static constexpr const char* TYPE_NAME = "HireHeroSquadInfo";

    std::string PrefabPath;  // resource path of a map hero template with its squad

    static void DescribeFields(FieldTable<HireHeroSquadInfo>& table);
};
