/*
 * Leads a mission through its objectives with one index into SequentialActions. Init makes the
 * controller the current one and starts the action at the index. After that OnActionIsDone is the
 * regular pass: it runs the fail test, then asks the action at the index whether it is done, and
 * NextSequentialAction moves the index on or reports the win. The index is among the described
 * fields while the first outcome is not, so State works out a win from the index. The presenter
 * may be null, and each use tests for it.
 */
#include "missions/MissionController.h"

#include "missions/BaseAction.h"
#include "missions/MissionPresenter.h"
#include "missions/SimpleGetArtifactAction.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <exception>

Ref<MissionController> MissionController::CurrentMissionController;

MissionController* MissionController::Current() { return CurrentMissionController.Get(); }

void MissionController::Init(::PlayerController* playerController) {
    CurrentMissionController = this;
    PlayerController = playerController;
    // Must come before the lookup: with an empty first entry the index goes from 0 to 1, and the
    // second action is the one initialised.
    SkipMissingActions();
    if (BaseAction* action = DesignatedAction()) action->Init(this);
    ShowTaskOnFirstDay();
}

// Null for an index outside the list and for an empty entry alike, so callers need a single test.
BaseAction* MissionController::DesignatedAction() const {
    if (SequentialActionsIndex < 0 || SequentialActionsIndex >= static_cast<int>(SequentialActions.size()))
        return nullptr;
    return SequentialActions[static_cast<std::size_t>(SequentialActionsIndex)].Get();
}

BaseAction* MissionController::GetCurrentSequentialAction() const {
    if (SequentialActions.empty()) return nullptr;
    if (BaseAction* action = DesignatedAction()) return action;
    // With three actions and index 3, DesignatedAction gives null but this gives the third; a
    // negative index gives null in both.
    if (SequentialActionsIndex >= static_cast<int>(SequentialActions.size())) return SequentialActions.back().Get();
    return nullptr;
}

bool MissionController::IsWon() const {
    return !SequentialActions.empty() && SequentialActionsIndex >= static_cast<int>(SequentialActions.size());
}

MissionController::States MissionController::State() const {
    // A game restored after its win has not shown the win again.
    if (_firstOutcome == States::Running && IsWon()) return States::Won;
    return _firstOutcome;
}

void MissionController::ShowTaskOnFirstDay() {
    MainController* main = MainController::CurrentMainController.Get();
    if (!main || main->Day != 1) return;
    if (BaseAction* action = GetCurrentSequentialAction()) ShowTask(action->TaskMessage);
}

void MissionController::ShowTask(const std::string& key) {
    if (_presenter && !key.empty()) _presenter->TaskChanged(key);
}

// For the entries A, empty, empty, B and index 1 the index ends at 3. Empty entries at the end
// take it to the count, which IsWon reads as won.
void MissionController::SkipMissingActions() {
    const int count = static_cast<int>(SequentialActions.size());
    while (SequentialActionsIndex >= 0 && SequentialActionsIndex < count &&
           !SequentialActions[static_cast<std::size_t>(SequentialActionsIndex)])
        ++SequentialActionsIndex;
}

void MissionController::NextSequentialAction() {
    ++SequentialActionsIndex;
    SkipMissingActions();
    if (BaseAction* action = DesignatedAction()) {
        action->Init(this);
        return;
    }
    // False for a mission without sequential actions, which therefore cannot be won by getting
    // here.
    if (!IsWon()) return;
    SayOutcome(States::Won, WinMessage.c_str());
    if (_presenter) _presenter->MissionWon(WinMessage);
}

void MissionController::Fiasco() {
    _failed = true;
    SayOutcome(States::Failed, FIASCO_KEY);
    if (_presenter) _presenter->MissionFailed(FIASCO_KEY);
}

void MissionController::SayOutcome(States outcome, const char* key) {
    // Later outcomes are dropped here, while NextSequentialAction and Fiasco still tell the
    // presenter of each one.
    if (_firstOutcome != States::Running) return;
    _firstOutcome = outcome;
    Log::Info("Mission \"" + Name + "\" " + (outcome == States::Won ? "won" : "failed"));
    MainController::UserLog(MainController::LocalString(key));
}

// Both squad tests, of the current and then the parallel actions, come before the day tests. When
// a squad has died and a day limit has run out in the same pass, the player therefore reads the
// squad's reason. failReason is set only when the result is true.
bool MissionController::IsFiasco(std::string& failReason) {
    try {
        BaseAction* current = DesignatedAction();
        if (current && current->IsTriggerByAliveMapUnites()) {
            failReason = current->FailReason;
            return true;
        }
        for (const Ref<BaseAction>& entry : ParallelActions)
            if (BaseAction* action = entry.Get(); action && action->IsTriggerByAliveMapUnites()) {
                failReason = action->FailReason;
                return true;
            }
        if (current && current->IsTriggerByDay()) {
            failReason = current->FailReason;
            return true;
        }
        for (const Ref<BaseAction>& entry : ParallelActions)
            if (BaseAction* action = entry.Get(); action && action->IsTriggerByDay()) {
                failReason = action->FailReason;
                return true;
            }
    } catch (const std::exception& error) {
        // An exception in a test is logged and counts as no failure, so the pass can still advance
        // the mission.
        Log::Error(std::string("mission fail test: ") + error.what());
    }
    return false;
}

void MissionController::OnActionIsDone() {
    std::string failReason;
    if (IsFiasco(failReason)) {
        ShowTask(failReason);
        Fiasco();
    }
    if (BaseAction* action = DesignatedAction(); action && action->IsTriggerToNextSequentialAction())
        NextSequentialAction();
}

void MissionController::ItemPickedUp(SceneObject& item) {
    BaseAction* current = GetCurrentSequentialAction();
    // Once all actions are done this is still the last one, which then gets the item. With no
    // current action the cast gives null, and the search of the whole scene follows.
    if (dynamic_cast<SimpleGetArtifactAction*>(current)) {
        current->ExecuteSomething(&item);
        return;
    }
    for (SimpleGetArtifactAction* action : GetWorld().FindAll<SimpleGetArtifactAction>(true)) action->CountItem(item);
}

void MissionController::OnDestroy() {
    // Another mission may have become the current one through Init, and its reference must stay.
    if (CurrentMissionController.Get() == this) CurrentMissionController.Reset();
}

void MissionController::DescribeFields(FieldTable<MissionController>& table) {
    table.Field("Name", &MissionController::Name)
        .Field("PlayerController", &MissionController::PlayerController)
        .Field("SequentialActions", &MissionController::SequentialActions)
        .Field("SequentialActionsIndex", &MissionController::SequentialActionsIndex, field_ranges::NON_NEGATIVE_INT)
        .Field("ParallelActions", &MissionController::ParallelActions)
        .Field("WinMessage", &MissionController::WinMessage);
}
