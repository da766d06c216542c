#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <map>
#include <string>

class UniteProperties;
class World;

// Unit records read from unit templates, for screens that show a unit nobody owns yet (a career
// node's profession, the next profession of a promotion preview). Each template is built once per
// scene into a hidden holder object, where no rule of the game sees it.
class UniteTemplateRecords : public Component {
public:
    static constexpr const char* TYPE_NAME = "UniteTemplateRecords";

    // The unit record of the template at the resource path; none when it cannot be built or holds no
    // unit (reported once per path).
    static UniteProperties* Record(World& world, const std::string& unitePrefabPath);

    static void DescribeFields(FieldTable<UniteTemplateRecords>& table);

private:
    std::map<std::string, Ref<UniteProperties>> _records;
    std::map<std::string, bool> _failed;
};
