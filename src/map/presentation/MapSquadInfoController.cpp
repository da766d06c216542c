/*
 * Names the targeted neutral squad on a floating label and leads from there to the squad preview.
 * Choosing a target and showing the label are separate steps: SetTarget fills in the name, and
 * Activate makes the label visible.
 */
#include "map/presentation/MapSquadInfoController.h"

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

void MapSquadInfoController::SetTarget(MapUnite* target) {
    _target = target;
    if (!target) {
        Dectivate();
        return;
    }
    // The label's visibility does not change here, so a label already showing simply moves on to
    // the new squad.
    if (Text* name = NameText.Get()) name->Value = MainController::LocalString(target->Name);
}

void MapSquadInfoController::Activate() {
    MapUnite* target = _target.Get();
    // An inactive or missing target leaves the label as it was; it is not hidden here.
    if (target && target->Object().ActiveInHierarchy()) SetShown(true);
}

void MapSquadInfoController::Dectivate() { SetShown(false); }

void MapSquadInfoController::GetInfo() {
    MapUnite* target = _target.Get();
    MapHeroPanelController* panel = MapHeroPanelController::Current();
    if (target && panel) {
        UniteSquad* squad = target->CurrentUniteSquad();
        // A panel already holding this squad is shown again without a new Init.
        if (panel->Squad() != squad) panel->Init(squad);
        panel->Show();
    }
    Dectivate();
}

void MapSquadInfoController::LateTick(float /*dt*/) {
    MapUnite* target = _target.Get();
    // While the target is inactive the label keeps its last position.
    if (target && target->Object().ActiveInHierarchy()) PlaceAbove(target->Object(), LABEL_HEIGHT);
}

void MapSquadInfoController::DescribeFields(FieldTable<MapSquadInfoController>& table) {
    table.Field("NameText", &MapSquadInfoController::NameText).Action("GetInfo", &MapSquadInfoController::GetInfo);
}
