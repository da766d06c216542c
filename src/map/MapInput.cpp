#include "map/MapInput.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapPresenter.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

#include <optional>

DrawPath* MapInput::CommandedHero() const {
    PlayerController* player = GetComponent<PlayerController>();
    if (!player || !player->IsMine) return nullptr;
    DrawPath* hero = player->TargetMapHero.Get();
    if (!hero || hero->PlayerController.Get() != player || hero->InBattle || !hero->IsActiveAndEnabled())
        return nullptr;
    return hero;
}

DrawPath* MapInput::OwnHeroAt(PlayerController& player, SceneObject& hit) {
    DrawPath* hero = hit.GetComponentInParent<DrawPath>();
    if (!hero || hero->PlayerController.Get() != &player || hero->InBattle || hero->Deactiveted ||
        !hero->IsActiveAndEnabled())
        return nullptr;
    return hero;
}

MapCastle* MapInput::OwnCastleAt(PlayerController& player, SceneObject& hit) {
    MapCastle* castle = hit.GetComponentInParent<MapCastle>();
    return castle && player.Owns(castle) ? castle : nullptr;
}

void MapInput::SelectCastle(PlayerController& player, MapCastle& castle) { player.SetTargetMapCastle(&castle); }

void MapInput::Tick(float /*dt*/) {
    World& world = GetWorld();
    const InputState& input = world.Input();
    if (input.PointerOverWidget || input.ModalOpen) return;
    std::optional<glm::vec2> press;
    if (!input.Touches.empty()) {
        const Touch& first = input.Touches.front();
        if (first.Phase == Touch::Phases::Began) press = first.Position;
    } else if (input.MousePressed) {
        press = input.MousePosition;
    }
    if (!press) return;
    PlayerController* player = GetComponent<PlayerController>();
    Camera* camera = world.MainCamera();
    if (!player || !player->IsMine || !camera) return;
    auto hit = world.GetPhysics().Raycast(camera->ScreenPointToRay(*press), DrawPath::MAP_RAY_LAYER_MASK);
    if (!hit || !hit->Object) return;
    DrawPath* hero = CommandedHero();
    MapPresenter* presenter = MainController::CurrentPresenter();
    if (MapCastle* castle = presenter ? TappedCastle(*hit->Object, hero) : nullptr) {
        SelectCastle(*player, *castle);
        presenter->OpenCastle(*castle);
        return;
    }
    if (DrawPath* own = OwnHeroAt(*player, *hit->Object)) {
        DrawPath* selected = player->TargetMapHero.Get();
        if (own != selected && !(selected && selected->IsRunnig())) player->SetTargetMapHero(own);
        return;
    }
    if (MapCastle* castle = OwnCastleAt(*player, *hit->Object)) SelectCastle(*player, *castle);
    if (!hero) return;
    hero->GoTo(*hit->Object, hit->Point);
}

MapCastle* MapInput::TappedCastle(const SceneObject& hit, DrawPath* hero) const {
    PlayerController* player = GetComponent<PlayerController>();
    if (!player || !player->IsMine) return nullptr;
    for (const Ref<DrawPath>& own : player->MapHeroes) {
        DrawPath* stationed = own.Get();
        SceneObject* marker = stationed ? stationed->CastleGarrison.Get() : nullptr;
        for (const SceneObject* at = &hit; marker && at; at = at->Parent())
            if (at == marker) return stationed->LastCastle.Get();
    }
    MapCastle* castle = hit.GetComponentInParent<MapCastle>();
    if (!castle || !player->Owns(castle)) return nullptr;
    if (!hero) return castle;
    UniteSquad* squad = hero->CurrentUniteSquad();
    return squad && castle->HeroUniteSquad.Get() == squad ? castle : nullptr;
}
