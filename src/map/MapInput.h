#pragma once

#include "platform/Component.h"

class DrawPath;
class MapCastle;
class SceneObject;

// The human player's taps on the adventure map. It sits on a player's object (every player adds
// one) and, while that player IsMine, turns a touch that begins or a primary mouse press that is
// not over a screen control into a command on the player's selected hero: the first object hit
// on layer 0 (DrawPath::MAP_RAY_LAYER_MASK) under the tap becomes the hero's destination
// (DrawPath::GoTo). A hero in battle, held back from ticking or owned by another player is not
// commanded. With a screen shown, a tap on a castle of the player's own opens the castle screen
// instead when no hero is commanded or the commanded hero stands in that castle's garrison, and a
// tap on a garrisoned hero's marker opens its castle.
class MapInput : public Component {
public:
    static constexpr const char* TYPE_NAME = "MapInput";

    void Tick(float dt) override;

private:
    // The hero the tap would command, or none.
    DrawPath* CommandedHero() const;
    // The castle whose screen the tap on the object opens, or none.
    MapCastle* TappedCastle(const SceneObject& hit, DrawPath* hero) const;
};
