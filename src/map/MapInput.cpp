#include "map/MapInput.h"

#include "map/DrawPath.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "turns/PlayerController.h"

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
    if (!hero || !camera) return;
    auto hit = world.GetPhysics().Raycast(camera->ScreenPointToRay(*press), DrawPath::MAP_RAY_LAYER_MASK);
    if (!hit || !hit->Object) return;
    hero->GoTo(*hit->Object, hit->Point);
}
