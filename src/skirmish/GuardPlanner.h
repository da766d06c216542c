#pragma once

#include "skirmish/GeneratedMap.h"
#include "skirmish/MapGenerationSettings.h"
#include "skirmish/SkirmishRandom.h"

#include <string>
#include <vector>

// The neutral squads of a generated map: a camp at one bank of every crossing, and the squads
// that guard the ways to castles and mines and the catacombs. Each grows stronger with its
// distance from the nearest capital, by steps of the squad templates below, shifted by the
// neutral strength.
class GuardPlanner {
public:
    static void Plan(GeneratedMap& map, SkirmishRandom& random, const MapGenerationSettings& settings);
    // The squad templates from the weakest to the strongest.
    static const std::vector<std::string>& Squads();
    // The step for a squad at this distance from the nearest capital.
    static int TierFor(float distance, float side, MapGenerationSettings::Strengths strength);
};
