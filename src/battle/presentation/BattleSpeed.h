#pragma once

// How fast the battles the window shows play: 1, 2 or 4 times as fast as their animations and
// waits are made. The choice is kept in the settings store, so it lasts across battles and
// restarts; the battle view runs the world's clock at this speed while a battle is shown.
class BattleSpeed {
public:
    static constexpr const char* SETTING = "BattleSpeed";  // settings store key: "1", "2" or "4"
    static constexpr int SLOWEST = 1;
    static constexpr int FASTEST = 4;

    // The stored speed; SLOWEST when none is stored or the stored text is no speed of the game.
    static int Stored();
    // The speed after `speed` in the button's cycle 1, 2, 4, 1; SLOWEST after anything else.
    static int Next(int speed);
    // Stores the next speed after the stored one and returns it.
    static int Cycle();
};
