/*
 * Tests a generated map by loading its ground into a world and asking the navigation mesh for a
 * way from each capital's entry to each site's entry. Unreachable loads the ground and makes sure
 * a mesh exists, then hands over to Walk, which collects a line of text for each way that falls
 * short. Walk can also be used alone on a world that already holds the map.
 */
#include "skirmish/ReachabilityCheck.h"

#include "skirmish/SceneWriter.h"

#include "platform/NavMesh.h"
#include "platform/Navigation.h"
#include "platform/World.h"

#include <glm/geometric.hpp>

namespace {
const char* KindName(GeneratedMap::SiteKinds kind) {
    switch (kind) {
        case GeneratedMap::SiteKinds::Capital: return "capital";
        case GeneratedMap::SiteKinds::Castle: return "castle";
        case GeneratedMap::SiteKinds::Mine: return "mine";
        case GeneratedMap::SiteKinds::Catacombs: return "catacombs";
        case GeneratedMap::SiteKinds::Shop: return "shop";
        case GeneratedMap::SiteKinds::Chest: return "chest";
        case GeneratedMap::SiteKinds::Sack: return "sack";
        case GeneratedMap::SiteKinds::Guard: return "neutral squad";
    }
    return "site";
}
}  // namespace

std::vector<std::string> ReachabilityCheck::Walk(World& world, const GeneratedMap& map) {
    std::vector<std::string> unreachable;
    const NavMesh* mesh = world.GetNavigation().Mesh();
    if (!mesh) return {"the map has no navigation mesh"};
    // The cost is seats times sites: 4 seats and 30 sites take 120 path searches, the capital's
    // way to itself included.
    for (std::size_t seat = 0; seat < map.Players.size(); ++seat) {
        const GeneratedMap::Site& capital = map.Sites[static_cast<std::size_t>(map.Players[seat].Capital)];
        const glm::vec2 gate = map.EntryPoint(capital);
        for (std::size_t i = 0; i < map.Sites.size(); ++i) {
            const glm::vec2 entry = map.EntryPoint(map.Sites[i]);
            auto path = mesh->FindPath({gate.x, 0.0f, gate.y}, {entry.x, 0.0f, entry.y});
            const bool arrives =
                path && !path->empty() && glm::distance(glm::vec2(path->back().x, path->back().z), entry) < REACH;
            // The number is the site's index in map.Sites, as in "mine 7 from the capital of seat
            // 1", and not the number in its scene id.
            if (!arrives)
                unreachable.push_back(std::string(KindName(map.Sites[i].Kind)) + " " + std::to_string(i) +
                                      " from the capital of seat " + std::to_string(seat));
        }
    }
    return unreachable;
}

Result<std::vector<std::string>> ReachabilityCheck::Unreachable(World& world, const GeneratedMap& map) {
    using R = Result<std::vector<std::string>>;
    auto loaded = world.LoadSceneFromText(SceneWriter::WriteGround(map), "generated ground");
    if (!loaded) return R::Fail(loaded.Error());
    // Tested before Walk, whose one-line answer for a missing mesh would otherwise look like an
    // unreachable site and make the generator roll on.
    if (!world.GetNavigation().Mesh()) return R::Fail("no navigation mesh could be built on the generated ground");
    return R::Ok(Walk(world, map));
}
