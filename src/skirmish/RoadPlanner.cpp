/*
 * Lays the roads of a map whose sites, river and crossings are already planned. Plan grows a
 * spanning tree over the site entries, then adds a ring between the capitals, and Join turns each
 * pair into a straight road or one led over a crossing.
 */
#include "skirmish/RoadPlanner.h"

#include "skirmish/MapGeometry.h"

#include <glm/geometric.hpp>

#include <limits>

// Without a crossing to use, the road runs straight even where it meets the river.
void RoadPlanner::Join(GeneratedMap& map, glm::vec2 from, glm::vec2 to) {
    if (!MapGeometry::CrossesLine(from, to, map.RiverLine) || map.Crossings.empty()) {
        map.Roads.push_back({from, to});
        return;
    }
    // Over the crossing that makes the shortest way.
    const GeneratedMap::Crossing* best = nullptr;
    float shortest = std::numeric_limits<float>::max();
    for (const auto& crossing : map.Crossings) {
        const float way = glm::distance(from, crossing.Center) + glm::distance(crossing.Center, to);
        if (way < shortest) {
            shortest = way;
            best = &crossing;
        }
    }
    // The banks on the two sides: the side of `from` first.
    glm::vec2 near = best->Center + best->Across * 14.0f, far = best->Center - best->Across * 14.0f;
    // Puts the bank nearer to the start first, so that the road does not pass over the river and
    // double back.
    if (glm::distance(from, far) < glm::distance(from, near)) std::swap(near, far);
    map.Roads.push_back({from, near, far, to});
}

void RoadPlanner::Plan(GeneratedMap& map) {
    map.Roads.clear();
    std::vector<glm::vec2> entries;
    for (const auto& site : map.Sites)
        if (site.Kind != GeneratedMap::SiteKinds::Guard) entries.push_back(map.EntryPoint(site));
    const std::size_t count = entries.size();
    if (count < 2) return;
    // Prim's tree over straight distances; a stretch over the river counts as the way round.
    auto cost = [&](std::size_t a, std::size_t b) {
        float distance = glm::distance(entries[a], entries[b]);
        // Adding the map's side makes river stretches a last resort: on a side of 200, two entries
        // 30 apart across the water cost 230 and lose to 150 on the same bank.
        if (MapGeometry::CrossesLine(entries[a], entries[b], map.RiverLine)) distance += map.Side;
        return distance;
    };
    std::vector<bool> joined(count, false);
    // For an entry outside the tree, nearest holds its cheapest cost to the tree and from the
    // joined entry that gives it.
    std::vector<float> nearest(count, std::numeric_limits<float>::max());
    std::vector<std::size_t> from(count, 0);
    joined[0] = true;
    for (std::size_t i = 1; i < count; ++i) {
        nearest[i] = cost(0, i);
        from[i] = 0;
    }
    // Each pass joins one more entry, so 10 entries get 9 tree roads.
    for (std::size_t added = 1; added < count; ++added) {
        std::size_t next = 0;
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < count; ++i)
            if (!joined[i] && nearest[i] < best) {
                best = nearest[i];
                next = i;
            }
        joined[next] = true;
        Join(map, entries[from[next]], entries[next]);
        for (std::size_t i = 0; i < count; ++i)
            if (!joined[i] && cost(next, i) < nearest[i]) {
                nearest[i] = cost(next, i);
                from[i] = next;
            }
    }
    // The capitals' roads to their neighbours on the ring.
    const std::size_t players = map.Players.size();
    // With two players the ring would lay the same road twice, so it is left to the tree. Four
    // seats give 0-1, 1-2, 2-3 and 3-0.
    for (std::size_t seat = 0; seat < players && players > 2; ++seat) {
        const auto& a = map.Sites[static_cast<std::size_t>(map.Players[seat].Capital)];
        const auto& b = map.Sites[static_cast<std::size_t>(map.Players[(seat + 1) % players].Capital)];
        Join(map, map.EntryPoint(a), map.EntryPoint(b));
    }
}
