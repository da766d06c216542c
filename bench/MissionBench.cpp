// The first mission as a player meets it: building its navigation mesh, one path query across
// the map, and one frame of the map without a window.

#include "Mission1World.h"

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
