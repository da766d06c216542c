// How the costs that grow with the map grow: the navigation mesh of a procedural map (as
// ProceduralMap makes it) and the fog's work in one frame of a hero running into unexplored land,
// at map sides of 300, 600, 1200 and 2048 units. The fog spans the map with the game's 2-unit
// cells (1024 cells a side at most, its limit).

#include "FrameBudget.h"
#include "ProceduralMap.h"

#include "GameComponents.h"

#include "map/FogOfWar.h"
#include "map/FogOfWarObject.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void MapSides(benchmark::internal::Benchmark* bench) {
    for (int side : {300, 600, 1200, 2048}) bench->Arg(side);
}

// Time on the clock, as the tiles are built on every core.
void BM_ScaleNavMeshBuild(benchmark::State& state) {
    const NavGeometry geometry = ProceduralMap(static_cast<float>(state.range(0))).Geometry();
    int tiles = 0;
    for (auto _ : state) {
        Result<std::unique_ptr<NavMesh>> mesh = NavMesh::Build(geometry, {});
        if (!mesh) {
            state.SkipWithError(mesh.Error().c_str());
            return;
        }
        tiles = (*mesh)->TileCount();
        benchmark::DoNotOptimize(mesh);
    }
    ReportFrames(state);
    state.counters["tiles"] = tiles;
    state.counters["triangles"] = static_cast<double>(geometry.Triangles.size() / 3);
}
BENCHMARK(BM_ScaleNavMeshBuild)->Apply(MapSides)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A flat map of the given side under a fog, with one radius-30 light 30 units above its bearer.
std::unique_ptr<World> FoggedMap(int side) {
    Log::SetMuted(true);
    RegisterGameComponents();
    auto world = std::make_unique<World>(WorldOptions{});
    const std::string size = std::to_string(side) + " " + std::to_string(side);
    const std::string scene = "<Scene name=\"Scale\"><Object name=\"Fog\" layer=\"8\"><FogOfWar Size=\"" + size +
                              "\" CellSize=\"2\"/><MeshRenderer Shape=\"Custom\"/></Object>"
                              "<Object name=\"Bearer\"><Object name=\"Light\" position=\"0 30 0\">"
                              "<FogOfWarObject Radius=\"30\"/></Object></Object></Scene>";
    if (!world->LoadSceneFromText(scene)) return nullptr;
    world->Frame(1.0 / 60.0);
    return world;
}

// As BM_FogRunningHeroFrame: the light steps a quarter unit east each pass, row after row 60
// units apart, so every pass clears fresh fog; one ray, the clearing, the changed tiles rebuilt.
void BM_ScaleFogRunningHeroFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    auto world = FoggedMap(side);
    FogOfWar* fog = world ? FogOfWar::Instance.Get() : nullptr;
    SceneObject* bearer = world ? world->Find("Bearer") : nullptr;
    if (!fog || !bearer) {
        state.SkipWithError("the fogged map cannot be built");
        return;
    }
    fog->AddNewLight(bearer->FindChild("Light")->GetComponent<FogOfWarObject>());
    bearer->GetTransform().LocalPosition = glm::vec3(10.0f, 0.0f, 30.0f);
    fog->SetLight();
    for (auto _ : state) {
        glm::vec3& position = bearer->GetTransform().LocalPosition;
        position.x += 0.25f;
        if (position.x > side - 10.0f) position = glm::vec3(10.0f, 0.0f, position.z + 60.0f);
        fog->SetLight();
    }
    ReportFrames(state);
    state.counters["vertices"] = static_cast<double>(fog->Vertices().size());
}
BENCHMARK(BM_ScaleFogRunningHeroFrame)->Apply(MapSides)->Unit(benchmark::kMicrosecond);

}  // namespace
