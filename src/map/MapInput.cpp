/*
 * Turns a press on the map into an order for the human player's selected hero or a selection of a
 * hero or castle. Tick reads one press per call and tries its meanings in a fixed order, stopping
 * at the first that fits: path end marker, castle to open, own hero, then destination. The helpers
 * answer one question each about the tapped object or ray, so moving a step in Tick changes which
 * meaning wins where targets overlap.
 */
#include "map/MapInput.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapPresenter.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

#include <cmath>
#include <optional>

DrawPath* MapInput::CommandedHero() const {
    PlayerController* player = GetComponent<PlayerController>();
    if (!player || !player->IsMine) return nullptr;
    DrawPath* hero = player->TargetMapHero.Get();
    // The selection alone is not enough: the hero must still belong to this player, be out of
    // battle and be active, or the press goes on as if no hero were selected.
    if (!hero || hero->PlayerController.Get() != player || hero->InBattle || !hero->IsActiveAndEnabled())
        return nullptr;
    return hero;
}

DrawPath* MapInput::OwnHeroAt(PlayerController& player, SceneObject& hit) {
    // The search goes up the parents because the ray may hit a child part of the hero.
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

std::optional<glm::vec3> MapInput::GroundPointAt(const Ray& ray, float height) {
    // Only a ray pointing down can be used. Written as a negation, the test also turns away a NaN
    // direction.
    if (!(ray.Direction.y < 0.0f)) return std::nullopt;
    // Steps along the ray to the given height: from y 10 with direction y -0.5 down to height 0, t
    // is (0 - 10) / -0.5 = 20. A plane above the ray's origin gives a negative t and no point.
    const float t = (height - ray.Origin.y) / ray.Direction.y;
    if (!(t >= 0.0f) || !std::isfinite(t)) return std::nullopt;
    return ray.Origin + ray.Direction * t;
}

bool MapInput::TapsPathEnd(DrawPath& hero, const Ray& ray) {
    const std::optional<glm::vec3> end = hero.PathEnd();
    if (!end) return false;
    // The ray is cut at the path end's own height, not at the terrain hit, so a hill or building
    // in front of the marker does not shift the result.
    const std::optional<glm::vec3> at = GroundPointAt(ray, end->y);
    return at && glm::distance(glm::vec2(at->x, at->z), glm::vec2(end->x, end->z)) <= END_MARKER_TAP_RADIUS;
}

std::optional<glm::vec3> MapInput::NearStationedHero(DrawPath* hero, const MapCastle& castle, const Ray& ray) {
    // Applies only to the selected hero standing in this very castle; for others the tap keeps its
    // usual meaning.
    if (!hero || hero->StationedCastle() != &castle) return std::nullopt;
    const glm::vec3 stand = castle.GarrisonPlace().GetTransform().Position();
    const glm::vec3 centre = castle.GetTransform().Position();
    const std::optional<glm::vec3> at = GroundPointAt(ray, stand.y);
    if (!at) return std::nullopt;
    // Before the gate: near the stand, and nearer to it than to the middle of the castle.
    const glm::vec2 ground(at->x, at->z);
    const float toStand = glm::distance(ground, glm::vec2(stand.x, stand.z));
    // Both tests must pass. With the stand at x 10 and the centre at x 14, a tap at x 11 is 1 from
    // the stand and 3 from the centre and counts; one at x 13 is nearer the centre and opens the
    // castle, even if the radius would cover it.
    if (toStand > NEAR_STATIONED_HERO_RADIUS || toStand >= glm::distance(ground, glm::vec2(centre.x, centre.z)))
        return std::nullopt;
    return at;
}

void MapInput::Tick(float /*dt*/) {
    World& world = GetWorld();
    const InputState& input = world.Input();
    // Presses on a widget or under an open modal belong to the interface and must not also move a
    // hero.
    if (input.PointerOverWidget || input.ModalOpen) return;
    std::optional<glm::vec2> press;
    if (!input.Touches.empty()) {
        const Touch& first = input.Touches.front();
        // Only the start of the first touch counts, so holding or dragging gives no repeated
        // orders. While any touch exists the mouse is ignored.
        if (first.Phase == Touch::Phases::Began) press = first.Position;
    } else if (input.MousePressed) {
        press = input.MousePosition;
    }
    if (!press) return;
    PlayerController* player = GetComponent<PlayerController>();
    Camera* camera = world.MainCamera();
    if (!player || !player->IsMine || !camera) return;
    const Ray ray = camera->ScreenPointToRay(*press);
    DrawPath* hero = CommandedHero();
    // The finish marker confirms the path wherever the camera shows it, whatever stands behind.
    if (hero && TapsPathEnd(*hero, ray)) {
        hero->ConfirmPath();
        return;
    }
    auto hit = world.GetPhysics().Raycast(ray, DrawPath::MAP_RAY_LAYER_MASK);
    if (!hit || !hit->Object) return;
    MapPresenter* presenter = MainController::CurrentPresenter();
    // Opening a castle needs the presenter; without one the tap falls through and the castle is
    // treated as a destination.
    if (MapCastle* castle = presenter ? TappedCastle(*hit->Object, hero) : nullptr) {
        // Close by the hero standing in the castle, the castle's walls take taps meant for the
        // ground in front of the gate: they plan a way out.
        if (std::optional<glm::vec3> ground = NearStationedHero(hero, *castle, ray)) {
            hero->GoToGround(*ground);
            return;
        }
        SelectCastle(*player, *castle);
        presenter->OpenCastle(*castle);
        return;
    }
    if (DrawPath* own = OwnHeroAt(*player, *hit->Object)) {
        DrawPath* selected = player->TargetMapHero.Get();
        // A running hero keeps the selection until it stops. The tap is used up either way, so it
        // never sends the selected hero towards the other one.
        if (own != selected && !(selected && selected->IsRunnig())) player->SetTargetMapHero(own);
        return;
    }
    // A castle tapped as a destination is selected; the camera stays for the second tap.
    if (MapCastle* castle = OwnCastleAt(*player, *hit->Object)) player->SetTargetMapCastle(castle, false);
    if (!hero) return;
    // Reached when the tap was neither a confirmation, a castle to open nor an own hero; the
    // object goes along with the point so that the hero can be sent to a site as well as to bare
    // ground.
    hero->GoTo(*hit->Object, hit->Point);
}

MapCastle* MapInput::TappedCastle(const SceneObject& hit, DrawPath* hero) const {
    PlayerController* player = GetComponent<PlayerController>();
    if (!player || !player->IsMine) return nullptr;
    for (const Ref<DrawPath>& own : player->MapHeroes) {
        // The garrison markers of all the player's heroes are tried first, whichever hero is
        // selected. A hit on a marker or on any child of it stands for that hero's castle.
        DrawPath* stationed = own.Get();
        SceneObject* marker = stationed ? stationed->CastleGarrison.Get() : nullptr;
        for (const SceneObject* at = &hit; marker && at; at = at->Parent())
            if (at == marker) return stationed->LastCastle.Get();
    }
    MapCastle* castle = hit.GetComponentInParent<MapCastle>();
    if (!castle || !player->Owns(castle)) return nullptr;
    // Without a commanded hero an own castle opens at once. With one, it opens only if that hero
    // stands in it; otherwise null lets Tick treat the castle as a place to go.
    if (!hero) return castle;
    return hero->StationedCastle() == castle ? castle : nullptr;
}
