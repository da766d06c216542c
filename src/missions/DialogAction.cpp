#include "missions/DialogAction.h"

#include "map/Item.h"

#include "map/MapCastle.h"

#include "units/UniteSquad.h"

#include "missions/MissionController.h"
#include "missions/MissionPresenter.h"
#include "missions/TriggerForAction.h"

void DialogAction::Awake() { Id = Guid::NewGuid(); }

void DialogAction::Init(MissionController* owner) {
    // Started by a trigger while it is the mission's current action, it keeps the mission.
    if (owner || !_owner) BaseAction::Init(owner);
    _running = true;
    MissionController* mission = owner ? owner : MissionController::Current();
    if (MissionPresenter* presenter = mission ? mission->Presenter() : nullptr) {
        presenter->DialogRequested(*this);
        return;
    }
    Finish();
}

void DialogAction::Finish() {
    if (!_running) return;
    _running = false;
    if (MissionController* owner = _owner.Get();
        owner && owner->GetCurrentSequentialAction() == this && !owner->IsWon())
        owner->NextSequentialAction();
    if (::TriggerForAction* trigger = TriggerForAction.Get()) trigger->Next();
}

void DialogAction::DescribeFields(FieldTable<DialogAction>& table) {
    BaseAction::DescribeFields(table);
    table.Field("Messages", &DialogAction::Messages).Field("TriggerForAction", &DialogAction::TriggerForAction);
}
