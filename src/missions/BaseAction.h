#pragma once

#include "platform/Component.h"
#include "platform/ContentSource.h"
#include "platform/FieldTable.h"
#include "platform/Guid.h"
#include "platform/Ref.h"

#include <string>
#include <vector>

class MapItem;
class MissionController;
class SceneObject;
class UniteSquad;

// One mission objective. Sequential actions are done one after another; parallel ones are only
// watched for failure (a squad that must stay alive, a day limit).
class BaseAction : public Component {
public:
    Guid Id;
    int MainControllerIndex = 0;                  // number of the action among the actions of its kind
    int Days = 0;                                 // day limit in evaluation passes; 0 or less: none
    std::vector<Ref<UniteSquad>> AliveMapUnites;  // squads that must stay alive
    std::string TaskMessage;                      // lookup key of the task text
    std::string FailReason;                       // lookup key of the text shown when this action fails

    // The action becomes current for `owner`: kinds mark their targets after this.
    virtual void Init(MissionController* owner);
    // Whether the day limit is reached: true when the counter equals Days before the call; the
    // counter then moves on. Never true without a limit.
    virtual bool IsTriggerByDay();
    // Some squad of AliveMapUnites is no longer alive, or has left the map (destroyed with its hero).
    bool IsTriggerByAliveMapUnites() const;
    // Whether the objective is met.
    virtual bool IsTriggerToNextSequentialAction() = 0;
    // Something happened to `something` (a picked-up map item); the base ignores it.
    virtual void ExecuteSomething(SceneObject* something);

    MissionController* Owner() const { return _owner.Get(); }
    // Where the action was written, for the mission content check.
    const ContentSource& Source() const { return _source; }
    void FieldsLoaded(const ContentNode& element) { _source.Record(element); }
    int DaysCounter() const { return _daysCounter; }
    // A restored game's count of day evaluations (0 or more).
    void SetDaysCounter(int count) { _daysCounter = count < 0 ? 0 : count; }

    template <class T>
    static void DescribeFields(FieldTable<T>& table) {
        table.Field("MainControllerIndex", &T::MainControllerIndex, field_ranges::NON_NEGATIVE_INT)
            .Field("Days", &T::Days, field_ranges::ANY_INT)
            .Field("AliveMapUnites", &T::AliveMapUnites)
            .Field("TaskMessage", &T::TaskMessage)
            .Field("FailReason", &T::FailReason);
    }

protected:
    // Shows the target's marker and flags it as an objective, or hides and clears them.
    static void MarkTarget(MapItem& target, bool marked);

    Ref<MissionController> _owner;
    int _daysCounter = 0;

private:
    ContentSource _source;
};
