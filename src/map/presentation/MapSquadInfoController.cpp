/*
 * Keeps the squad label tied to one map site and passes that site's squad to the hero panel when
 * the label is pressed. SetTarget stores the site and its name but does not show the label; that
 * takes a later Activate. Hiding through Dectivate keeps the target, so Activate can show the
 * label again.
 */
#include "map/presentation/MapSquadInfoController.h"

#include "map/MapCatacombs.h"
#include "map/MapUnite.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/MapHeroPanelController.h"
#include "turns/MainController.h"

MapSquadInfoController* MapSquadInfoController::Current() {
    World* world = World::Current();
    return world ? world->FindFirst<MapSquadInfoController>(true) : nullptr;
}

// A null site fails both casts and gives none, so callers need not check their target first.
UniteSquad* MapSquadInfoController::SquadOf(MapItem* site) {
    if (auto* squad = dynamic_cast<MapUnite*>(site)) return squad->CurrentUniteSquad();
    if (auto* catacombs = dynamic_cast<MapCatacombs*>(site); catacombs && catacombs->IsGuarded())
        return catacombs->Squad.Get();
    return nullptr;
}

void MapSquadInfoController::SetTarget(MapItem* target) {
    _target = target;
    if (!target) {
        Dectivate();
        return;
    }
    if (Text* name = NameText.Get()) name->Value = MainController::LocalString(target->Name);
}

void MapSquadInfoController::Activate() {
    MapItem* target = _target.Get();
    // Guards may have died since the target was set, so the squad is looked up again here.
    if (target && target->Object().ActiveInHierarchy() && SquadOf(target)) SetShown(true);
}

void MapSquadInfoController::Dectivate() { SetShown(false); }

void MapSquadInfoController::GetInfo() {
    MapItem* target = _target.Get();
    MapHeroPanelController* panel = MapHeroPanelController::Current();
    if (UniteSquad* squad = SquadOf(target); squad && panel) {
        // Init runs only when the panel holds another squad; otherwise it is just shown again.
        if (panel->Squad() != squad) panel->Init(squad);
        panel->Show();
    }
    Dectivate();
}

void MapSquadInfoController::LateTick(float /*dt*/) {
    MapItem* target = _target.Get();
    if (target && target->Object().ActiveInHierarchy()) PlaceAbove(target->Object(), LABEL_HEIGHT);
}

void MapSquadInfoController::DescribeFields(FieldTable<MapSquadInfoController>& table) {
    table.Field("NameText", &MapSquadInfoController::NameText).Action("GetInfo", &MapSquadInfoController::GetInfo);
}
