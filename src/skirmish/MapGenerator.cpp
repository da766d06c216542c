/*
 * Makes a skirmish map by rolling candidates from seeds derived from the settings' seed, rating
 * their starts and returning the first, in order of fairness, whose sites can all be walked to.
 * Generate drives the work: it checks the settings, takes the win odds, collects candidates with
 * Roll, sorts them by spread and walks them in a world of its own. When none passes, it goes on
 * rolling one map at a time up to MAX_ROLLS. The odds table is shared by the whole process behind
 * a mutex, and the chosen map goes to SceneWriter for its text.
 */
#include "skirmish/MapGenerator.h"

#include "skirmish/GuardPlanner.h"
#include "skirmish/ReachabilityCheck.h"
#include "skirmish/RiverPlanner.h"
#include "skirmish/RoadPlanner.h"
#include "skirmish/SceneWriter.h"
#include "skirmish/SitePlanner.h"
#include "skirmish/SkirmishRandom.h"
#include "skirmish/TerrainPlanner.h"

#include "battle/WinChance.h"
#include "units/UniteSquad.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {
constexpr int ODDS_BATTLES = 48;  // battles fought for each race and step of guards
constexpr float PI = 3.14159265f;

// The squad a race's hero brings from its castle.
std::string FirstSquad(const std::string& race) {
    if (race == "Horde") return "Prefabs/Squads/HordeSquad";
    if (race == "Unholy") return "Prefabs/Squads/UnholyNecromancerSquad";
    return "Prefabs/Squads/HumanHeroSquad";
}

// Null both for a prefab that failed to build and for one with no squad in it; Odds then keeps its
// even chance.
UniteSquad* SquadOf(Result<SceneObject*>& built) {
    if (!built) return nullptr;
    return (*built)->GetComponentInChildren<UniteSquad>();
}
}  // namespace

bool MapGenerator::Roll(const MapGenerationSettings& settings, std::uint64_t seed, GeneratedMap& map) {
    SkirmishRandom random(seed);
    // Clears whatever the caller's map held, so that nothing of an earlier roll is mixed in.
    map = GeneratedMap{};
    map.Side = settings.Side();
    // The planners that take the random source draw from it one after another, so adding, dropping
    // or moving a draw changes the map a seed gives.
    const float riverAngle = random.Between(0.0f, 2.0f * PI);
    const int crossings = settings.Size == MapGenerationSettings::Sizes::Small    ? 2
                          : settings.Size == MapGenerationSettings::Sizes::Medium ? 3
                                                                                  : 4;
    // An even number of players has the river run through the middle between them; an odd one
    // sees it end a little past the middle, so it never runs through a capital.
    RiverPlanner::Plan(map, random, riverAngle, settings.Players % 2 == 0, crossings);
    if (!SitePlanner::Plan(map, random, settings, riverAngle)) return false;
    GuardPlanner::Plan(map, random, settings);
    TerrainPlanner::Plan(map, random);
    // Comes last because the roads need the site entries, the river line and the crossings in
    // place.
    RoadPlanner::Plan(map);
    return true;
}

// The lock is held through the battles, so a second thread waits for the table instead of filling
// it too. Later calls find it filled and leave their contentRoots unread.
StartScorer::Odds MapGenerator::Odds(const std::vector<std::string>& contentRoots) {
    static std::mutex guard;
    static std::map<std::pair<std::string, int>, float> kept;
    std::lock_guard<std::mutex> lock(guard);
    // Every race and step is fought at once, in a world of its own, the first time.
    if (kept.empty()) {
        WorldOptions options;
        options.ContentRoots = contentRoots;
        World world(options);
        for (const std::string& race : MapGenerationSettings::KnownRaces()) {
            const auto& squads = GuardPlanner::Squads();
            for (std::size_t tier = 0; tier < squads.size(); ++tier) {
                auto hero = world.Instantiate(FirstSquad(race), nullptr);
                auto guards = world.Instantiate(squads[tier], nullptr);
                UniteSquad* attacker = SquadOf(hero);
                UniteSquad* defender = SquadOf(guards);
                // An even chance stands when either squad is missing; otherwise 36 wins in 48
                // battles give 0.75.
                float chance = 0.5f;
                if (attacker && defender)
                    chance = static_cast<float>(WinChance::CountWins(*attacker, *defender, 7 + tier, ODDS_BATTLES)) /
                             static_cast<float>(ODDS_BATTLES);
                kept[{race, static_cast<int>(tier)}] = chance;
            }
        }
    }
    // Copied while the lock is held, so the returned function can be called later without locking.
    const auto table = kept;
    return [table](const std::string& race, int tier) {
        auto found = table.find({race, tier});
        return found == table.end() ? 0.5f : found->second;
    };
}

Result<MapGenerator::Generated> MapGenerator::Generate(const MapGenerationSettings& settings,
                                                       const std::vector<std::string>& contentRoots,
                                                       const std::string& sceneName) {
    using R = Result<Generated>;
    if (auto checked = settings.Check(); !checked) return R::Fail(checked.Error());
    const StartScorer::Odds odds = Odds(contentRoots);
    // The rolls that placed every site, fairest first.
    struct Candidate {
        GeneratedMap Map;
        StartScorer::Score Score;
        int Index = 0;
    };
    std::vector<Candidate> candidates;
    int rolls = 0;
    // Stops at the wanted number of placed maps or at MAX_ROLLS, whichever comes first: with 4
    // wanted and one roll that found no room, indexes 0 to 4 are used and rolls ends at 5.
    for (int index = 0; index < MAX_ROLLS && static_cast<int>(candidates.size()) < settings.Rolls; ++index) {
        ++rolls;
        Candidate candidate;
        candidate.Index = index;
        if (!Roll(settings, SkirmishRandom::Derive(settings.Seed, static_cast<std::uint64_t>(index)), candidate.Map))
            continue;
        candidate.Score = StartScorer::Rate(candidate.Map, odds);
        candidates.push_back(std::move(candidate));
    }
    // A smaller spread is fairer. The stable sort leaves equal spreads in roll order, so ties are
    // settled the same way on each run.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Score.Spread < b.Score.Spread; });
    WorldOptions options;
    options.ContentRoots = contentRoots;
    World world(options);
    std::string lastFault = "no roll found room for every site";
    // The fairest roll that passes the walk; when none does, more rolls are made.
    for (int next = rolls;; ++next) {
        for (Candidate& candidate : candidates) {
            auto unreachable = ReachabilityCheck::Unreachable(world, candidate.Map);
            // A ground that cannot be loaded or meshed ends the whole generation, while an
            // unreachable site merely passes over this candidate.
            if (!unreachable) return R::Fail(unreachable.Error());
            if (!unreachable->empty()) {
                lastFault =
                    "roll " + std::to_string(candidate.Index) + ": " + unreachable->front() + " cannot be reached";
                continue;
            }
            Generated generated;
            generated.Map = std::move(candidate.Map);
            generated.Score = candidate.Score;
            generated.Rolls = rolls;
            generated.Scene = SceneWriter::Write(generated.Map, settings, generated.Score, sceneName);
            return R::Ok(std::move(generated));
        }
        candidates.clear();
        // The index continues from the rolls already made, so no derived seed is tried twice and
        // the total stays within MAX_ROLLS: after 4 rolls, indexes 4 to 23 are left.
        if (next >= MAX_ROLLS) break;
        ++rolls;
        Candidate candidate;
        candidate.Index = next;
        if (Roll(settings, SkirmishRandom::Derive(settings.Seed, static_cast<std::uint64_t>(next)), candidate.Map)) {
            candidate.Score = StartScorer::Rate(candidate.Map, odds);
            candidates.push_back(std::move(candidate));
        }
    }
    return R::Fail("no map could be made from seed " + std::to_string(settings.Seed) + " in " +
                   std::to_string(MAX_ROLLS) + " rolls (" + lastFault + ")");
}
