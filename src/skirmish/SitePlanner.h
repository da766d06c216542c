#pragma once

#include "skirmish/GeneratedMap.h"
#include "skirmish/MapGenerationSettings.h"
#include "skirmish/SkirmishRandom.h"

#include <string>
#include <vector>

// The sites of a generated map. The capitals stand on a ring around the middle, between the
// river's banks; every seat gets the same share of the land around it (a mine of its own, a
// neutral castle, a free mine, catacombs, a shop, chests and sacks), laid out once and turned
// to each seat, so the map is fair by construction; a spot on the water or too close to another
// site moves to the nearest free one. No two sites overlap.
class SitePlanner {
public:
    // World units between a capital and the nearest neutral squad.
    static constexpr float CAPITAL_GUARD_CLEARANCE = 50.0f;
    // False when some site found no free spot (the roll is rolled again).
    static bool Plan(GeneratedMap& map, SkirmishRandom& random, const MapGenerationSettings& settings,
                     float riverAngle);

    // Whether a site of this kind may stand at the point: on the map, off the river and its
    // crossings, clear of every site already placed.
    static bool IsFree(const GeneratedMap& map, GeneratedMap::SiteKinds kind, glm::vec2 point);
    // The free spot nearest to `ideal` (searched outwards), or false.
    static bool FindSpot(const GeneratedMap& map, SkirmishRandom& random, GeneratedMap::SiteKinds kind, glm::vec2 ideal,
                         glm::vec2& spot);
    // The language keys of the castles' names, in the order they are given out.
    static const std::vector<std::string>& CastleNames();
};
