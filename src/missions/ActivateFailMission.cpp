/*
 * Fails the current mission as a trigger step. Next is not called, and without a running mission
 * only Begin takes effect.
 */
#include "missions/ActivateFailMission.h"

#include "missions/TriggerForAction.h"

#include "map/DrawPath.h"

#include "missions/MissionController.h"

void ActivateFailMission::Activate() {
    Begin();
    if (MissionController* mission = MissionController::Current()) mission->Fiasco();
}

void ActivateFailMission::DescribeFields(FieldTable<ActivateFailMission>& table) {
    TriggeredAction::DescribeFields(table);
}
