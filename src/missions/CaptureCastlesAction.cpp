/*
 * Marks the castles still to be taken when the objective starts, then tests ownership afresh on
 * each call, so a castle lost again reopens it.
 */
#include "missions/CaptureCastlesAction.h"

#include "map/Item.h"

#include "missions/TriggerForAction.h"

#include "units/UniteSquad.h"

#include "map/MapCastle.h"

void CaptureCastlesAction::Init(MissionController* owner) {
    BaseAction::Init(owner);
    for (const Ref<MapCastle>& castle : CastlesForCapture)
        if (castle) MarkTarget(*castle, !castle->IsMine());
}

bool CaptureCastlesAction::IsTriggerToNextSequentialAction() {
    for (const Ref<MapCastle>& castle : CastlesForCapture)
        if (castle && !castle->IsMine()) return false;  // a castle the content failed to name is passed over
    // Also reached with an empty list or one where no reference resolves: the objective then
    // counts as met at once.
    return true;
}

void CaptureCastlesAction::DescribeFields(FieldTable<CaptureCastlesAction>& table) {
    BaseAction::DescribeFields(table);
    table.Field("CastlesForCapture", &CaptureCastlesAction::CastlesForCapture);
}
