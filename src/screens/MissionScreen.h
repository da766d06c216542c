#pragma once

#include "missions/MissionPresenter.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class BaseAction;
class BaseOkPanelController;
class MissionController;
class MissionInfoPanel;
class SceneObject;
class Text;
class World;

// Shows the running mission on the map screen: the task panel, the task button that opens it
// again and the mission result panel. The task panel opens with the first day's task, with a fail
// reason, and whenever another sequential action becomes current on a later day too. The map view
// attaches it with the map screen; a world without one (headless runs) shows nothing of the
// mission. A task that comes while the helpful tips show or a dialog is being read waits hidden
// until they are gone, so that the panels open one after the other. One panel at a time: the
// mission result waits while a battle screen (or a battle's result over the map) shows, and no
// task opens over the result panel; a loss shows its reason on the result panel itself.
class MissionScreen : public Component, public MissionPresenter {
public:
    static constexpr const char* TYPE_NAME = "MissionScreen";

    Ref<::MissionInfoPanel> MissionInfoPanel;
    Ref<BaseOkPanelController> ResultPanel;
    Ref<SceneObject> TaskButton;  // shown only while a mission is attached
    Ref<Text> ResultReason;       // why the mission was lost, on the result panel; may be absent

    // Binds the world's mission screen to its running mission (MissionController::Current(), else
    // the first one in the scene) and returns it. A scene without a mission keeps its task button
    // hidden; none without a mission screen.
    static MissionScreen* Attach(World& world);
    MissionController* Mission() const { return _mission.Get(); }

    void TaskChanged(const std::string& key) override;
    void MissionWon(const std::string& key) override;
    void MissionFailed(const std::string& key) override;

    ~MissionScreen() override;
    void Tick(float dt) override;
    void OnDestroy() override;
    static void DescribeFields(FieldTable<MissionScreen>& table);

private:
    void Bind(MissionController* mission);
    // The action whose task the player should see now: the current one until the mission is won.
    BaseAction* ActionToShow() const;
    // The tips show or a dialog is being read: a task panel now would lie under them.
    bool TaskMustWait() const;
    // Shows the task of the key now, or once nothing covers it.
    void ShowTask(const std::string& key);
    // A battle is shown, or its result and loot over the map: the mission result waits for it.
    bool BattleShows() const;
    // The result panel shows or waits to: a task now would lie over it.
    bool ResultCovers() const;
    // Opens the result panel; a task panel on display closes and waits for the result to go.
    void OpenResult();

    Ref<MissionController> _mission;
    Ref<BaseAction> _shownAction;  // the action whose task was last shown
    bool _taskWaiting = false;     // a task is held back while the tips or a dialog show
    std::string _waitingKey;       // its key; empty for the current task
    bool _resultWaiting = false;   // the mission's outcome waits for the battle screen to go
    std::string _resultKey;
    bool _resultIsWin = true;
    std::string _failReason;  // the fail reason last shown, for the result panel of a loss
};
