/*
 * Places a camp near each crossing where a spot is found, then gives every guard and catacombs
 * site on the map its tier and squad template. Plan needs the players' capitals, and other guarded
 * sites, to be in the map already, because tiers are measured from the capitals.
 */
#include "skirmish/GuardPlanner.h"

#include "skirmish/MapGeometry.h"
#include "skirmish/SitePlanner.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

const std::vector<std::string>& GuardPlanner::Squads() {
    static const std::vector<std::string> squads{"Prefabs/Squads/NeutralBandits", "Prefabs/Squads/NeutralImps",
                                                 "Prefabs/Squads/NeutralOgreAndHermit",
                                                 "Prefabs/Squads/NeutralOgreBand"};
    return squads;
}

// On a side of 320 a step is 32 units: distance 100 gives 3 - 1 = 2, which Weak lowers to 1 and
// Strong raises to 3. The clamp keeps the result a valid index into Squads.
int GuardPlanner::TierFor(float distance, float side, MapGenerationSettings::Strengths strength) {
    // A step for every tenth of the map's side beyond the first ones around the capital.
    int tier = static_cast<int>(distance / (side * 0.1f)) - 1;
    if (strength == MapGenerationSettings::Strengths::Weak) tier -= 1;
    if (strength == MapGenerationSettings::Strengths::Strong) tier += 1;
    return std::clamp(tier, 0, static_cast<int>(Squads().size()) - 1);
}

void GuardPlanner::Plan(GeneratedMap& map, SkirmishRandom& random, const MapGenerationSettings& settings) {
    // A camp at a bank of each crossing, beside the road so the way stays open but passes it.
    int bank = 0;
    for (const auto& crossing : map.Crossings) {
        // The bank alternates from crossing to crossing, and the count advances even when no spot
        // is found.
        const float side = bank++ % 2 == 0 ? 1.0f : -1.0f;
        // Across turned by a quarter turn, so still of unit length: the camp is sought 34 units
        // from the centre over the bank and 7 to the side.
        const glm::vec2 along(crossing.Across.y, -crossing.Across.x);
        const glm::vec2 ideal = crossing.Center + crossing.Across * (side * 34.0f) + along * 7.0f;
        glm::vec2 spot;
        // Without a free spot this crossing simply gets no camp.
        if (!SitePlanner::FindSpot(map, random, GeneratedMap::SiteKinds::Guard, ideal, spot)) continue;
        GeneratedMap::Site guard;
        guard.Kind = GeneratedMap::SiteKinds::Guard;
        guard.Position = spot;
        guard.Yaw = MapGeometry::YawFacing(crossing.Center - spot);
        map.Sites.push_back(guard);
    }
    std::vector<glm::vec2> capitals;
    // Capital must be set for every player, since its default of -1 is no index into Sites.
    for (const auto& player : map.Players)
        capitals.push_back(map.Sites[static_cast<std::size_t>(player.Capital)].Position);
    // Runs after the camps are added so that they get a tier and a squad too.
    for (auto& site : map.Sites) {
        if (site.Kind != GeneratedMap::SiteKinds::Guard && site.Kind != GeneratedMap::SiteKinds::Catacombs) continue;
        float nearest = 1.0e9f;
        for (glm::vec2 capital : capitals) nearest = std::min(nearest, glm::distance(capital, site.Position));
        site.Tier = TierFor(nearest, map.Side, settings.NeutralStrength);
        // Catacombs hide their treasure behind a squad a step stronger.
        if (site.Kind == GeneratedMap::SiteKinds::Catacombs)
            site.Tier = std::min(site.Tier + 1, static_cast<int>(Squads().size()) - 1);
        site.GuardTemplate = Squads()[static_cast<std::size_t>(site.Tier)];
    }
}
