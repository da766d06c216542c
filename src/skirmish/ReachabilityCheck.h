#pragma once

#include "skirmish/GeneratedMap.h"

#include "platform/Result.h"

#include <string>
#include <vector>

class World;

// Whether a hero can walk from every capital's gate to every site of a generated map, on the
// navigation mesh the game bakes from the map's ground, bridges and sites.
class ReachabilityCheck {
public:
    static constexpr float REACH = 3.5f;  // world units: a way that ends this near the entry arrives

    // Builds the map's ground in `world` (replacing its scene) and walks every way. The list of
    // what could not be reached, empty when everything can; a failure when no mesh could be built.
    static Result<std::vector<std::string>> Unreachable(World& world, const GeneratedMap& map);
    // The same on the mesh of a world that already holds the map (a loaded scene).
    static std::vector<std::string> Walk(World& world, const GeneratedMap& map);
};
