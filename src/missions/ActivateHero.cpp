/*
 * Brings a hero into play as one step of a trigger's event queue. Activate places the effect,
 * turns the camera and then takes one of two ways: a hero already active finishes at once, a
 * hidden one is shown by a delayed callback that may also hand it to another player. Both ways end
 * in Finish, which releases the hero, may give its player a target, and calls Next.
 */
#include "missions/ActivateHero.h"

#include "map/CameraMove1.h"
#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "missions/TriggerForAction.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "turns/PlayerController.h"

void ActivateHero::Activate() {
    Begin();
    ::DrawPath* hero = DrawPath.Get();
    if (!hero) return;
    PlaceEffectAfter(EffectPrefab, EffectDelay, hero->GetTransform().Position() + Offset);
    // A hidden hero may have no player yet; the one it is about to join then lends its camera.
    PlayerController* cameraOwner = hero->PlayerController ? hero->PlayerController.Get() : NewPlayerController.Get();
    // The camera shows the hero coming into play: the human player's always, another player's
    // only where the human player can see it, as it follows a walking hero; in the fog there
    // would be nothing to see.
    if (!FogOfWar::Instance) FogOfWar::Instance = GetWorld().FindFirst<FogOfWar>(true);
    // A scene without fog counts as fully in sight.
    const FogOfWar* sightFog = FogOfWar::Instance.Get();
    const bool inSight =
        (cameraOwner && cameraOwner->IsMine) || !sightFog || sightFog->IsClearAt(hero->GetTransform().Position());
    if (CameraMove1* camera = cameraOwner && inSight ? cameraOwner->MainCameraMove.Get() : nullptr)
        camera->SetTarget(&hero->Object());
    // An active hero skips both the delay and the change of player: NewPlayerController is not
    // applied to it.
    if (hero->Object().ActiveSelf()) {
        Finish(*hero);
        return;
    }
    GetWorld().After(*this, HeroActivateDelay, [this] {
        ::DrawPath* hidden = DrawPath.Get();
        // The hero is looked up again because it may be gone after the delay; Next is then not
        // called and the queue stays here.
        if (!hidden) return;
        hidden->Object().SetActive(true);
        if (PlayerController* player = NewPlayerController.Get()) {
            bool listed = false;
            // The hero may already be in the player's list; a second entry would make it count
            // twice.
            for (const Ref<::DrawPath>& entry : player->MapHeroes) listed = listed || entry == hidden;
            if (!listed) player->MapHeroes.emplace_back(hidden);
            hidden->PlayerController = player;
            WelcomeHero(*hidden, *player);
            if (player->IsMine) {
                if (!FogOfWar::Instance) FogOfWar::Instance = GetWorld().FindFirst<FogOfWar>(true);
                // Runs once the hero is active, listed and linked to the human player.
                if (FogOfWar* fog = FogOfWar::Instance.Get()) fog->Init();
            }
        }
        Finish(*hidden);
    });
}

// Comes after any change of player, so the target goes to the hero's new player. Next runs even
// when there was no target to add.
void ActivateHero::Finish(::DrawPath& hero) {
    if (NeedsActivate) hero.Deactiveted = false;
    if (NeedsToAddToPriorityTargets) {
        TriggerForAction* owner = _owner.Get();
        ::DrawPath* hunted = owner ? owner->TriggeredHero.Get() : nullptr;
        if (PlayerController* player = hero.PlayerController.Get(); player && hunted)
            player->PriorityTargets.emplace_back(&hunted->Object());
    }
    Next();
}

void ActivateHero::DescribeFields(FieldTable<ActivateHero>& table) {
    TriggeredAction::DescribeFields(table);
    table.Field("NeedsToAddToPriorityTargets", &ActivateHero::NeedsToAddToPriorityTargets)
        .Field("NewPlayerController", &ActivateHero::NewPlayerController)
        .Field("EffectPrefab", &ActivateHero::EffectPrefab)
        .Field("EffectDelay", &ActivateHero::EffectDelay, field_ranges::SECONDS)
        .Field("Offset", &ActivateHero::Offset, field_ranges::WORLD_POSITION)
        .Field("HeroActivateDelay", &ActivateHero::HeroActivateDelay, field_ranges::SECONDS)
        .Field("NeedsActivate", &ActivateHero::NeedsActivate);
}
