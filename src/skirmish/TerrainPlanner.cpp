/*
 * Scatters hills by trial and error over a map whose river, crossings and sites must already be
 * placed, because each rolled hill is tested against them and dropped when it comes too close.
 */
#include "skirmish/TerrainPlanner.h"

#include <glm/geometric.hpp>

void TerrainPlanner::Plan(GeneratedMap& map, SkirmishRandom& random) {
    // About one hill for every 80 x 80 units of land.
    const int wanted = static_cast<int>(map.Side * map.Side / 6400.0f);
    map.Hills.clear();
    // Twelve tries per wanted hill bound the loop, so a crowded map simply ends with fewer: a side
    // of 400 wants 160000 / 6400 = 25 hills and stops after at most 300 tries.
    for (int attempt = 0; attempt < wanted * 12 && static_cast<int>(map.Hills.size()) < wanted; ++attempt) {
        GeneratedMap::Hill hill;
        hill.Radius = random.Between(14.0f, 32.0f);
        hill.Height = hill.Radius * random.Between(0.15f, STEEPEST);
        hill.Center = {random.Between(0.0f, map.Side), random.Between(0.0f, map.Side)};
        bool clear = map.DistanceToRiver(hill.Center) > hill.Radius + GeneratedMap::RIVER_REACH + 6.0f;
        for (const auto& crossing : map.Crossings)
            clear = clear && glm::distance(hill.Center, crossing.Center) > hill.Radius + 26.0f;
        for (const auto& site : map.Sites)
            clear = clear &&
                    glm::distance(hill.Center, site.Position) > hill.Radius + GeneratedMap::Footprint(site.Kind) + 6.0f;
        if (clear) map.Hills.push_back(hill);
    }
}
