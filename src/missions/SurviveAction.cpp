/*
 * Counts passes inside the day test, which the controller runs before asking whether the action is
 * done.
 */
#include "missions/SurviveAction.h"

#include "map/Item.h"

#include "map/MapCastle.h"

#include "missions/TriggerForAction.h"

#include "units/UniteSquad.h"

bool SurviveAction::IsTriggerByDay() {
    ++_daysCounter;
    return false;
}

void SurviveAction::DescribeFields(FieldTable<SurviveAction>& table) { BaseAction::DescribeFields(table); }
