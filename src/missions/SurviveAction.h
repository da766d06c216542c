#pragma once

#include "missions/BaseAction.h"

// Hold out: done once it has been asked Days times; it never fails by time.
class SurviveAction : public BaseAction {
public:
    static constexpr const char* TYPE_NAME = "SurviveAction";

    // Counts the pass and answers false.
    bool IsTriggerByDay() override;
    bool IsTriggerToNextSequentialAction() override { return _daysCounter >= Days; }

    static void DescribeFields(FieldTable<SurviveAction>& table);
};
