/*
 * Moves a hero from its old player's list to a new player's. Activate calls Begin, changes both
 * lists and the hero's own reference when hero and player are there, and calls Next either way, so
 * an event with an empty reference still passes control on.
 */
#include "missions/GoToPlayer.h"

#include "missions/TriggerForAction.h"

#include "map/DrawPath.h"
#include "platform/Collider.h"
#include "platform/Transform.h"
#include "turns/PlayerController.h"

#include <algorithm>

void GoToPlayer::Activate() {
    Begin();
    ::DrawPath* hero = DrawPath.Get();
    PlayerController* player = NewPlayerController.Get();
    if (hero && player) {
        if (PlayerController* old = hero->PlayerController.Get(); old && old != player) {
            // The old owner must lose its entry, or the hero would be listed by two players.
            auto found = std::find(old->MapHeroes.begin(), old->MapHeroes.end(), hero);
            if (found != old->MapHeroes.end()) old->MapHeroes.erase(found);
        }
        // A hero the new player lists already is not added twice.
        if (std::find(player->MapHeroes.begin(), player->MapHeroes.end(), hero) == player->MapHeroes.end())
            player->MapHeroes.emplace_back(hero);
        hero->PlayerController = player;
        hero->Deactiveted = false;
        if (hero->SphereCollider) hero->SphereCollider->SetEnabled(false);
        WelcomeHero(*hero, *player);
        PlaceEffectAfter(EffectPrefab, EffectDelay, hero->GetTransform().Position() + Offset);
    }
    Next();
}

void GoToPlayer::DescribeFields(FieldTable<GoToPlayer>& table) {
    TriggeredAction::DescribeFields(table);
    table.Field("NewPlayerController", &GoToPlayer::NewPlayerController)
        .Field("EffectPrefab", &GoToPlayer::EffectPrefab)
        .Field("EffectDelay", &GoToPlayer::EffectDelay, field_ranges::SECONDS)
        .Field("Offset", &GoToPlayer::Offset, field_ranges::WORLD_POSITION);
}
