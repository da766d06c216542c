#pragma once

#include "skirmish/GeneratedMap.h"

// The roads of a generated map: the shortest net that joins every site's entry (a spanning tree),
// and a road from each capital to its neighbours'; a road that would meet the river goes over
// the nearest crossing instead.
class RoadPlanner {
public:
    static void Plan(GeneratedMap& map);
    static constexpr float WIDTH = 5.0f;

private:
    static void Join(GeneratedMap& map, glm::vec2 from, glm::vec2 to);
};
