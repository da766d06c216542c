#pragma once

#include "platform/Component.h"

#include <glm/glm.hpp>

#include <optional>

class DrawPath;
class MapCastle;
class PlayerController;
class SceneObject;
struct Ray;

// The human player's taps on the adventure map. It sits on a player's object (every player adds
// one) and, while that player IsMine, turns a touch that begins or a primary mouse press that is
// not over a screen control (and while no modal panel shows) into a command: a tap on one of the
// player's own heroes selects that hero and plans nothing; any other first object hit on layer 0
// (DrawPath::MAP_RAY_LAYER_MASK) under the tap becomes the selected hero's destination
// (DrawPath::GoTo), and when it is one of the player's own castles that castle is selected too.
// A hero in battle, held back from ticking or owned by another player is not commanded, and the
// selection does not change while the selected hero runs. A tap on the finish marker of the
// commanded hero's path walks it, wherever the camera has gone since the path was planned. With a
// screen shown, a tap on a castle of the player's own opens the castle screen instead when no hero
// is commanded or the commanded hero stands in that castle's garrison (unless the tap meets the
// ground close by the hero's stand: that plans a way out), and a tap on a garrisoned hero's marker
// opens its castle. Choosing a destination never moves the camera.
class MapInput : public Component {
public:
    static constexpr const char* TYPE_NAME = "MapInput";
    static constexpr float END_MARKER_TAP_RADIUS = 1.0f;       // world units around the path's end
    static constexpr float NEAR_STATIONED_HERO_RADIUS = 5.0f;  // world units around the castle's gate stand

    void Tick(float dt) override;

    // Where the ray meets the level plane at the height, or none when it never does.
    static std::optional<glm::vec3> GroundPointAt(const Ray& ray, float height);

private:
    // The ray passes through the finish marker of the hero's drawn path.
    static bool TapsPathEnd(DrawPath& hero, const Ray& ray);
    // The ground point of a tap on the castle the hero stands in, when it lies close by the stand
    // before the gate (within NEAR_STATIONED_HERO_RADIUS, and nearer to the stand than to the
    // castle's middle); none otherwise.
    static std::optional<glm::vec3> NearStationedHero(DrawPath* hero, const MapCastle& castle, const Ray& ray);
    // The hero the tap would command, or none.
    DrawPath* CommandedHero() const;
    // The castle whose screen the tap on the object opens, or none.
    MapCastle* TappedCastle(const SceneObject& hit, DrawPath* hero) const;
    // The player's own hero under the tap (not in battle, on the map), or none.
    static DrawPath* OwnHeroAt(PlayerController& player, SceneObject& hit);
    // The player's own castle under the tap, or none.
    static MapCastle* OwnCastleAt(PlayerController& player, SceneObject& hit);
    // The tapped own castle becomes the selected castle (the map screen then opens its screen).
    static void SelectCastle(PlayerController& player, MapCastle& castle);
};
