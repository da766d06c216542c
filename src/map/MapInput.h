#pragma once

#include "platform/Component.h"

class DrawPath;

// The human player's taps on the adventure map. It sits on a player's object (every player adds
// one) and, while that player IsMine, turns a touch that begins or a primary mouse press that is
// not over a screen control into a command on the player's selected hero: the first object hit
// on layer 0 (DrawPath::MAP_RAY_LAYER_MASK) under the tap becomes the hero's destination
// (DrawPath::GoTo). A hero in battle, held back from ticking or owned by another player is not
// commanded.
class MapInput : public Component {
public:
    static constexpr const char* TYPE_NAME = "MapInput";

    void Tick(float dt) override;

private:
    // The hero the tap would command, or none.
    DrawPath* CommandedHero() const;
};
