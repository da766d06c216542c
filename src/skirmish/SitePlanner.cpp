/*
 * Fills a map with its sites in three passes: the capitals on a ring, a mine beside each, then one
 * rolled share of sites repeated for every seat at that seat's angle. Each placement asks
 * FindSpot, which tests points with IsFree against the river, the crossings and the sites already
 * in map.Sites, so a site must be pushed before the next one is searched for. Players refer to
 * their sites by index into map.Sites, so entries may be appended but not removed or reordered.
 * All passes draw from the same random source, so one draw more or less shifts everything rolled
 * after it.
 */
#include "skirmish/SitePlanner.h"

#include "skirmish/MapGeometry.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {
using Kinds = GeneratedMap::SiteKinds;
constexpr float PI = 3.14159265f;

glm::vec2 Direction(float angle) { return {std::cos(angle), std::sin(angle)}; }

// A site of a seat's share, in the seat's own frame: out from the middle towards the capital,
// and turned from that direction by an angle.
struct ShareSpot {
    Kinds Kind;
    // Rolled up to 0.44 at most, which keeps the ideal point inside the map, since the edge is 0.5
    // from the middle.
    float Radius;  // fraction of the map's side, from the middle
    // Rolled within 0.8 either way, so a share's ideal points stay inside the seat's own wedge:
    // with four players half a wedge is 45 degrees and the turn is at most 36.
    float Turn;    // fraction of half the angle between two capitals, -1 to 1
    std::vector<std::string> Items;
};

const std::vector<std::string> SMALL_FINDS{"Prefabs/Items/HealingPotion", "Prefabs/Items/LeatherBoots",
                                           "Prefabs/Items/PotionOfStrength", "Prefabs/Items/StoneSkinPotion"};
const std::vector<std::string> RICH_FINDS{"Prefabs/Items/GreatHealingPotion", "Prefabs/Items/RingOfAccuracy",
                                          "Prefabs/Items/AmuletOfGuarding",   "Prefabs/Items/OrbOfWisdom",
                                          "Prefabs/Items/BootsOfSwiftness",   "Prefabs/Items/WarBanner",
                                          "Prefabs/Items/ResurrectionPotion"};
// The healing potion is listed twice, so a shop's items hold two of it. The stock is fixed and
// takes no draw.
const std::vector<std::string> SHOP_GOODS{"Prefabs/Items/HealingPotion",      "Prefabs/Items/HealingPotion",
                                          "Prefabs/Items/GreatHealingPotion", "Prefabs/Items/ResurrectionPotion",
                                          "Prefabs/Items/PotionOfStrength",   "Prefabs/Items/StoneSkinPotion",
                                          "Prefabs/Items/LeatherBoots",       "Prefabs/Items/AmuletOfGuarding"};

// The list must not be empty: Below gives 0 for a count of 0, and that index would be out of
// range.
std::string Pick(SkirmishRandom& random, const std::vector<std::string>& from) {
    return from[static_cast<std::size_t>(random.Below(static_cast<int>(from.size())))];
}

// What a seat's share holds, by the map's size and how many share it.
std::vector<ShareSpot> RollShare(SkirmishRandom& random, const MapGenerationSettings& settings) {
    // Each step adds a mine and a chest to a seat's share, and the last one also a castle,
    // catacombs and a sack. With four players a share is 6, 8 or 13 sites.
    const int extra = settings.Size == MapGenerationSettings::Sizes::Small    ? 0
                      : settings.Size == MapGenerationSettings::Sizes::Medium ? 1
                                                                              : 2;
    const bool crowded = settings.Size == MapGenerationSettings::Sizes::Small && settings.Players > 4;
    std::vector<ShareSpot> share;
    auto add = [&](Kinds kind, float nearest, float farthest) {
        // Braces evaluate their contents from left to right, so the radius is drawn before the
        // turn on every compiler. Parentheses would not promise that order, and a seed could then
        // give different maps.
        ShareSpot spot{kind, random.Between(nearest, farthest), random.Between(-0.8f, 0.8f), {}};
        if (kind == Kinds::Chest) spot.Items = {Pick(random, RICH_FINDS), Pick(random, SMALL_FINDS)};
        if (kind == Kinds::Sack) spot.Items = {Pick(random, SMALL_FINDS)};
        if (kind == Kinds::Catacombs) spot.Items = {Pick(random, RICH_FINDS), Pick(random, RICH_FINDS)};
        if (kind == Kinds::Shop) spot.Items = SHOP_GOODS;
        share.push_back(spot);
    };
    if (!crowded || extra > 0) add(Kinds::Castle, 0.18f, 0.26f);
    add(Kinds::Mine, 0.14f, 0.30f);
    add(Kinds::Catacombs, 0.12f, 0.28f);
    // Left out only on a small map with more than four players, the same case that drops the
    // castle above.
    if (settings.Players <= 4 || extra > 0) add(Kinds::Shop, 0.16f, 0.34f);
    add(Kinds::Chest, 0.10f, 0.40f);
    add(Kinds::Sack, 0.20f, 0.44f);
    for (int i = 0; i < extra; ++i) {
        add(Kinds::Mine, 0.22f, 0.44f);
        add(Kinds::Chest, 0.12f, 0.44f);
    }
    if (extra == 2) {
        add(Kinds::Castle, 0.28f, 0.40f);
        add(Kinds::Catacombs, 0.30f, 0.44f);
        add(Kinds::Sack, 0.12f, 0.40f);
    }
    return share;
}

// A site at the spot, facing `towards` (its gate on that side), in a seat's share.
GeneratedMap::Site Placed(Kinds kind, glm::vec2 spot, glm::vec2 towards, int seat) {
    GeneratedMap::Site site;
    site.Kind = kind;
    site.Position = spot;
    site.Yaw = MapGeometry::YawFacing(towards - spot);
    site.Seat = seat;
    return site;
}

// Guards for the way to a neutral castle or a free mine: in front of it, towards the capital.
void GuardTheWay(GeneratedMap& map, SkirmishRandom& random, std::size_t siteIndex, glm::vec2 capital) {
    // This reference into map.Sites is good only until the push_back below, which may move the
    // vector's storage. The new guard is built, reading site.Seat, before that happens.
    const GeneratedMap::Site& site = map.Sites[siteIndex];
    const glm::vec2 entry = map.EntryPoint(site);
    const glm::vec2 toCapital = glm::normalize(capital - entry);
    glm::vec2 spot;
    // A guard without a free spot is simply left out; unlike the other sites it does not fail the
    // plan.
    if (!SitePlanner::FindSpot(map, random, Kinds::Guard, entry + toCapital * 9.0f, spot)) return;
    map.Sites.push_back(Placed(Kinds::Guard, spot, capital, site.Seat));
}
}  // namespace

const std::vector<std::string>& SitePlanner::CastleNames() {
    static const std::vector<std::string> names{
        "Westholm",  "Grimhold",   "Bloodfang",   "Stonetusk", "Eastwatch", "Ashford",   "Brightwater", "Coldharbour",
        "Dunmere",   "Elmstead",   "Fallowmere",  "Greywater", "Highcliff", "Ironbrook", "Kingsbarrow", "Larkspur",
        "Mirefield", "Northhaven", "Oakenshield", "Ravenmoor", "Stormgate", "Thornwall", "Umberlee",    "Wyvernrest"};
    return names;
}

// Distances are measured between centres, so each limit adds the footprints involved to a gap.
// Sites not yet placed are unknown here, which makes the order of placement matter.
bool SitePlanner::IsFree(const GeneratedMap& map, Kinds kind, glm::vec2 point) {
    const float footprint = GeneratedMap::Footprint(kind);
    const float margin = footprint + 8.0f;
    if (point.x < margin || point.y < margin || point.x > map.Side - margin || point.y > map.Side - margin)
        return false;
    if (map.DistanceToRiver(point) < GeneratedMap::RIVER_REACH + footprint + 4.0f) return false;
    for (const auto& crossing : map.Crossings)
        if (glm::distance(point, crossing.Center) < footprint + 22.0f) return false;
    for (const auto& site : map.Sites) {
        // Ordinary sites keep 4 units between their footprints, and 16 around a capital. For a
        // guard the capital's clearance replaces the sum and is a plain distance between centres.
        // The wider rule applies only when the capital is already placed, so capitals have to come
        // first.
        float clearance = footprint + GeneratedMap::Footprint(site.Kind) + 4.0f;
        // The land before a capital's gate stays open: its heroes step out without meeting a
        // neutral squad on their doorstep.
        if (site.Kind == Kinds::Capital && kind != Kinds::Capital)
            clearance = kind == Kinds::Guard ? CAPITAL_GUARD_CLEARANCE : clearance + 12.0f;
        if (glm::distance(point, site.Position) < clearance) return false;
    }
    return true;
}

// On failure `spot` is left untouched, so callers must check the result before using it.
bool SitePlanner::FindSpot(const GeneratedMap& map, SkirmishRandom& random, Kinds kind, glm::vec2 ideal,
                           glm::vec2& spot) {
    // A free ideal point costs no draw, so the number of draws depends on the terrain and the
    // sites placed before.
    if (IsFree(map, kind, ideal)) {
        spot = ideal;
        return true;
    }
    for (int attempt = 1; attempt <= 240; ++attempt) {
        // Each attempt tries one random direction, a little farther out each time: 2.5 units at
        // the first and 122 at the last.
        const float reach = 2.0f + static_cast<float>(attempt) * 0.5f;
        const glm::vec2 candidate = ideal + Direction(random.Between(0.0f, 2.0f * PI)) * reach;
        if (IsFree(map, kind, candidate)) {
            spot = candidate;
            return true;
        }
    }
    return false;
}

bool SitePlanner::Plan(GeneratedMap& map, SkirmishRandom& random, const MapGenerationSettings& settings,
                       float riverAngle) {
    const int players = settings.Players;
    const glm::vec2 middle(map.Side * 0.5f);
    const float ring = map.Side * (players <= 4 ? 0.36f : 0.39f);
    // The full circle is shared equally, so half a wedge is pi over the number of players: 45
    // degrees for four, which puts the capitals at 45, 135, 225 and 315 degrees from the river's
    // angle.
    const float halfWedge = PI / static_cast<float>(players);
    // A copy, because the shuffle below must not disturb the static list that every call shares.
    std::vector<std::string> names = CastleNames();
    // The names are given out in a rolled order.
    for (std::size_t i = names.size(); i > 1; --i)
        std::swap(names[i - 1], names[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
    std::size_t nextName = 0;
    // Capitals and neutral castles take names from the same list of 24, starting over when it runs
    // out. A seat with the largest share uses three, so eight such seats use each name once.
    auto name = [&]() { return names[nextName++ % names.size()]; };

    // Capitals, half a wedge off the river's line so the river runs between them.
    map.Players.assign(static_cast<std::size_t>(players), {});
    // The planned angles are kept for the shares, even where FindSpot moved a capital off its
    // ideal point.
    std::vector<float> angles;
    for (int seat = 0; seat < players; ++seat) {
        const float angle = riverAngle + halfWedge * static_cast<float>(2 * seat + 1);
        angles.push_back(angle);
        glm::vec2 spot;
        if (!FindSpot(map, random, Kinds::Capital, middle + Direction(angle) * ring, spot)) return false;
        GeneratedMap::Site capital = Placed(Kinds::Capital, spot, middle, seat);
        capital.Owner = seat;
        capital.Name = name();
        map.Players[static_cast<std::size_t>(seat)].Race = settings.RaceOf(seat);
        // The index is taken before the push, when the size equals the place the capital is about
        // to get.
        map.Players[static_cast<std::size_t>(seat)].Capital = static_cast<int>(map.Sites.size());
        map.Sites.push_back(capital);
    }
    // Each seat's own mine, beside its capital.
    const float mineDistance = random.Between(38.0f, 48.0f);
    // Rolled once for all seats, so every mine lies at the same distance and on the same side as
    // seen from its capital, about 52 to 92 degrees off the direction to the middle.
    const float mineTurn = random.Between(0.9f, 1.6f) * (random.Below(2) == 0 ? 1.0f : -1.0f);
    for (int seat = 0; seat < players; ++seat) {
        const glm::vec2 capital =
            map.Sites[static_cast<std::size_t>(map.Players[static_cast<std::size_t>(seat)].Capital)].Position;
        // Measured from where the capital really stands, since the search may have moved it along
        // or off the ring.
        const float inward = std::atan2(middle.y - capital.y, middle.x - capital.x);
        glm::vec2 spot;
        if (!FindSpot(map, random, Kinds::Mine, capital + Direction(inward + mineTurn) * mineDistance, spot))
            return false;
        GeneratedMap::Site mine = Placed(Kinds::Mine, spot, capital, seat);
        mine.Owner = seat;
        map.Players[static_cast<std::size_t>(seat)].Mine = static_cast<int>(map.Sites.size());
        map.Sites.push_back(mine);
    }
    // The shares, the same for every seat.
    const std::vector<ShareSpot> share = RollShare(random, settings);
    // Seats are the inner loop, so every seat gets its copy of one spot before any seat gets the
    // next, and no seat uses up the free land first.
    for (const ShareSpot& planned : share) {
        for (int seat = 0; seat < players; ++seat) {
            // With four players, a seat at 45 degrees and a turn of 0.5, the site is aimed at 67.5
            // degrees.
            const float angle = angles[static_cast<std::size_t>(seat)] + planned.Turn * halfWedge;
            const glm::vec2 ideal = middle + Direction(angle) * (planned.Radius * map.Side);
            glm::vec2 spot;
            // One failed site fails the whole plan, and the sites pushed so far stay in the map.
            if (!FindSpot(map, random, planned.Kind, ideal, spot)) return false;
            const glm::vec2 capital =
                map.Sites[static_cast<std::size_t>(map.Players[static_cast<std::size_t>(seat)].Capital)].Position;
            GeneratedMap::Site site = Placed(planned.Kind, spot, capital, seat);
            // The items were rolled with the share, so every seat finds the same ones.
            site.ItemTemplates = planned.Items;
            if (site.Kind == Kinds::Castle) site.Name = name();
            map.Sites.push_back(site);
            // The site has to be in map.Sites by now, as the guard is placed by its index and must
            // keep clear of it.
            if (site.Kind == Kinds::Castle || site.Kind == Kinds::Mine)
                GuardTheWay(map, random, map.Sites.size() - 1, capital);
        }
    }
    return true;
}
