/*
 * Holds what the scripted events of a trigger share: finding their trigger, stopping the hero that
 * fired it, and handing over to the next event. The trigger activates an event, and the event
 * calls Next to make the trigger activate the one after it. The owner is looked up once and then
 * kept in _owner.
 */
#include "missions/TriggeredAction.h"

#include "map/DrawPath.h"
#include "map/MapEventLog.h"
#include "missions/TriggerForAction.h"
#include "platform/Log.h"
#include "platform/NavAgent.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

void TriggeredAction::Start() {
    if (!_owner) _owner = GetComponentInParent<TriggerForAction>();
}

void TriggeredAction::Activate() {
    IsActivated = true;
    Next();
}

void TriggeredAction::Next() {
    // Looked up here as well, so the hand-over works even before Start has run; with no trigger
    // found, nothing happens.
    if (!_owner) _owner = GetComponentInParent<TriggerForAction>();
    if (TriggerForAction* owner = _owner.Get()) owner->Next();
}

void TriggeredAction::TryStopTriggeredHero() {
    if (!_owner) _owner = GetComponentInParent<TriggerForAction>();
    TriggerForAction* owner = _owner.Get();
    if (::DrawPath* hero = owner ? owner->TriggeredHero.Get() : nullptr) hero->StopMove(false);
}

void TriggeredAction::Begin() {
    IsActivated = true;
    TryStopTriggeredHero();
}

void TriggeredAction::WelcomeHero(::DrawPath& hero, PlayerController& player) {
    if (player.IsComputerPlayed()) {
        player.SetTargetMapHero(&hero);
        return;
    }
    // Like any hero the player has not selected, it waits with its agent off.
    if (player.TargetMapHero.Get() != &hero)
        if (NavAgent* agent = hero.Agent.Get()) agent->SetEnabled(false);
    MainController::UserLog(
        MapEventLog::Format(MainController::LocalString(JOINS_KEY), {MainController::LocalString(hero.ShownName())}));
}

void TriggeredAction::PlaceEffectAfter(const TemplateRef& effect, float delay, const glm::vec3& position) {
    if (!effect.IsSet()) return;
    std::string path = effect.Path;
    // The lambda runs after this call has returned, so it holds its own copies of the path and the
    // position.
    GetWorld().After(*this, delay, [this, path, position] {
        auto placed = GetWorld().Instantiate(path, position, glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
        if (!placed) Log::Warning("scripted event \"" + Object().Name + "\": effect: " + placed.Error());
    });
}
