#pragma once

#include "platform/Component.h"
#include "platform/ContentSource.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <deque>
#include <vector>

class DrawPath;
class PlayerController;
class TriggeredAction;

// A map trigger: a trigger volume that fires once, for the first qualifying hero to enter it, and
// then runs its scripted events one after another; an event that finishes hands over to the next.
class TriggerForAction : public Component {
public:
    static constexpr const char* TYPE_NAME = "TriggerForAction";

    bool IsTriggered = false;
    int Id = 0;                                         // number of the trigger, unique within the mission scene
    std::deque<Ref<TriggeredAction>> TriggeredActions;  // the events still waiting, first in front
    Ref<DrawPath> TriggeredHero;                        // the hero that fired the trigger
    Ref<PlayerController> NeededPlayer;                 // whose heroes fire it; none: the human player's
    // The one hero of that player whose story the events tell (a dialog that speaks to him); none:
    // any of the player's heroes fires it. Other heroes pass through and leave it armed.
    Ref<DrawPath> NeededHero;

    // The events to run, in this order.
    void Init(const std::vector<TriggeredAction*>& actions);
    // Takes the front event out and activates it; nothing when none waits.
    void Next();
    // Fires for the hero when it qualifies and the trigger has not fired yet; true when it fired.
    bool Fire(DrawPath& hero);

    // Collects the events of the trigger's tree on active objects, its own object first.
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    // Where the trigger was written, for the mission content check.
    const ContentSource& Source() const { return _source; }
    void FieldsLoaded(const ContentNode& element) { _source.Record(element); }
    static void DescribeFields(FieldTable<TriggerForAction>& table);

private:
    ContentSource _source;
};
