#pragma once

#include "platform/Component.h"
#include "platform/ContentSource.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"
#include "platform/Ref.h"

#include <string>
#include <vector>

class BaseAction;
class MissionPresenter;
class PlayerController;
class SceneObject;

// The mission's objectives on the scene object of MainController: sequential actions, one of them
// current, done in order, and parallel actions watched only for failure. Evaluated every new day,
// after battles against heroes, catacombs and neutral squads, and on item pick-ups.
class MissionController : public Component {
public:
    static constexpr const char* TYPE_NAME = "MissionController";
    static constexpr const char* WIN_KEY = "Mission Win";
    static constexpr const char* FIASCO_KEY = "Mission Fiasco";

    Guid Id;
    std::string Name;                          // mission name, first part of save file names
    Ref<::PlayerController> PlayerController;  // the player the mission is played for
    std::vector<Ref<BaseAction>> SequentialActions;
    int SequentialActionsIndex = 0;                // equals the count once every action is done
    std::vector<Ref<BaseAction>> ParallelActions;  // never initialised by the controller
    std::string WinMessage = WIN_KEY;              // lookup key of the text the result panel shows on a win

    static Ref<MissionController> CurrentMissionController;

    // Starts (or resumes) the mission for the player: the current action is initialised.
    void Init(::PlayerController* playerController);
    // The action at the index; past the end, the last one; none without sequential actions.
    BaseAction* GetCurrentSequentialAction() const;
    // Advances to the next action and initialises it, or wins the mission after the last one.
    void NextSequentialAction();
    // The evaluation pass: the fail test (a failure is reported, the pass goes on), then at most
    // one sequential action advances when it is done.
    void OnActionIsDone();
    // The mission is lost: the result panel opens with the loss text.
    void Fiasco();
    // The human player picked up the map item on `item`: the current artefact action counts it,
    // or, when another kind is current, every artefact action of the scene does.
    void ItemPickedUp(SceneObject& item);

    // Whether the mission is won (the index has passed the last action) or was failed.
    bool IsWon() const;
    bool IsFailed() const { return _failed; }
    enum class States { Running, Won, Failed };
    // The first outcome the mission reached. The result panel may show another one later (a win
    // after a failure in the same pass, a failure after the win when a squad that had to live
    // died), and a dead squad fails the mission again at every pass, but the mission was decided
    // by the first.
    States State() const;

    // The current task shown on day 1 of a running game (the task panel opens with the mission).
    void ShowTaskOnFirstDay();

    void SetPresenter(MissionPresenter* presenter) { _presenter = presenter; }
    MissionPresenter* Presenter() const { return _presenter; }

    // The running controller of the world, when one runs a mission.
    static MissionController* Current();

    // Where the mission was written, for the mission content check.
    const ContentSource& Source() const { return _source; }
    void FieldsLoaded(const ContentNode& element) { _source.Record(element); }

    void OnDestroy() override;
    static void DescribeFields(FieldTable<MissionController>& table);

private:
    BaseAction* DesignatedAction() const;
    // Moves the index past sequential actions the content failed to name (the loader said why),
    // so that the mission goes on with the next one instead of waiting for nothing.
    void SkipMissingActions();
    bool IsFiasco(std::string& failReason);
    void ShowTask(const std::string& key);
    // Tells the diagnostic log and the player's message log of the outcome `key` names, the first
    // time the mission is decided only.
    void SayOutcome(States outcome, const char* key);

    MissionPresenter* _presenter = nullptr;
    bool _failed = false;
    States _firstOutcome = States::Running;
    ContentSource _source;
};
