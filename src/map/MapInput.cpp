#include "map/MapInput.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapPresenter.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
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

void MapInput::Tick(float /*dt*/) {
    World& world = GetWorld();
    const InputState& input = world.Input();
    std::optional<glm::vec2> press;
    if (!input.Touches.empty()) {
        const Touch& first = input.Touches.front();
        if (first.Phase == Touch::Phases::Began && !input.PointerOverWidget) press = first.Position;
    } else if (input.MousePressed && !input.PointerOverWidget) {
        press = input.MousePosition;
    }
    if (!press) return;
    DrawPath* hero = CommandedHero();
    Camera* camera = world.MainCamera();
    MapPresenter* presenter = MainController::CurrentPresenter();
    if ((!hero && !presenter) || !camera) return;
    auto hit = world.GetPhysics().Raycast(camera->ScreenPointToRay(*press), DrawPath::MAP_RAY_LAYER_MASK);
    if (!hit || !hit->Object) return;
    if (MapCastle* castle = presenter ? TappedCastle(*hit->Object, hero) : nullptr) {
        presenter->OpenCastle(*castle);
        return;
    }
    if (hero) hero->GoTo(*hit->Object, hit->Point);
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
