/*
 * Swaps two heroes in timed steps: the effect is scheduled at once, the camera turns after
 * CAMERA_DELAY, and the exchange follows TurnDelay later. With a TurnDelay of 2 seconds the
 * exchange comes 2.1 seconds after activation, while EffectDelay runs separately from the
 * activation itself.
 */
#include "missions/TurnHero.h"

#include "missions/TriggerForAction.h"

#include "map/CameraMove1.h"
#include "map/DrawPath.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "turns/PlayerController.h"

#include <algorithm>

void TurnHero::Activate() {
    Begin();
    // The position is read now, so the effect appears where the new hero stood at activation even
    // if it moves during the delay.
    if (::DrawPath* fresh = NewDrawPath.Get())
        PlaceEffectAfter(EffectPrefab, EffectDelay, fresh->GetTransform().Position() + Offset);
    if (!OldDrawPath || !NewDrawPath) return;
    GetWorld().After(*this, CAMERA_DELAY, [this] {
        ::DrawPath* old = OldDrawPath.Get();
        ::DrawPath* fresh = NewDrawPath.Get();
        // Either hero may have gone while the timer ran, so both references are read again in each
        // callback.
        if (!old || !fresh) return;
        Ref<PlayerController> player(old->PlayerController.Get());
        if (CameraMove1* camera = player ? player->MainCameraMove.Get() : nullptr) camera->SetTarget(&fresh->Object());
        // The player is taken from the old hero and captured by value, because the inner callback
        // runs after this one has returned.
        GetWorld().After(*this, TurnDelay, [this, player] {
            ::DrawPath* leaving = OldDrawPath.Get();
            ::DrawPath* coming = NewDrawPath.Get();
            if (!leaving || !coming) return;
            leaving->Object().SetActive(false);
            coming->Object().SetActive(true);
            if (PlayerController* owner = player.Get()) {
                // The old hero goes out and the new one is appended, so a list of A, old, B
                // becomes A, B, new. Without a player the objects still change places on the map,
                // but no list is touched.
                auto found = std::find(owner->MapHeroes.begin(), owner->MapHeroes.end(), leaving);
                if (found != owner->MapHeroes.end()) owner->MapHeroes.erase(found);
                owner->MapHeroes.emplace_back(coming);
                coming->PlayerController = owner;
            }
        });
    });
}

void TurnHero::DescribeFields(FieldTable<TurnHero>& table) {
    TriggeredAction::DescribeFields(table);
    table.Field("OldDrawPath", &TurnHero::OldDrawPath)
        .Field("TurnDelay", &TurnHero::TurnDelay, field_ranges::SECONDS)
        .Field("NewDrawPath", &TurnHero::NewDrawPath)
        .Field("EffectPrefab", &TurnHero::EffectPrefab)
        .Field("EffectDelay", &TurnHero::EffectDelay, field_ranges::SECONDS)
        .Field("Offset", &TurnHero::Offset, field_ranges::WORLD_POSITION);
}
