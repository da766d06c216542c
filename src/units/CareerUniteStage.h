#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <string>

// One profession of a race's career tree. A tree is authored as nested scene objects: a stage's
// follow-up professions lie inside its object. The roots (Level 1) are the units a castle of
// the race hires.
class CareerUniteStage : public Component {
public:
    static constexpr const char* TYPE_NAME = "CareerUniteStage";

    int Level = 1;                              // depth in the tree; roots 1
    int MoneyCostToLearnUniteProfession = 300;  // gold
    std::string UnitePrefabPath;                // the profession's unit template; the stage's key within its race
    bool Enabled = true;                        // still open to choose; false once a competing profession was chosen
    bool Selected = false;                      // learned by the player

    static void DescribeFields(FieldTable<CareerUniteStage>& table);
};
