/*
 * Lets a hero who enters a trigger volume start a queue of scripted events, once. Start fills the
 * queue, OnTriggerEnter passes the hero to Fire, and Fire starts the first event through Next.
 * After that the events drive the queue themselves by calling back into Next.
 */
#include "missions/TriggerForAction.h"

#include "map/DrawPath.h"
#include "missions/TriggeredAction.h"
#include "platform/Collider.h"
#include "platform/SceneObject.h"
#include "turns/PlayerController.h"

void TriggerForAction::Init(const std::vector<TriggeredAction*>& actions) {
    TriggeredActions.clear();
    for (TriggeredAction* action : actions) TriggeredActions.emplace_back(action);
}

void TriggerForAction::Start() { Init(Object().GetComponentsInChildren<TriggeredAction>(false)); }

void TriggerForAction::Next() {
    if (TriggeredActions.empty()) return;
    TriggeredAction* action = TriggeredActions.front().Get();
    // The event must leave the queue before it is activated: the base Activate calls Next at once
    // and would otherwise find the same event in front again, without end.
    TriggeredActions.pop_front();
    if (action) action->Activate();
}

bool TriggerForAction::Fire(DrawPath& hero) {
    if (IsTriggered) return false;
    PlayerController* player = hero.PlayerController.Get();
    PlayerController* needed = NeededPlayer.Get();
    bool qualifies = needed ? player == needed : player && player->IsMine;
    if (!qualifies || (NeededHero && NeededHero.Get() != &hero)) return false;
    // Set before Next, because the event started there reads the hero to stop from this field.
    TriggeredHero = &hero;
    IsTriggered = true;
    Next();
    return true;
}

void TriggerForAction::OnTriggerEnter(Collider& other) {
    if (IsTriggered) return;
    // The hero walks in itself; its vision volume reaching in from afar does not count.
    if (DrawPath* hero = DrawPath::CarrierOf(other)) Fire(*hero);
}

void TriggerForAction::DescribeFields(FieldTable<TriggerForAction>& table) {
    table.Field("IsTriggered", &TriggerForAction::IsTriggered)
        .Field("Id", &TriggerForAction::Id, field_ranges::ANY_INT)
        .Field("TriggeredHero", &TriggerForAction::TriggeredHero)
        .Field("NeededPlayer", &TriggerForAction::NeededPlayer)
        .Field("NeededHero", &TriggerForAction::NeededHero);
}
