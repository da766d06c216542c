#pragma once

#include "skirmish/GeneratedMap.h"
#include "skirmish/SkirmishRandom.h"

// The river: from one edge of the map through its middle, winding, to the opposite edge (or,
// on a map for an odd number of players, ending a little past the middle so that it runs
// between the capitals). Crossed by bridges and fords in turn, spread along its length.
class RiverPlanner {
public:
    // angle: the direction (radians) from the middle to where the river enters the map.
    static void Plan(GeneratedMap& map, SkirmishRandom& random, float angle, bool throughTheMiddle, int crossings);

private:
    static void PlaceCrossings(GeneratedMap& map, int crossings);
    static void CarveBands(GeneratedMap& map);
};
