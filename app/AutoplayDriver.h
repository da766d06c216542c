#pragma once

class World;

// Stands in for the player at the controls while the game plays itself (--autoplay): a battle
// that waits for the human player's command is fought automatically, and a battle result that
// waits to be confirmed is confirmed, the found-items panels are closed and dialogs are read at
// once, so that no turn waits on a panel nobody will close.
class AutoplayDriver {
public:
    // Called once a frame after the world's frame.
    static void Frame(World& world);
};
