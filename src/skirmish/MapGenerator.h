#pragma once

#include "skirmish/GeneratedMap.h"
#include "skirmish/MapGenerationSettings.h"
#include "skirmish/StartScorer.h"

#include "platform/Result.h"

#include <string>
#include <vector>

// Makes a skirmish map: rolls several maps from the settings' seed (the river, the capitals and
// the seats' shares, the hills, the guards, the roads), scores their starts, and keeps the
// fairest roll whose every site can be reached from every capital on the navigation mesh (a roll
// that fails the walk is passed over and another one rolled). Uses its own random source only.
class MapGenerator {
public:
    static constexpr int MAX_ROLLS = 24;  // rolls tried in all before the generator gives up

    struct Generated {
        GeneratedMap Map;
        StartScorer::Score Score;
        std::string Scene;  // the scene's XML text
        int Rolls = 0;      // rolls made, failed ones included
    };
    // contentRoots: where the site and squad templates are found (the game's content folders).
    // The generator bakes navigation meshes in a world of its own: call it while no game world
    // runs on this thread.
    static Result<Generated> Generate(const MapGenerationSettings& settings,
                                      const std::vector<std::string>& contentRoots,
                                      const std::string& sceneName = "Skirmish");
    // One roll of the map, unscored and unchecked; false when some site found no room.
    static bool Roll(const MapGenerationSettings& settings, std::uint64_t seed, GeneratedMap& map);
    // The chance of a race's first hero squad against each step of guards, from the win-chance
    // engine (fought once per process and kept).
    static StartScorer::Odds Odds(const std::vector<std::string>& contentRoots);
};
