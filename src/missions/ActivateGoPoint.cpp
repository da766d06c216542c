/*
 * Walks a hero to a scene point as one step of a trigger's event queue. Activate settles which
 * hero goes and gives the order; Tick then polls for arrival, stops the hero and lets the queue go
 * on through Next. Both look the hero and the point up through their references, so either may
 * vanish on the way, and Tick then does nothing.
 */
#include "missions/ActivateGoPoint.h"

#include "missions/TriggerForAction.h"

#include "map/DrawPath.h"
#include "platform/Collider.h"
#include "platform/NavAgent.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "turns/PlayerController.h"

void ActivateGoPoint::Activate() {
    Begin();
    // A hero already set in DrawPath wins. Otherwise the first one with a matching index is kept
    // there, because Tick reads it from DrawPath.
    if (!DrawPath && PlayerController) {
        for (::DrawPath* hero : GetWorld().FindAll<::DrawPath>())
            if (hero->MainControllerIndex == HeroIndex) {
                DrawPath = hero;
                break;
            }
    }
    ::DrawPath* hero = DrawPath.Get();
    SceneObject* point = PointToGo.Get();
    ::PlayerController* player = hero ? hero->PlayerController.Get() : nullptr;
    // A missing point or player is treated like a missing hero: the queue goes on at once or stops
    // here.
    if (!hero || !point || !player) {
        if (NeedsNextIfHeroDead) Next();
        return;
    }
    if (NeedsToDeactivateColliderInStart && hero->SphereCollider) hero->SphereCollider->SetEnabled(false);
    // The human player's selection stays with the hero the player leads; the scripted walker
    // walks unselected.
    if (player->IsComputerPlayed()) player->SetTargetMapHero(hero);
    if (NavAgent* agent = hero->Agent.Get()) agent->SetEnabled(true);
    hero->GetHitPoint(point);
    glm::vec3 position = point->GetTransform().Position();
    hero->PointToGo = position;
    hero->SetDestination(position, true);
    hero->Deactiveted = false;
    player->PriorityTargets.emplace_back(point);
}

void ActivateGoPoint::Tick(float /*dt*/) {
    if (!IsActivated) return;
    ::DrawPath* hero = DrawPath.Get();
    SceneObject* point = PointToGo.Get();
    if (!hero || !point) return;
    ::PlayerController* player = hero->PlayerController.Get();
    if (!player || !hero->ReachToPosition(point->GetTransform().Position())) return;
    hero->Deactiveted = true;
    hero->StopMove(false);
    if (player->IsComputerPlayed()) {
        player->SetTargetMapHero(nullptr);
    } else if (player->TargetMapHero.Get() != hero) {
        // The human player's selected hero keeps its agent, so it can still be led after the
        // scripted walk.
        if (NavAgent* agent = hero->Agent.Get()) agent->SetEnabled(false);  // as any unselected hero's
    }
    if (NextPlayerExecute) player->Execute(true);
    // With the point emptied, later ticks return early and Next runs once per walk.
    PointToGo.Reset();
    hero->PointToGo = glm::vec3(0.0f);
    // Set on arrival whatever the start flag was: with both flags false the collider ends up
    // enabled.
    if (hero->SphereCollider) hero->SphereCollider->SetEnabled(!NeedsToDeactivateColliderInEnd);
    Next();
}

void ActivateGoPoint::DescribeFields(FieldTable<ActivateGoPoint>& table) {
    TriggeredAction::DescribeFields(table);
    table.Field("PointToGo", &ActivateGoPoint::PointToGo)
        .Field("NeedsToDeactivateColliderInStart", &ActivateGoPoint::NeedsToDeactivateColliderInStart)
        .Field("NeedsToDeactivateColliderInEnd", &ActivateGoPoint::NeedsToDeactivateColliderInEnd)
        .Field("NextPlayerExecute", &ActivateGoPoint::NextPlayerExecute)
        .Field("NeedsNextIfHeroDead", &ActivateGoPoint::NeedsNextIfHeroDead)
        .Field("PlayerController", &ActivateGoPoint::PlayerController)
        .Field("HeroIndex", &ActivateGoPoint::HeroIndex, field_ranges::ANY_INT);
}
