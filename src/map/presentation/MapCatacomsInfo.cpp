/*
 * Keeps a floating label on the targeted catacombs. SetTarget stores the target and decides at
 * once whether the label shows, and LateTick then moves it along with the target.
 */
#include "map/presentation/MapCatacomsInfo.h"

#include "map/MapCatacombs.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "units/UniteSquad.h"

MapCatacomsInfo* MapCatacomsInfo::Current() {
    World* world = World::Current();
    return world ? world->FindFirst<MapCatacomsInfo>(true) : nullptr;
}

void MapCatacomsInfo::SetTarget(MapCatacombs* target) {
    _target = target;
    if (!TryActivate()) Dectivate();
}

// Refuses a missing target, one whose Squad is set and one still guarded. A refusal leaves the
// label's visibility alone, which is why SetTarget hides it itself.
bool MapCatacomsInfo::TryActivate() {
    MapCatacombs* target = _target.Get();
    if (!target || !target->Squad || target->IsGuarded()) return false;
    SetShown(true);
    return true;
}

void MapCatacomsInfo::Dectivate() { SetShown(false); }

void MapCatacomsInfo::LateTick(float /*dt*/) {
    if (MapCatacombs* target = _target.Get()) PlaceAbove(target->Object(), LABEL_HEIGHT);
}

void MapCatacomsInfo::DescribeFields(FieldTable<MapCatacomsInfo>& table) {
    table.Action("Dectivate", &MapCatacomsInfo::Dectivate);
}
