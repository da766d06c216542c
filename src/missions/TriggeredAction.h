#pragma once

#include "platform/Component.h"
#include "platform/ContentSource.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <glm/glm.hpp>

class DrawPath;
class PlayerController;
class TriggerForAction;

// One scripted event of a map trigger, on an object of the trigger's tree. Activate starts it;
// when it is done it hands over to the trigger's next event.
class TriggeredAction : public Component {
public:
    bool IsActivated = false;  // set when the event starts
    Ref<::DrawPath> DrawPath;  // the hero the event acts on

    // The base marks the event started and hands over at once; kinds stop the hero that fired the
    // trigger first and do their own work.
    virtual void Activate();
    // Hands over to the trigger's next event.
    void Next();
    // The hero that fired the trigger stops.
    void TryStopTriggeredHero();
    TriggerForAction* Owner() const { return _owner.Get(); }
    // Where the event was written, for the mission content check.
    const ContentSource& Source() const { return _source; }
    void FieldsLoaded(const ContentNode& element) { _source.Record(element); }

    // Finds the trigger on the event's object or above it.
    void Start() override;

    template <class T>
    static void DescribeFields(FieldTable<T>& table) {
        table.Field("IsActivated", &T::IsActivated).Field("DrawPath", &T::DrawPath);
    }

protected:
    // IsActivated and TryStopTriggeredHero, as every kind begins.
    void Begin();
    // The hero has come into the player's play: a player the computer plays selects it; for the
    // human player the message line announces it (JOINS_KEY) and the selection stays as it was.
    static void WelcomeHero(::DrawPath& hero, PlayerController& player);
    static constexpr const char* JOINS_KEY = "{0} joins you";
    // Places the effect template at the position after `delay` seconds, unrotated.
    void PlaceEffectAfter(const TemplateRef& effect, float delay, const glm::vec3& position);

    Ref<TriggerForAction> _owner;

private:
    ContentSource _source;
};
