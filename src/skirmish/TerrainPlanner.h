#pragma once

#include "skirmish/GeneratedMap.h"
#include "skirmish/SkirmishRandom.h"

// The hills of a generated map: rolled on open land, clear of the river, its crossings and the
// sites (which stand on level ground), and gentle enough to walk over.
class TerrainPlanner {
public:
    static void Plan(GeneratedMap& map, SkirmishRandom& random);
    static constexpr float STEEPEST = 0.35f;  // a hill's height per unit of its radius
};
