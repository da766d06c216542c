/*
 * Takes skirmish maps from a seed to a played game and tests the steps between: the repeatable
 * scene, the walk check, guard strength, river crossings, and the rules of winning and losing.
 * Some tests work on the plan alone, a GeneratedMap of sites, players, river and crossings. Others
 * write the scene text into a HeadlessRun's content folder, load it from there as a World and
 * compare what stands in it with the plan. The current MainController is reached through a static,
 * so a test reads it only after loading its own world.
 */
#include "app/HeadlessRun.h"
#include "support/ContentCheckRun.h"

#include "skirmish/GuardPlanner.h"
#include "skirmish/MapGenerator.h"
#include "skirmish/ReachabilityCheck.h"
#include "skirmish/SitePlanner.h"
#include "skirmish/SkirmishAction.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapCatacombs.h"
#include "map/MapGoldMine.h"
#include "map/MapShop.h"
#include "map/MapUnite.h"
#include "missions/MissionController.h"
#include "missions/MissionPresenter.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/NavMesh.h"
#include "platform/Navigation.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
using Sizes = MapGenerationSettings::Sizes;

MapGenerationSettings Settings(Sizes size, int players, std::uint64_t seed) {
    MapGenerationSettings settings;
    settings.Size = size;
    settings.Players = players;
    settings.Seed = seed;
    return settings;
}

// A failed generation is reported here and an empty Generated comes back, because a helper that
// returns a value cannot use ASSERT. Callers that need the scene therefore assert that it is not
// empty. The log is muted and stays so after the return.
MapGenerator::Generated Generate(const MapGenerationSettings& settings) {
    Log::SetMuted(true);
    auto generated = MapGenerator::Generate(settings, {BANNERET_CONTENT_DIR});
    EXPECT_TRUE(generated) << generated.Error();
    return generated ? std::move(*generated) : MapGenerator::Generated{};
}

// The generated scene, loaded the way the game loads a scene from a content folder.
std::unique_ptr<World> Load(const std::string& contentFolder) {
    WorldOptions options;
    // The callers write nothing but the scene into their folder, so the shipped content has to be
    // a root as well for whatever the scene refers to.
    options.ContentRoots = {contentFolder, BANNERET_CONTENT_DIR};
    auto world = std::make_unique<World>(options);
    auto loaded = world->LoadScene("Skirmish");
    EXPECT_TRUE(loaded) << loaded.Error();
    // Callers read players, castles and heroes straight after loading, so the scene first gets
    // three frames, a tenth of a second of game time, to set itself up.
    for (int i = 0; i < 3; ++i) world->Frame(1.0 / 30.0);
    return world;
}

// What the result panel would be opened with.
struct ResultRecorder : MissionPresenter {
    // One entry for each call, in the order they arrive, with the kind of call in front, so a test
    // can look for "won: Skirmish won" and not mistake a task for a result.
    std::vector<std::string> Shown;
    void TaskChanged(const std::string& key) override { Shown.push_back("task: " + key); }
    void MissionWon(const std::string& key) override { Shown.push_back("won: " + key); }
    void MissionFailed(const std::string& key) override { Shown.push_back("failed: " + key); }
};

// One map of the parameterised test below. The seed belongs to the case, so a failing case can be
// generated again exactly.
struct MapCase {
    Sizes Size;
    int Players;
    std::uint64_t Seed;
};

class GeneratedMaps : public ::testing::TestWithParam<MapCase> {};
}  // namespace

TEST(GeneratedMap, TheSameSeedGivesTheSameSceneByteForByteAndAnotherSeedAnotherOne) {
    const MapGenerationSettings settings = Settings(Sizes::Medium, 4, 42);
    const std::string first = Generate(settings).Scene;
    // Two failed generations would both give an empty scene and compare equal, so an empty one
    // must stop the test first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Generate(settings).Scene, first);
    MapGenerationSettings other = settings;
    other.Seed = 43;
    EXPECT_NE(Generate(other).Scene, first);
    // The score of the kept roll stands in the scene.
    EXPECT_NE(first.find("Start score (best start minus worst; 0 is fair): "), std::string::npos);
}

TEST(GeneratedMap, TheWalkCheckFindsASiteNoHeroCanReach) {
    // A map that passes, then a chest set down in the middle of the river, on the map and far
    // from its bridges and fords.
    GeneratedMap map;
    ASSERT_TRUE(MapGenerator::Roll(Settings(Sizes::Small, 2, 7), 7, map));
    WorldOptions options;
    options.ContentRoots = {BANNERET_CONTENT_DIR};
    World world(options);
    // The untouched map is the control: the result is an error when the check could not be made,
    // else a list of faults, empty when every walk succeeds. The front() in the message below is
    // evaluated only when the list has an entry, since gtest builds the message on failure alone.
    auto clean = ReachabilityCheck::Unreachable(world, map);
    ASSERT_TRUE(clean) << clean.Error();
    EXPECT_TRUE(clean->empty()) << clean->front();
    GeneratedMap::Site drowned;
    drowned.Kind = GeneratedMap::SiteKinds::Chest;
    float farthest = 0.0f;
    for (glm::vec2 point : map.RiverLine) {
        // Points within 20 of the border are left out, so the chest is out of reach because of the
        // water and not because of the map's edge.
        if (point.x < 20.0f || point.y < 20.0f || point.x > map.Side - 20.0f || point.y > map.Side - 20.0f) continue;
        // For each river point, take the distance to its nearest crossing, and keep the point
        // where that is greatest. With points 30 and 55 away from their nearest crossings, the
        // second is chosen.
        float nearest = 1.0e9f;
        for (const auto& crossing : map.Crossings) nearest = std::min(nearest, glm::distance(point, crossing.Center));
        if (nearest > farthest) {
            farthest = nearest;
            drowned.Position = point;
        }
    }
    // Also catches a river without a usable point: farthest would still be 0 and the chest would
    // have no chosen position.
    ASSERT_GT(farthest, 40.0f);
    map.Sites.push_back(drowned);
    auto found = ReachabilityCheck::Unreachable(world, map);
    ASSERT_TRUE(found) << found.Error();
    // A fault is listed for each pair of capital and site, so one bad chest on this map of two
    // players gives two. The chest was appended last, which makes its index the site count minus
    // one.
    ASSERT_EQ(found->size(), map.Players.size()) << "once from each capital";
    EXPECT_NE(found->front().find("chest " + std::to_string(map.Sites.size() - 1)), std::string::npos)
        << found->front();
}

TEST(GeneratedMap, NeutralSquadsGrowStrongerWithTheirDistanceFromTheCapitals) {
    const auto generated = Generate(Settings(Sizes::Large, 4, 9));
    const GeneratedMap& map = generated.Map;
    struct Guard {
        float Distance;
        int Tier;
    };
    std::vector<Guard> guards;
    for (const auto& site : map.Sites) {
        if (site.Kind != GeneratedMap::SiteKinds::Guard) continue;
        float nearest = 1.0e9f;
        // A player's Capital is an index into Sites, not a position, so the place is looked up
        // there.
        for (const auto& player : map.Players)
            nearest = std::min(
                nearest, glm::distance(site.Position, map.Sites[static_cast<std::size_t>(player.Capital)].Position));
        guards.push_back({nearest, site.Tier});
        EXPECT_EQ(site.GuardTemplate, GuardPlanner::Squads()[static_cast<std::size_t>(site.Tier)]);
    }
    ASSERT_GE(guards.size(), 8u);
    // Both start outside the range of tiers, so the first guard replaces them. The two are needed
    // because the pairwise test below would also pass if every guard had the same tier.
    int weakest = 99, strongest = -1;
    for (const Guard& a : guards) {
        weakest = std::min(weakest, a.Tier);
        strongest = std::max(strongest, a.Tier);
        // Both orders of a pair come up, and the strict comparison picks the one where a is
        // nearer. Guards at equal distance are not held to anything, and a farther guard may have
        // the same tier.
        for (const Guard& b : guards)
            if (a.Distance < b.Distance) {
                EXPECT_LE(a.Tier, b.Tier) << a.Distance << " against " << b.Distance;
            }
    }
    EXPECT_LT(weakest, strongest) << "a large map has guards of more than one strength";
    // Stronger neutrals move every squad a step up, weaker ones a step down.
    const float side = map.Side;
    struct Step {
        float Distance;
        MapGenerationSettings::Strengths Strength;
        int Tier;
    };
    // The three rows at a quarter of the side are the same place under each strength: tier 1
    // normally, 0 when weak, 2 when strong. Distances other than the first scale with the side, as
    // TierFor is given both.
    const Step steps[] = {{10.0f, MapGenerationSettings::Strengths::Normal, 0},
                          {0.25f * side, MapGenerationSettings::Strengths::Normal, 1},
                          {0.25f * side, MapGenerationSettings::Strengths::Weak, 0},
                          {0.25f * side, MapGenerationSettings::Strengths::Strong, 2},
                          {0.9f * side, MapGenerationSettings::Strengths::Strong, 3}};
    for (const Step& step : steps)
        EXPECT_EQ(GuardPlanner::TierFor(step.Distance, side, step.Strength), step.Tier) << step.Distance;
}

TEST_P(GeneratedMaps, PassTheContentCheckReachEverySiteFromEveryCapitalAndPlayThirtyDaysClean) {
    const MapCase& at = GetParam();
    const auto generated = Generate(Settings(at.Size, at.Players, at.Seed));
    ASSERT_FALSE(generated.Scene.empty());
    const GeneratedMap& map = generated.Map;
    ASSERT_EQ(map.Players.size(), static_cast<std::size_t>(at.Players));
    HeadlessRun run{"banneret-skirmish"};
    run.Write("content/Scenes/Skirmish.xml", generated.Scene);

    std::string output;
    EXPECT_EQ(RunContentCheck(run.PathOf("content"), output), 0) << output;

    {
        // The world lives only inside this block, so it is gone before the headless run opens the
        // same content folder.
        std::unique_ptr<World> world = Load(run.PathOf("content"));
        // The scene holds every site the map planned, and the players with their capitals.
        std::size_t castles = 0, mines = 0, catacombs = 0, shops = 0, camps = 0;
        for (const auto& site : map.Sites) {
            using K = GeneratedMap::SiteKinds;
            // Each comparison adds 0 or 1. Capitals and other castles are counted together because
            // both stand in the scene as MapCastle.
            castles += site.Kind == K::Capital || site.Kind == K::Castle;
            mines += site.Kind == K::Mine;
            catacombs += site.Kind == K::Catacombs;
            shops += site.Kind == K::Shop;
            camps += site.Kind == K::Guard;
        }
        EXPECT_EQ(world->FindAll<MapCastle>().size(), castles);
        EXPECT_EQ(world->FindAll<MapGoldMine>().size(), mines);
        EXPECT_EQ(world->FindAll<MapCatacombs>().size(), catacombs);
        EXPECT_EQ(world->FindAll<MapShop>().size(), shops);
        EXPECT_EQ(world->FindAll<MapUnite>().size(), camps);
        EXPECT_GE(catacombs, static_cast<std::size_t>(at.Players));
        // No neutral squad waits on a capital's doorstep.
        for (MapUnite* camp : world->FindAll<MapUnite>())
            for (MapCastle* castle : world->FindAll<MapCastle>()) {
                if (!castle->IsCapitalCity) continue;
                // Distance is measured on the ground, over x and z, so a difference in height
                // cannot make a camp seem farther away.
                const glm::vec3 a = camp->GetTransform().Position(), b = castle->GetTransform().Position();
                EXPECT_GE(glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)), SitePlanner::CAPITAL_GUARD_CLEARANCE)
                    << camp->Object().Name << " stands before " << castle->Name;
            }
        // On the mesh the game baked from the scene itself.
        for (const std::string& fault : ReachabilityCheck::Walk(*world, map)) ADD_FAILURE() << fault;
        // No two sites overlap: their solid boxes stay apart.
        std::vector<BoxCollider*> boxes;
        for (BoxCollider* box : world->FindAll<BoxCollider>()) {
            SceneObject& object = box->Object();
            if (object.GetComponent<MapCastle>() || object.GetComponent<MapGoldMine>() ||
                object.GetComponent<MapCatacombs>() || object.GetComponent<MapShop>() ||
                object.GetComponent<MapUnite>())
                boxes.push_back(box);
        }
        // A site whose box was not found would slip through the overlap test unnoticed, so the
        // number of boxes must match the sites counted above.
        ASSERT_EQ(boxes.size(), castles + mines + catacombs + shops + camps);
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                const Bounds first = boxes[a]->WorldBounds(), second = boxes[b]->WorldBounds();
                // Two boxes are apart when there is a gap along x or along z. The comparison is
                // strict: boxes spanning x from 0 to 4 and from 4 to 8 on the same z touch, and
                // count as overlapping.
                const bool apart = first.Max.x < second.Min.x || second.Max.x < first.Min.x ||
                                   first.Max.z < second.Min.z || second.Max.z < first.Min.z;
                EXPECT_TRUE(apart) << boxes[a]->Object().Name << " overlaps " << boxes[b]->Object().Name;
            }
        // Every player starts with a capital of its race and two heroes.
        MainController* game = MainController::CurrentMainController.Get();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->PlayerControllers.size(), static_cast<std::size_t>(at.Players));
        for (const auto& player : game->PlayerControllers) {
            ASSERT_TRUE(player);
            ASSERT_EQ(player->MapCastles.size(), 1u);
            EXPECT_TRUE(player->MapCastles.front()->IsCapitalCity);
            EXPECT_EQ(player->MapHeroes.size(), 2u);
        }
        // Moving later in the day is made up for with gold.
        for (std::size_t p = 1; p < game->PlayerControllers.size(); ++p)
            EXPECT_GT(game->PlayerControllers[p]->Gold(), game->PlayerControllers[p - 1]->Gold()) << "player " << p;
        // Asks whether there is a winner at all; player 0 as the winner would still be a value and
        // fail here.
        EXPECT_FALSE(SkirmishAction::Winner(*game)) << "nobody has won on the first day";
    }

    EXPECT_EQ(run.Run({"--headless", "--scene", "Skirmish", "--autoplay", "--days", "30", "--seed", "3",
                       "--check-invariants", "--report", run.PathOf("report.json")}),
              0)
        << run.Errors();
    // Looked for separately from the exit status, so a reported invariant fails the test even if
    // the run ended with 0.
    EXPECT_EQ(run.Errors().find("invariant"), std::string::npos) << run.Errors();
}

INSTANTIATE_TEST_SUITE_P(SizesAndPlayers, GeneratedMaps,
                         ::testing::Values(MapCase{Sizes::Small, 2, 1}, MapCase{Sizes::Small, 5, 2},
                                           MapCase{Sizes::Medium, 3, 3}, MapCase{Sizes::Medium, 4, 4},
                                           MapCase{Sizes::Large, 8, 5}),
                         [](const ::testing::TestParamInfo<MapCase>& named) {
                             // gtest needs a unique name for each case, made of letters, digits
                             // and underscores. Size and player count suffice here, but a second
                             // case with the same two and another seed would clash.
                             return std::string(MapGenerationSettings::SizeName(named.param.Size)) +
                                    std::to_string(named.param.Players) + "players";
                         });

TEST(SkirmishRules, WonByEveryEnemyCapitalOrEveryEnemyHeroLostWithNeitherCastleNorHero) {
    const auto generated = Generate(Settings(Sizes::Small, 2, 21));
    ASSERT_FALSE(generated.Scene.empty());
    HeadlessRun run{"banneret-skirmish-rules"};
    run.Write("content/Scenes/Skirmish.xml", generated.Scene);
    enum class Change { EnemyCapitalTaken, EnemyHeroesBeaten, HumanHasNothing, EnemyHasOnlyACastle };
    struct Case {
        const char* Label;
        Change What;
        // The index of the winning player: 0 is the human, 1 the enemy.
        std::optional<int> Winner;
        bool HumanOut;
    };
    const Case cases[] = {
        {"the enemy capital taken", Change::EnemyCapitalTaken, 0, false},
        {"every enemy hero beaten", Change::EnemyHeroesBeaten, 0, false},
        {"the human player without castle and heroes", Change::HumanHasNothing, 1, true},
        {"an enemy without heroes keeps its capital: beaten all the same", Change::EnemyHasOnlyACastle, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // The changes below cannot be taken back, so each case loads the scene afresh.
        std::unique_ptr<World> world = Load(run.PathOf("content"));
        MainController* game = MainController::CurrentMainController.Get();
        ASSERT_NE(game, nullptr);
        PlayerController* human = game->PlayerControllers[0].Get();
        PlayerController* enemy = game->PlayerControllers[1].Get();
        ASSERT_TRUE(human && enemy);
        // Empty references are skipped. The frame runs after the loop, so the world can carry out
        // the removals before the rules are asked.
        auto beatHeroes = [&](PlayerController& player) {
            for (const Ref<DrawPath>& hero : player.MapHeroes)
                if (hero) world->Destroy(&hero->Object());
            world->Frame(1.0 / 30.0);
        };
        switch (c.What) {
            case Change::EnemyCapitalTaken: enemy->MapCastles.front()->SetNewOwner(human); break;
            case Change::EnemyHeroesBeaten:
            // Both cases make the same change: with its heroes gone the enemy still owns its
            // capital, and the human has won nonetheless.
            case Change::EnemyHasOnlyACastle: beatHeroes(*enemy); break;
            case Change::HumanHasNothing:
                beatHeroes(*human);
                human->MapCastles.front()->SetNewOwner(enemy);
                break;
        }
        EXPECT_EQ(SkirmishAction::Winner(*game), c.Winner);
        EXPECT_EQ(SkirmishAction::IsOut(*human), c.HumanOut);
        SkirmishAction* objective = world->FindFirst<SkirmishAction>(true);
        ASSERT_NE(objective, nullptr);
        // The objective moves the mission on when the human wins, and triggers by day when the
        // human is out; in each case exactly one of the two holds.
        EXPECT_EQ(objective->IsTriggerToNextSequentialAction(), c.Winner == 0);
        EXPECT_EQ(objective->IsTriggerByDay(), c.HumanOut);
        // The evaluation pass: the result panel names the skirmish's outcome.
        MissionController* mission = world->FindFirst<MissionController>(true);
        ASSERT_NE(mission, nullptr);
        ResultRecorder recorder;
        mission->SetPresenter(&recorder);
        mission->OnActionIsDone();
        // The recorder is destroyed before the world, so the mission must let go of it here.
        mission->SetPresenter(nullptr);
        const std::string expected = c.HumanOut ? "failed: Mission Fiasco" : "won: Skirmish won";
        // Searched for anywhere in the list, since other messages may be shown before or after the
        // result.
        EXPECT_NE(std::find(recorder.Shown.begin(), recorder.Shown.end(), expected), recorder.Shown.end())
            << (recorder.Shown.empty() ? std::string("nothing shown") : recorder.Shown.back());
        if (c.HumanOut) {
            EXPECT_NE(std::find(recorder.Shown.begin(), recorder.Shown.end(), "task: Skirmish lost"),
                      recorder.Shown.end());
        }
    }
}

TEST(GeneratedMap, EveryBridgeAndFordTakesAHeroStraightAcrossTheRiver) {
    WorldOptions options;
    options.ContentRoots = {BANNERET_CONTENT_DIR};
    World world(options);
    int bridges = 0, fords = 0;
    for (const MapGenerationSettings::Sizes size : {Sizes::Small, Sizes::Large}) {
        GeneratedMap map;
        ASSERT_TRUE(MapGenerator::Roll(Settings(size, 4, 3), 3, map));
        // Called for the navigation mesh it leaves in the world, which the next lines read; it has
        // to run before Mesh(), and again for each map. Only an error matters here, not the faults
        // listed.
        auto built = ReachabilityCheck::Unreachable(world, map);
        ASSERT_TRUE(built) << built.Error();
        const NavMesh* mesh = world.GetNavigation().Mesh();
        ASSERT_NE(mesh, nullptr);
        for (const auto& crossing : map.Crossings) {
            const bool bridge = crossing.Kind == GeneratedMap::Crossing::Kinds::Bridge;
            (bridge ? bridges : fords) += 1;
            // Start and end lie 20 to either side of the crossing's centre, along its Across
            // direction. The map's y becomes the world's z.
            const glm::vec2 from = crossing.Center + crossing.Across * 20.0f,
                            to = crossing.Center - crossing.Across * 20.0f;
            auto path = mesh->FindPath({from.x, 0.0f, from.y}, {to.x, 0.0f, to.y});
            ASSERT_TRUE(path) << path.Error();
            float length = 0.0f;
            for (std::size_t i = 1; i < path->size(); ++i) length += glm::distance((*path)[i - 1], (*path)[i]);
            const glm::vec3 end = path->back();
            // A path may be returned that stops short of its goal, so its last point must lie
            // within reach of the far side.
            EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), to), ReachabilityCheck::REACH)
                << (bridge ? "bridge" : "ford") << " at " << crossing.Center.x << " " << crossing.Center.y;
            // The straight way is about 40 long when Across has length 1; the limit leaves 10 for
            // bends, while a detour by another crossing would exceed it.
            EXPECT_LT(length, 50.0f) << (bridge ? "bridge" : "ford") << ": the way goes round by another crossing";
        }
    }
    // Without these counts the loop would pass on maps that had no bridge or no ford to try.
    EXPECT_GE(bridges, 2);
    EXPECT_GE(fords, 2);
}
