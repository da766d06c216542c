#pragma once

#include "skirmish/GeneratedMap.h"
#include "skirmish/MapGenerationSettings.h"
#include "skirmish/StartScorer.h"

#include <string>

// Writes a generated map as a scene in the game's own content format, the same as the shipped
// missions': the mission game and its screens, the players with their races, the ground with its
// hills, river and roads, the bridges, the sites, the heroes and the skirmish's objective. The
// map's settings and the score of its starts stand in a comment at the top. The same map gives
// the same text byte for byte.
class SceneWriter {
public:
    static constexpr int START_GOLD = 500;
    // Each player who moves later in the day starts with this much more gold than the one before:
    // moving first is worth a head start to the mines and castles.
    static constexpr int LATER_MOVER_GOLD = 400;
    static int StartingGold(int player);
    static std::string Write(const GeneratedMap& map, const MapGenerationSettings& settings,
                             const StartScorer::Score& score, const std::string& sceneName);
    // Only what the navigation mesh is made of and the sites stand on: the ground, the bridges and
    // the sites (no players, screens or heroes), for the check that every site can be reached.
    static std::string WriteGround(const GeneratedMap& map);
    // A number as the scene writes it: at most two decimals, no trailing zeros.
    static std::string Number(float value);
    // The templates of the capitals' heroes and the garrison units, by race.
    static std::string HeroTemplate(const std::string& race);
};
