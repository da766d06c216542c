#include "platform/NavMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A 300 x 300 unit map like the game's larger battlefields: hills, a winding river with one
// bridge, a forest of trees and a few turned houses.
const float MAP_SIZE = 300.0f;
const float GRID_STEP = 1.5f;
const float RIVER_HALF_WIDTH = 4.0f;
const float BRIDGE_X = 150.0f;

float RiverCentreZ(float x) { return 150.0f + 20.0f * std::sin(x / 40.0f); }

bool InRiver(float x, float z) { return std::abs(z - RiverCentreZ(x)) < RIVER_HALF_WIDTH; }

float Hills(float x, float z) {
    struct Hill {
        float X, Z, Height, Spread;
    };
    const Hill hills[] = {{60, 60, 8, 30}, {230, 70, 6, 25}, {80, 240, 10, 35}, {240, 230, 7, 28}, {150, 40, 4, 20}};
    float height = 0.0f;
    for (const Hill& hill : hills) {
        const float dx = x - hill.X;
        const float dz = z - hill.Z;
        height += hill.Height * std::exp(-(dx * dx + dz * dz) / (2.0f * hill.Spread * hill.Spread));
    }
    // The river bed sinks below its banks.
    const float fromRiver = std::abs(z - RiverCentreZ(x));
    if (fromRiver < RIVER_HALF_WIDTH + 3.0f) height -= 1.0f * (1.0f - fromRiver / (RIVER_HALF_WIDTH + 3.0f));
    return height;
}

void AddTriangle(NavGeometry& geometry, int a, int b, int c, unsigned char walkable) {
    geometry.Triangles.insert(geometry.Triangles.end(), {a, b, c});
    geometry.Walkable.push_back(walkable);
}

// A quad wound counter-clockwise seen from above: a, b, c, d go round it.
void AddUpQuad(NavGeometry& geometry, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const int first = static_cast<int>(geometry.Vertices.size());
    geometry.Vertices.insert(geometry.Vertices.end(), {a, b, c, d});
    if (glm::cross(b - a, c - a).y < 0.0f) {
        AddTriangle(geometry, first, first + 3, first + 2, 1);
        AddTriangle(geometry, first, first + 2, first + 1, 1);
    } else {
        AddTriangle(geometry, first, first + 1, first + 2, 1);
        AddTriangle(geometry, first, first + 2, first + 3, 1);
    }
}

NavGeometry BattlefieldGeometry() {
    NavGeometry geometry;
    const int cells = static_cast<int>(MAP_SIZE / GRID_STEP);
    for (int r = 0; r <= cells; ++r)
        for (int c = 0; c <= cells; ++c) {
            const float x = c * GRID_STEP;
            const float z = r * GRID_STEP;
            geometry.Vertices.push_back({x, Hills(x, z), z});
        }
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c) {
            const int a = r * (cells + 1) + c;
            const int b = a + cells + 1;
            const unsigned char walkable = InRiver((c + 0.5f) * GRID_STEP, (r + 0.5f) * GRID_STEP) ? 0 : 1;
            AddTriangle(geometry, a, b, a + 1, walkable);
            AddTriangle(geometry, a + 1, b, b + 1, walkable);
        }

    // The bridge: a deck one unit over the banks, with a ramp down at each end.
    const float riverZ = RiverCentreZ(BRIDGE_X);
    const float deckY = 1.0f;
    const float near = riverZ - RIVER_HALF_WIDTH - 2.0f;
    const float far = riverZ + RIVER_HALF_WIDTH + 2.0f;
    const float x0 = BRIDGE_X - 2.5f;
    const float x1 = BRIDGE_X + 2.5f;
    AddUpQuad(geometry, {x0, deckY, near}, {x0, deckY, far}, {x1, deckY, far}, {x1, deckY, near});
    AddUpQuad(geometry, {x0, Hills(x0, near - 5.0f), near - 5.0f}, {x0, deckY, near}, {x1, deckY, near},
              {x1, Hills(x1, near - 5.0f), near - 5.0f});
    AddUpQuad(geometry, {x0, deckY, far}, {x0, Hills(x0, far + 5.0f), far + 5.0f},
              {x1, Hills(x1, far + 5.0f), far + 5.0f}, {x1, deckY, far});

    // A forest of trees west of the bridge and houses east of it.
    for (int i = 0; i < 60; ++i) {
        NavObstacle tree;
        tree.Shape = NavObstacle::Shapes::Cylinder;
        const float x = 40.0f + (i % 10) * 7.0f + (i * 37 % 5);
        const float z = 190.0f + (i / 10) * 8.0f + (i * 53 % 4);
        tree.Center = {x, Hills(x, z) - 1.0f, z};
        tree.Radius = 0.8f;
        tree.Height = 6.0f;
        geometry.Obstacles.push_back(tree);
    }
    for (int i = 0; i < 8; ++i) {
        NavObstacle house;
        const float x = 190.0f + (i % 4) * 18.0f;
        const float z = 40.0f + (i / 4) * 30.0f;
        house.Center = {x, Hills(x, z), z};
        house.HalfExtents = {4.0f, 3.0f, 3.0f};
        house.YawDegrees = 15.0f * i;
        geometry.Obstacles.push_back(house);
    }
    return geometry;
}

const NavGeometry& Battlefield() {
    static const NavGeometry geometry = BattlefieldGeometry();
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
        polygons = (*mesh)->PolygonCount();
        tiles = (*mesh)->TileCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
    state.counters["tiles"] = tiles;
    state.counters["triangles"] = static_cast<double>(geometry.Triangles.size() / 3);
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NavMeshPathQuery(benchmark::State& state) {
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
