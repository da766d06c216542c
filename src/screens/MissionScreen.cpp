#include "screens/MissionScreen.h"

#include "missions/BaseAction.h"
#include "missions/MissionController.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "screens/BaseOkPanelController.h"
#include "screens/MissionInfoPanel.h"

MissionScreen* MissionScreen::Attach(World& world) {
    MissionScreen* screen = world.FindFirst<MissionScreen>(true);
    if (!screen) return nullptr;
    MissionController* mission = MissionController::Current();
    if (!mission) mission = world.FindFirst<MissionController>(true);
    screen->Bind(mission);
    return screen;
}

void MissionScreen::Bind(MissionController* mission) {
    MissionController* before = _mission.Get();
    if (before && before != mission && before->Presenter() == this) before->SetPresenter(nullptr);
    _mission = mission;
    if (mission) mission->SetPresenter(this);
    if (SceneObject* button = TaskButton.Get()) button->SetActive(mission != nullptr);
}

BaseAction* MissionScreen::ActionToShow() const {
    MissionController* mission = _mission.Get();
    return mission && !mission->IsWon() ? mission->GetCurrentSequentialAction() : nullptr;
}

void MissionScreen::TaskChanged(const std::string& key) {
    _shownAction = ActionToShow();
    if (::MissionInfoPanel* panel = MissionInfoPanel.Get()) panel->Activate(key);
}

void MissionScreen::Tick(float /*dt*/) {
    BaseAction* action = ActionToShow();
    if (action == _shownAction.Get()) return;
    _shownAction = action;
    ::MissionInfoPanel* panel = MissionInfoPanel.Get();
    if (action && panel) panel->Activate(action->TaskMessage);
}

void MissionScreen::MissionWon(const std::string& key) {
    if (BaseOkPanelController* panel = ResultPanel.Get()) panel->Init(key, true, true);
}

void MissionScreen::MissionFailed(const std::string& key) {
    if (BaseOkPanelController* panel = ResultPanel.Get()) panel->Init(key, true, false);
}

// The mission keeps a plain pointer to its presenter: let go of it however the screen goes.
MissionScreen::~MissionScreen() { OnDestroy(); }

void MissionScreen::OnDestroy() {
    if (MissionController* mission = _mission.Get())
        if (mission->Presenter() == this) mission->SetPresenter(nullptr);
    _mission.Reset();
}

void MissionScreen::DescribeFields(FieldTable<MissionScreen>& table) {
    table.Field("MissionInfoPanel", &MissionScreen::MissionInfoPanel)
        .Field("ResultPanel", &MissionScreen::ResultPanel)
        .Field("TaskButton", &MissionScreen::TaskButton);
}
