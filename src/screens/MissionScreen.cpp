/*
 * Decides when the mission's task and its outcome may appear, so that they don't lie over tips,
 * dialogs, battles or each other. The mission reports through TaskChanged, MissionWon and
 * MissionFailed, and whatever can't show at once is stored as a key with a waiting flag. Tick then
 * polls the other screens, hides a covered task, opens a waiting outcome and finally brings the
 * held task back. Attach must link the screen to a mission before any of this has something to
 * show.
 */
#include "screens/MissionScreen.h"

#include "battle/presentation/BattleCanvasController.h"
#include "localization/UiTextLocalization.h"
#include "missions/BaseAction.h"
#include "missions/DialogAction.h"
#include "missions/MissionController.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/BaseOkPanelController.h"
#include "screens/HelpfulTips.h"
#include "screens/MissionInfoPanel.h"

#include <algorithm>

MissionScreen* MissionScreen::Attach(World& world) {
    MissionScreen* screen = world.FindFirst<MissionScreen>(true);
    if (!screen) return nullptr;
    MissionController* mission = MissionController::Current();
    if (!mission) mission = world.FindFirst<MissionController>(true);
    // Bind also runs with no mission, since that is what hides the task button.
    screen->Bind(mission);
    return screen;
}

void MissionScreen::Bind(MissionController* mission) {
    MissionController* before = _mission.Get();
    // The old mission is released only if this screen is still its presenter; another one
    // installed since then stays.
    if (before && before != mission && before->Presenter() == this) before->SetPresenter(nullptr);
    _mission = mission;
    if (mission) mission->SetPresenter(this);
    if (SceneObject* button = TaskButton.Get()) button->SetActive(mission != nullptr);
}

BaseAction* MissionScreen::ActionToShow() const {
    MissionController* mission = _mission.Get();
    return mission && !mission->IsWon() ? mission->GetCurrentSequentialAction() : nullptr;
}

bool MissionScreen::BattleShows() const {
    for (BattleCanvasController* canvas : GetWorld().FindAll<BattleCanvasController>(true))
        if (canvas->Object().ActiveInHierarchy()) return true;
    return false;
}

bool MissionScreen::ResultCovers() const {
    BaseOkPanelController* result = ResultPanel.Get();
    // A waiting outcome counts as covering already, so no task slips in between the end of the
    // mission and the opening of its panel.
    return _resultWaiting || (result && result->IsShown());
}

bool MissionScreen::TaskMustWait() const {
    if (HelpfulTips* tips = HelpfulTips::Current(); tips && tips->IsShown()) return true;
    if (ResultCovers() || BattleShows()) return true;
    for (DialogAction* dialog : GetWorld().FindAll<DialogAction>(true))
        if (dialog->IsRunning()) return true;
    return false;
}

void MissionScreen::ShowTask(const std::string& key) {
    ::MissionInfoPanel* panel = MissionInfoPanel.Get();
    if (!panel) return;
    if (TaskMustWait()) {
        // There is one waiting place: if task A is held and B arrives, B's key replaces A's and
        // only B shows later.
        _taskWaiting = true;
        _waitingKey = key;
        return;
    }
    _taskWaiting = false;
    panel->Activate(key);
}

void MissionScreen::TaskChanged(const std::string& key) {
    // Recorded here so that the next Tick sees no change of action and doesn't show the same task
    // a second time.
    _shownAction = ActionToShow();
    if (MissionController* mission = _mission.Get()) {
        // The key alone doesn't tell a task from a fail reason, so it is compared with the
        // FailReason of every action; a match is kept for the result panel of a loss.
        auto failsWith = [&key](const Ref<BaseAction>& action) { return action && action->FailReason == key; };
        const auto& sequential = mission->SequentialActions;
        const auto& parallel = mission->ParallelActions;
        if (std::any_of(sequential.begin(), sequential.end(), failsWith) ||
            std::any_of(parallel.begin(), parallel.end(), failsWith))
            _failReason = key;
    }
    ShowTask(key);
}

void MissionScreen::Tick(float /*dt*/) {
    ::MissionInfoPanel* panel = MissionInfoPanel.Get();
    // The tips can open in the frame the task did (both wait for the same dialog), or over a task
    // the player opened: the task then waits under them, hidden. So it does under the result panel
    // and under a battle screen.
    if (panel && panel->IsShown() && !_taskWaiting) {
        HelpfulTips* tips = HelpfulTips::Current();
        if ((tips && tips->IsShown()) || ResultCovers() || BattleShows()) {
            _taskWaiting = true;
            // The key is saved before the panel closes. The _taskWaiting test above keeps a newer
            // held key from being overwritten by the one on display.
            _waitingKey = panel->ShownKey();
            panel->Close();
        }
    }
    // Runs before the tasks are handled, so an outcome released by the end of a battle goes ahead
    // of a task held by that battle.
    if (_resultWaiting && !BattleShows()) OpenResult();
    BaseAction* action = ActionToShow();
    // Compares actions, not texts: moving from A to B shows B's task once, even if both share a
    // message. With no current action the record is emptied and nothing opens.
    if (action != _shownAction.Get()) {
        _shownAction = action;
        if (action) ShowTask(action->TaskMessage);
    }
    if (_taskWaiting && !TaskMustWait()) {
        _taskWaiting = false;
        if (panel) panel->Activate(_waitingKey);
    }
}

void MissionScreen::MissionWon(const std::string& key) {
    _taskWaiting = false;  // a won mission has no task left to show
    _resultKey = key;
    _resultIsWin = true;
    _resultWaiting = true;
    if (!BattleShows()) OpenResult();
}

void MissionScreen::MissionFailed(const std::string& key) {
    _resultKey = key;
    _resultIsWin = false;
    _resultWaiting = true;
    if (!BattleShows()) OpenResult();
}

void MissionScreen::OpenResult() {
    // Cleared before the panel is looked up, so a scene without a result panel doesn't hold tasks
    // back forever.
    _resultWaiting = false;
    BaseOkPanelController* result = ResultPanel.Get();
    if (!result) return;
    if (Text* reason = ResultReason.Get()) {
        // A win, or a loss with no recorded reason, gives an empty key, and the label is then
        // hidden. Otherwise the localization hook, where present, is given the key and reloaded;
        // without one the key itself stays as the text.
        std::string key = _resultIsWin ? "" : _failReason;
        reason->Value = key;
        if (auto* hook = reason->GetComponent<UiTextLocalization>()) {
            hook->Init(key);
            hook->Reload();
        }
        reason->Object().SetActive(!key.empty());
    }
    ::MissionInfoPanel* panel = MissionInfoPanel.Get();
    // Remembers the task on display so Tick can reopen it after the result goes; a task already
    // waiting keeps its place.
    if (panel && panel->IsShown() && !_taskWaiting) {
        _taskWaiting = true;
        _waitingKey = panel->ShownKey();
    }
    if (panel) panel->Close();
    result->Init(_resultKey, true, _resultIsWin);
}

// The mission keeps a plain pointer to its presenter: let go of it however the screen goes.
MissionScreen::~MissionScreen() { OnDestroy(); }

void MissionScreen::OnDestroy() {
    if (MissionController* mission = _mission.Get())
        if (mission->Presenter() == this) mission->SetPresenter(nullptr);
    // The destructor calls this again, and with the reference emptied that second call does
    // nothing.
    _mission.Reset();
}

void MissionScreen::DescribeFields(FieldTable<MissionScreen>& table) {
    table.Field("MissionInfoPanel", &MissionScreen::MissionInfoPanel)
        .Field("ResultPanel", &MissionScreen::ResultPanel)
        .Field("TaskButton", &MissionScreen::TaskButton)
        .Field("ResultReason", &MissionScreen::ResultReason);
}
