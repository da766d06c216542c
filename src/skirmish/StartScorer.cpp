/*
 * Rates each player's start by the way from its capital's gate to the other sites. Way measures
 * the distance with the river in mind; Rate turns it into values that fade with distance, adds
 * them up per seat and reports the gap between the best and worst start. The players' Capital and
 * Mine indices must be set beforehand.
 */
#include "skirmish/StartScorer.h"

#include "skirmish/MapGeometry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

// Across the river the way goes through the centre of whichever crossing makes it shortest: 30
// units to a bridge and 40 beyond it count as 70. With no crossings it falls back to the straight
// line.
float StartScorer::Way(const GeneratedMap& map, glm::vec2 from, glm::vec2 to) {
    if (!MapGeometry::CrossesLine(from, to, map.RiverLine) || map.Crossings.empty()) return glm::distance(from, to);
    float best = 1.0e9f;
    for (const auto& crossing : map.Crossings)
        best = std::min(best, glm::distance(from, crossing.Center) + glm::distance(crossing.Center, to));
    return best;
}

StartScorer::Score StartScorer::Rate(const GeneratedMap& map, const Odds& odds) {
    using Kinds = GeneratedMap::SiteKinds;
    Score score;
    const float reach = map.Side * 0.25f;  // a day or two of walking
    float best = -1.0e9f, worst = 1.0e9f;
    for (std::size_t seat = 0; seat < map.Players.size(); ++seat) {
        const GeneratedMap::Player& player = map.Players[seat];
        const glm::vec2 gate = map.EntryPoint(map.Sites[static_cast<std::size_t>(player.Capital)]);
        Start start;
        // These stay at 1.0e9 when the map has no such site.
        start.NearestMine = start.NearestCastle = start.NearestGuard = 1.0e9f;
        int nearestGuardTier = 0;
        for (std::size_t i = 0; i < map.Sites.size(); ++i) {
            const GeneratedMap::Site& site = map.Sites[i];
            if (static_cast<int>(i) == player.Capital || static_cast<int>(i) == player.Mine) continue;
            const float way = Way(map, gate, map.EntryPoint(site));
            // On a side of 400 the reach is 100, so a free mine 100 away adds 3 times 0.37, about
            // 1.1.
            const float pull = std::exp(-way / reach);
            switch (site.Kind) {
                case Kinds::Mine:
                    if (site.Owner < 0) {
                        start.NearestMine = std::min(start.NearestMine, way);
                        start.Value += 3.0f * pull;
                    }
                    break;
                case Kinds::Castle:
                    start.NearestCastle = std::min(start.NearestCastle, way);
                    start.Value += 4.0f * pull;
                    break;
                case Kinds::Catacombs: start.Value += 2.0f * pull * odds(player.Race, site.Tier); break;
                case Kinds::Shop:
                case Kinds::Chest:
                case Kinds::Sack: start.Value += pull; break;
                case Kinds::Guard: {
                    if (way < start.NearestGuard) {
                        start.NearestGuard = way;
                        nearestGuardTier = site.Tier;
                    }
                    // A guard costs less the better the odds against it, nothing at odds of 1, and
                    // its effect fades faster than the other sites'.
                    start.Value -= 2.0f * std::exp(-way / (reach * 0.6f)) * (1.0f - odds(player.Race, site.Tier));
                    break;
                }
                case Kinds::Capital: break;
            }
        }
        start.GuardOdds = odds(player.Race, nearestGuardTier);
        best = std::max(best, start.Value);
        worst = std::min(worst, start.Value);
        score.Starts.push_back(start);
    }
    // Without players the starting bounds would give a huge negative spread, so it is set to 0.
    score.Spread = score.Starts.empty() ? 0.0f : best - worst;
    return score;
}
