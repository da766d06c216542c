/*
 * Times two things on the procedural 300 x 300 map: building its navigation mesh and finding one
 * path across the finished mesh. Both cases share geometry made on first use, before the timed
 * loop, so making the map is not measured. A failed build or query ends its case with the error
 * text.
 */
#include "ProceduralMap.h"

#include "platform/NavMesh.h"

#include <benchmark/benchmark.h>

namespace {

const ProceduralMap MAP(ProceduralMap::MODEL_SIZE);

float Hills(float x, float z) { return MAP.Hills(x, z); }

const NavGeometry& Battlefield() {
    static const NavGeometry geometry = MAP.Geometry();
    return geometry;
}

void BM_NavMeshBuild(benchmark::State& state) {
    const NavGeometry& geometry = Battlefield();
    int polygons = 0;
    int tiles = 0;
    for (auto _ : state) {
        Result<std::unique_ptr<NavMesh>> mesh = NavMesh::Build(geometry, {});
        if (!mesh) {
            state.SkipWithError(mesh.Error().c_str());
            return;
        }
        // The mesh is destroyed at the end of each pass, so its counts are copied out for the
        // counters.
        polygons = (*mesh)->PolygonCount();
        tiles = (*mesh)->TileCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
    state.counters["tiles"] = tiles;
    // Three indices per triangle: 200 x 200 cells give 80000, and the bridge's three quads add 6.
    state.counters["triangles"] = static_cast<double>(geometry.Triangles.size() / 3);
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NavMeshPathQuery(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count; the build stays outside the timed loop.
    static const Result<std::unique_ptr<NavMesh>> mesh = NavMesh::Build(Battlefield(), {});
    if (!mesh) {
        state.SkipWithError(mesh.Error().c_str());
        return;
    }
    // Corner to corner, through the forest and over the bridge.
    const glm::vec3 start{10.0f, Hills(10.0f, 290.0f), 290.0f};
    const glm::vec3 end{290.0f, Hills(290.0f, 10.0f), 10.0f};
    std::size_t corners = 0;
    for (auto _ : state) {
        Result<std::vector<glm::vec3>> path = (*mesh)->FindPath(start, end);
        if (!path) {
            state.SkipWithError(path.Error().c_str());
            return;
        }
        corners = path->size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_NavMeshPathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
