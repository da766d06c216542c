#pragma once

#include "missions/TriggeredAction.h"

// Fails the running mission; the trigger's queue stops here.
class ActivateFailMission : public TriggeredAction {
public:
    static constexpr const char* TYPE_NAME = "ActivateFailMission";

    void Activate() override;
    static void DescribeFields(FieldTable<ActivateFailMission>& table);
};
