#pragma once

#include "platform/Result.h"

#include <string>

class BattleController;
class World;

// A battle fought straight from the command line: an empty world with the battle scene, the two
// squads from their templates and the battle screen; the first squad is the human player's and
// attacks. When the result panel is closed the program ends.
class BattleLauncher {
public:
    static constexpr const char* BATTLE_SCREEN_PATH = "Prefabs/UI/BattleScreen";

    // Builds the battle world and starts the battle on the next frame. Fails with a message for
    // the player when a template is missing or is not what it should be.
    static Result<BattleController*> Open(World& world, const std::string& squadA, const std::string& squadB,
                                          const std::string& battleScene);
};
