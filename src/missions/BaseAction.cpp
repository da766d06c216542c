/*
 * Holds what the mission objectives share: the link to the mission, the day count, the watch over
 * squads and the target marker, while each kind decides for itself when it is done.
 */
#include "missions/BaseAction.h"

#include "map/MapItem.h"
#include "missions/MissionController.h"
#include "platform/SceneObject.h"
#include "units/UniteSquad.h"

void BaseAction::Init(MissionController* owner) {
    _owner = owner;
    if (owner) owner->ShowTaskOnFirstDay();
}

bool BaseAction::IsTriggerByDay() {
    if (Days <= 0) return false;
    bool reached = _daysCounter == Days;
    // Every call counts as a pass. With Days = 2 the calls see 0, 1 and 2: the third returns true,
    // later ones false again.
    ++_daysCounter;
    return reached;
}

bool BaseAction::IsTriggerByAliveMapUnites() const {
    for (const Ref<UniteSquad>& squad : AliveMapUnites) {
        // A squad that was there and is gone left the map with its beaten hero.
        if (!squad) {
            if (squad.GetHandle().Generation != 0) return true;
            continue;
        }
        if (!squad->IsAlive(true)) return true;
    }
    return false;
}

void BaseAction::ExecuteSomething(SceneObject* /*something*/) {}

void BaseAction::MarkTarget(MapItem& target, bool marked) {
    if (SceneObject* effect = target.TargetEffect.Get()) effect->SetActive(marked);
    target.ForAction = marked;
}
