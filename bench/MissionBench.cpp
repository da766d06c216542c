// The first mission as a player meets it: building its navigation mesh, one path query across
// the map, and one frame of the map without a window.

#include "FrameBudget.h"
#include "Mission1World.h"

#include "map/DrawPath.h"
#include "map/FogOfWar.h"

#include "platform/NavMeshSettings.h"
#include "platform/Navigation.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

namespace {
NavBuildSettings Mission1Settings(World& world) {
    NavMeshSettings* settings = world.FindFirst<NavMeshSettings>();
    return settings ? settings->BuildSettings() : NavBuildSettings{};
}
}  // namespace

static void BM_Mission1NavMeshBuild(benchmark::State& state) {
    auto world = LoadMission1();
    if (!world) {
        state.SkipWithError("Mission1 cannot be loaded");
        return;
    }
    NavBuildSettings settings = Mission1Settings(*world);
    for (auto _ : state) {
        auto built = world->GetNavigation().BuildFromScene(settings);
        if (!built) state.SkipWithError(built.Error().c_str());
    }
}
BENCHMARK(BM_Mission1NavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_Mission1PathQuery(benchmark::State& state) {
    auto world = LoadMission1();
    const NavMesh* mesh = world ? world->GetNavigation().Mesh() : nullptr;
    if (!mesh) {
        state.SkipWithError("Mission1 has no navigation mesh");
        return;
    }
    // From the human player's gate, over a bridge, to the computer player's gate.
    const glm::vec3 from(60, 0, 45), to(249.4f, 0, 249.4f);
    std::size_t corners = 0;
    for (auto _ : state) {
        auto path = mesh->FindPath(from, to);
        if (!path) {
            state.SkipWithError(path.Error().c_str());
            break;
        }
        corners = path->size();
        benchmark::DoNotOptimize(corners);
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_Mission1PathQuery)->Unit(benchmark::kMicrosecond);

static void BM_Mission1HeadlessFrame(benchmark::State& state) {
    auto world = LoadMission1(10);  // every component has started
    if (!world) {
        state.SkipWithError("Mission1 cannot be loaded");
        return;
    }
    for (auto _ : state) world->Frame(1.0 / 60.0);
}
BENCHMARK(BM_Mission1HeadlessFrame)->Unit(benchmark::kMicrosecond);

// The whole load a player waits for: the content read, the scene built with its navigation mesh
// (on every core), and the first frame. Time on the clock, as the tiles are built on several threads.
static void BM_Mission1LoadToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto world = LoadMission1(1);
        if (!world) {
            state.SkipWithError("Mission1 cannot be loaded");
            return;
        }
        benchmark::DoNotOptimize(world.get());
    }
    ReportFrames(state);
}
BENCHMARK(BM_Mission1LoadToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One frame of Mission1 while Sir Roland runs north-west into unexplored land: his agent walks, his
// light clears fog every frame and the fog tiles it touched are rebuilt. The run is long enough
// for every pass to find fresh fog.
static void BM_Mission1RunningHeroFrame(benchmark::State& state) {
    auto world = LoadMission1(10);
    SceneObject* object = world ? world->Find("HeroHuman1") : nullptr;
    DrawPath* hero = object ? object->GetComponent<DrawPath>() : nullptr;
    FogOfWar* fog = FogOfWar::Instance.Get();
    if (!hero || !fog) {
        state.SkipWithError("Mission1 has no HeroHuman1 or no fog");
        return;
    }
    hero->MaxStrokeRange = 10000.0f;  // an allowance that lasts the whole run
    hero->RestoreHeroSteps(100.0f);
    hero->SetDestination(glm::vec3(15.0f, 0.0f, 160.0f), true);
    world->Frame(1.0 / 60.0);
    const glm::vec3 start = object->GetTransform().Position();
    for (auto _ : state) world->Frame(1.0 / 60.0);
    ReportFrames(state);
    state.counters["running"] = hero->IsRunnig() ? 1.0 : 0.0;
    state.counters["distance"] = glm::distance(start, object->GetTransform().Position());
}
BENCHMARK(BM_Mission1RunningHeroFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);
