/*
 * Exercises building, querying, saving and loading of navigation meshes from small synthetic maps
 * whose correct answers can be worked out by hand. A ground builder gathers vertices, triangles
 * and walkable flags into one geometry, map functions add rivers, bridges or obstacles to it, and
 * the tests build a mesh and compare its answers with plain plane geometry. The damage tests work
 * on saved bytes instead, redoing the trailing checksum where the change has to reach the checks
 * behind it. The large-map tests share one mesh, built before the first of them runs and freed
 * after the last. The x and z axes span the ground and y is height.
 */
#include "platform/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Both values are used as spoiled input. NaN compares unequal to itself, so results that may hold
// it are checked with std::isnan rather than for equality.
const float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();
const float INF_VALUE = std::numeric_limits<float>::infinity();

// Collects triangles the way the game's content does: walkable faces wound counter-clockwise
// seen from above.
class GroundBuilder {
public:
    // AddGrid and AddQuad append with indices offset by the current vertex count, so several
    // shapes can go into one geometry in any order.
    NavGeometry Geometry;

    // A grid of square cells over [x0, x1] x [z0, z1]; height(x, z) gives each grid point's height and
    // walkable(x, z) each cell's flag from its centre.
    void AddGrid(float x0, float z0, float x1, float z1, float cellSize,
                 const std::function<float(float, float)>& height,
                 const std::function<bool(float, float)>& walkable = {}) {
        // Rounding keeps a float quotient just below a whole number from losing a column. The span
        // should be a multiple of cellSize; otherwise the last grid line lands beside x1 rather
        // than on it.
        const int columns = static_cast<int>(std::round((x1 - x0) / cellSize));
        const int rows = static_cast<int>(std::round((z1 - z0) / cellSize));
        const int first = static_cast<int>(Geometry.Vertices.size());
        // There is one more grid point than cells in each direction, stored row by row along x.
        // The index arithmetic below relies on this order: a point's neighbour in the next row is
        // columns + 1 further on.
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                const float x = x0 + c * cellSize;
                const float z = z0 + r * cellSize;
                Geometry.Vertices.push_back({x, height(x, z), z});
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // a is the cell's corner at low x and low z, and b the one at high z. For a unit
                // cell, (b - a) x (a + 1 - a) is (0,0,1) x (1,0,0) = (0,1,0), so the winding a, b,
                // a + 1 faces up; the second triangle does too.
                const int a = first + r * (columns + 1) + c;
                const int b = a + columns + 1;
                // An empty walkable function opens every cell. The flag is sampled once at the
                // centre and given to both triangles, so a boundary between open and closed ground
                // follows cell edges.
                const bool open = !walkable || walkable(x0 + (c + 0.5f) * cellSize, z0 + (r + 0.5f) * cellSize);
                AddTriangle(a, b, a + 1, open);
                AddTriangle(a + 1, b, b + 1, open);
            }
    }

    // The shorter side is cut into four cells: a 40 x 40 field gets 10-unit cells, 25 vertices and
    // 32 triangles. The longer side should be a multiple of that cell size, because AddGrid rounds
    // its cell count.
    void AddFlat(float x0, float z0, float x1, float z1, float y = 0.0f) {
        AddGrid(x0, z0, x1, z1, std::min(x1 - x0, z1 - z0) / 4.0f, [y](float, float) { return y; });
    }

    // A quad facing outward: the corners are reordered so that the face points along outward.
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
        // Only the first triangle's normal is tested, so the corners must lie in one plane and run
        // around the quad. Swapping b and d walks the same loop backwards, a, d, c, b, which flips
        // the normal without crossing the edges.
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, d);
        const int first = static_cast<int>(Geometry.Vertices.size());
        Geometry.Vertices.insert(Geometry.Vertices.end(), {a, b, c, d});
        // Quads are flagged walkable whichever way they face, so a box's sides and underside carry
        // the flag too. Telling floor from wall is left to the mesh build.
        AddTriangle(first, first + 1, first + 2, true);
        AddTriangle(first, first + 2, first + 3, true);
    }

    // A closed box, every face outward.
    void AddBox(glm::vec3 low, glm::vec3 high) {
        const glm::vec3 l = low;
        const glm::vec3 h = high;
        AddQuad({l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}, {0, 1, 0});
        AddQuad({l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}, {0, -1, 0});
        AddQuad({l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, h.y, l.z}, {l.x, h.y, l.z}, {0, 0, -1});
        AddQuad({l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}, {0, 0, 1});
        AddQuad({l.x, l.y, l.z}, {l.x, h.y, l.z}, {l.x, h.y, h.z}, {l.x, l.y, h.z}, {-1, 0, 0});
        AddQuad({h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z}, {1, 0, 0});
    }

private:
    // Adds three indices and one flag together, keeping Triangles three times as long as Walkable.
    // The build rejects geometry where the two counts disagree.
    void AddTriangle(int a, int b, int c, bool walkable) {
        Geometry.Triangles.insert(Geometry.Triangles.end(), {a, b, c});
        Geometry.Walkable.push_back(walkable ? 1 : 0);
    }
};

// Uses EXPECT because the ASSERT macros need a function returning void. A failed build is recorded
// and gives null, so callers assert on the pointer before using it.
std::unique_ptr<NavMesh> BuildOrFail(const NavGeometry& geometry, const NavBuildSettings& settings = {}) {
    Result<std::unique_ptr<NavMesh>> built = NavMesh::Build(geometry, settings);
    EXPECT_TRUE(built.IsOk()) << built.Error();
    return built ? std::move(built.Value()) : nullptr;
}

// Leaves height out, so a query point floating above the ground can be compared with its snapped
// counterpart.
float HorizontalDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Sums the legs in the ground plane, so climbing adds nothing. An empty or one-point path has
// length 0.
float PathLength(const std::vector<glm::vec3>& path) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) length += HorizontalDistance(path[i - 1], path[i]);
    return length;
}

// Points along the path in the ground plane, at most step apart.
std::vector<glm::vec3> Samples(const std::vector<glm::vec3>& path, float step = 0.1f) {
    // A path of fewer than two points yields no samples and a loop over them checks nothing, so
    // the tests also check the path's size or that it crossed the area of interest.
    std::vector<glm::vec3> samples;
    for (std::size_t i = 1; i < path.size(); ++i) {
        // Rounding up keeps the spacing within step: a leg of 0.25 at step 0.1 becomes 3 pieces of
        // about 0.083. The minimum of 1 avoids dividing by zero when two path points coincide.
        const int count = std::max(1, static_cast<int>(std::ceil(HorizontalDistance(path[i - 1], path[i]) / step)));
        // Both ends of the leg are included, so a corner shared by two legs appears twice. That
        // does no harm to checks made on each point.
        for (int k = 0; k <= count; ++k)
            samples.push_back(glm::mix(path[i - 1], path[i], static_cast<float>(k) / count));
    }
    return samples;
}

// 40 x 40 flat ground at height 0.
NavGeometry OpenField() {
    GroundBuilder ground;
    ground.AddFlat(0.0f, 0.0f, 40.0f, 40.0f);
    return ground.Geometry;
}

// 60 (x) by 40 (z) of ground with a river across it where 18 < z < 22; with a bridge, a deck from
// x 28 to 32 one unit up over 16 < z < 24, reached by ramps from z 12 and z 28.
NavGeometry RiverMap(bool withBridge) {
    GroundBuilder ground;
    // With one-unit cells the centres lie at halves, so the rows centred on z 18.5 to 21.5 are
    // closed and the banks fall exactly on z 18 and z 22. The river bed stays in the geometry at
    // height 0, only flagged not walkable.
    ground.AddGrid(
        0.0f, 0.0f, 60.0f, 40.0f, 1.0f, [](float, float) { return 0.0f; },
        [](float, float z) { return z < 18.0f || z > 22.0f; });
    if (withBridge) {
        ground.AddBox({28.0f, 0.6f, 16.0f}, {32.0f, 1.0f, 24.0f});
        // The ramp climbs 1 unit over 4, about 14 degrees, and its upper edge at z 16 and height 1
        // meets the edge of the deck's top. The second ramp mirrors it from z 24 down to z 28.
        ground.AddQuad({28.0f, 0.0f, 12.0f}, {32.0f, 0.0f, 12.0f}, {32.0f, 1.0f, 16.0f}, {28.0f, 1.0f, 16.0f},
                       {0, 1, 0});
        ground.AddQuad({28.0f, 1.0f, 24.0f}, {32.0f, 1.0f, 24.0f}, {32.0f, 0.0f, 28.0f}, {28.0f, 0.0f, 28.0f},
                       {0, 1, 0});
    }
    return ground.Geometry;
}

// The bridged river map with a rock standing in the water near its west bank.
NavGeometry RiverMapWithRock() {
    NavGeometry geometry = RiverMap(true);
    NavObstacle rock;
    rock.Shape = NavObstacle::Shapes::Cylinder;
    // The cylinder covers x 17 to 23 and z 5 to 11, which is walkable ground before the river. The
    // straight way from (10, 5) to the near ramp runs through it, so paths there need extra
    // corners. Its height keeps the default.
    rock.Center = {20.0f, -1.0f, 8.0f};
    rock.Radius = 3.0f;
    geometry.Obstacles.push_back(rock);
    return geometry;
}

TEST(NavMesh, OpenGroundPathIsOneStraightLegInOneTileOrMany) {
    struct Case {
        const char* Name;
        int TileSize;
        int ExpectedTiles;
    };
    // A tile size of 0 asks for one undivided mesh. 25 tiles means 5 by 5: four tiles of 32 cells
    // fall short of the 40 units and five cover them, which holds for cell sizes from 0.25 to just
    // under 0.3125. Another default cell size can change the count.
    const Case cases[] = {{"one mesh", 0, 1}, {"tiles of 32 cells", 32, 25}};
    for (const Case& c : cases) {
        NavBuildSettings settings;
        settings.TileSize = c.TileSize;
        auto mesh = BuildOrFail(OpenField(), settings);
        ASSERT_TRUE(mesh) << c.Name;
        EXPECT_EQ(mesh->TileCount(), c.ExpectedTiles) << c.Name;
        EXPECT_GT(mesh->PolygonCount(), 0) << c.Name;

        // Both points hang half a unit above the ground, so the returned ends show whether the
        // heights were snapped.
        const glm::vec3 start{3.0f, 0.5f, 4.0f};
        const glm::vec3 end{36.0f, 0.5f, 33.0f};
        Result<std::vector<glm::vec3>> path = mesh->FindPath(start, end);
        ASSERT_TRUE(path) << c.Name << ": " << path.Error();
        // Exactly two points means that no corner was added where the path passes from one polygon
        // or tile to the next.
        ASSERT_EQ(path->size(), 2u) << c.Name;
        EXPECT_LT(HorizontalDistance(path->front(), start), 0.05f) << c.Name;
        EXPECT_LT(HorizontalDistance(path->back(), end), 0.05f) << c.Name;
        EXPECT_NEAR(path->front().y, 0.0f, 0.25f) << c.Name << ": start snapped onto the ground";
        EXPECT_NEAR(path->back().y, 0.0f, 0.25f) << c.Name << ": end snapped onto the ground";

        Result<std::vector<glm::vec3>> stay = mesh->FindPath(start, start);
        ASSERT_TRUE(stay) << c.Name << ": " << stay.Error();
        EXPECT_EQ(stay->size(), 1u) << c.Name << ": start and end on one spot";
    }
}

TEST(NavMesh, GroundEdgeKeepsAgentRadiusFree) {
    auto mesh = BuildOrFail(OpenField());
    ASSERT_TRUE(mesh);
    // The query lies 0.1 from the border, inside the strip an agent's centre cannot enter. The
    // answer should move inwards to about the agent radius of 0.6, with 0.1 allowed for the cell
    // grid.
    std::optional<glm::vec3> nearEdge = mesh->NearestPoint({0.1f, 0.0f, 20.0f});
    ASSERT_TRUE(nearEdge);
    EXPECT_GE(nearEdge->x, 0.6f - 0.1f);
    EXPECT_NEAR(nearEdge->z, 20.0f, 0.05f);
    // The point itself is on the mesh; only the search extents are unusable. NaN or zero in one
    // axis must give no point rather than a guess.
    EXPECT_FALSE(mesh->NearestPoint({20.0f, 0.0f, 20.0f}, {NAN_VALUE, 1.0f, 1.0f}));
    EXPECT_FALSE(mesh->NearestPoint({20.0f, 0.0f, 20.0f}, {0.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(mesh->NearestPoint({20.0f, 10.0f, 20.0f})) << "ten units above the ground is out of the search box";
}

// Pairs an obstacle with an independent formula for its footprint, so that a path is judged by
// plain geometry and not by the mesh under test.
struct ObstacleCase {
    const char* Name;
    NavObstacle Obstacle;
    // Whether a ground point lies inside the obstacle as given (not grown by the agent radius).
    std::function<bool(glm::vec3)> Inside;
};

// Other tests take element 0 and rely on it being the straight wall, so it has to stay first.
std::vector<ObstacleCase> ObstacleCases() {
    NavObstacle wall;
    // The wall covers x 19.5 to 20.5 and z 0 to 28. It starts at the field's edge, so the only way
    // past is around the end at z 28.
    wall.Center = {20.0f, 0.0f, 14.0f};
    wall.HalfExtents = {0.5f, 2.0f, 14.0f};
    NavObstacle turned;
    turned.Center = {20.0f, 0.0f, 12.0f};
    turned.HalfExtents = {0.5f, 2.0f, 12.0f};
    turned.YawDegrees = 30.0f;
    NavObstacle tower;
    tower.Shape = NavObstacle::Shapes::Cylinder;
    tower.Center = {20.0f, -1.0f, 10.0f};
    tower.Radius = 6.0f;
    tower.Height = 3.0f;
    return {
        {"wall", wall, [](glm::vec3 p) { return std::abs(p.x - 20.0f) < 0.5f && p.z < 28.0f; }},
        {"turned wall", turned,
         [](glm::vec3 p) {
             // Box axes turned 30 degrees counter-clockwise seen from above.
             const float yaw = glm::radians(30.0f);
             // The vector's y component holds the z offset. The box's long axis points along (sin
             // 30, cos 30) = (0.5, 0.866) in x and z, so with a half length of 12 the ends lie
             // near (26, 22.4) and (14, 1.6).
             const glm::vec2 d{p.x - 20.0f, p.z - 12.0f};
             const float along = d.x * std::sin(yaw) + d.y * std::cos(yaw);
             const float across = d.x * std::cos(yaw) - d.y * std::sin(yaw);
             return std::abs(across) < 0.5f && std::abs(along) < 12.0f;
         }},
        {"tower", tower,
         [](glm::vec3 p) {
             return HorizontalDistance(p, {20.0f, 0.0f, 10.0f}) < 6.0f;
         }},
    };
}

TEST(NavMesh, ObstacleForcesPathAroundIt) {
    for (const ObstacleCase& c : ObstacleCases()) {
        NavGeometry geometry = OpenField();
        geometry.Obstacles.push_back(c.Obstacle);
        auto mesh = BuildOrFail(geometry);
        ASSERT_TRUE(mesh) << c.Name;
        // The straight line at z 10 between these points cuts through each of the three obstacles,
        // so a two-point path would be wrong.
        const glm::vec3 start{10.0f, 0.0f, 10.0f};
        const glm::vec3 end{30.0f, 0.0f, 10.0f};
        Result<std::vector<glm::vec3>> path = mesh->FindPath(start, end);
        ASSERT_TRUE(path) << c.Name << ": " << path.Error();
        EXPECT_GT(path->size(), 2u) << c.Name;
        EXPECT_LT(HorizontalDistance(path->back(), end), 0.05f) << c.Name;
        // The direct distance is 20, so 21 demands a real detour. Rounding the wall's end takes
        // about 41 units and rounding the tower about 23.7.
        EXPECT_GT(PathLength(*path), 21.0f) << c.Name;
        for (const glm::vec3& p : Samples(*path))
            ASSERT_FALSE(c.Inside(p)) << c.Name << ": path enters the obstacle at " << p.x << ", " << p.z;
    }
}

TEST(NavMesh, ObstacleIsGrownByAgentRadius) {
    // Walking around the end of the wall (at z = 28) the path turns at least half an agent radius past it.
    NavGeometry geometry = OpenField();
    geometry.Obstacles.push_back(ObstacleCases()[0].Obstacle);
    auto mesh = BuildOrFail(geometry);
    ASSERT_TRUE(mesh);
    Result<std::vector<glm::vec3>> path = mesh->FindPath({10.0f, 0.0f, 10.0f}, {30.0f, 0.0f, 10.0f});
    ASSERT_TRUE(path) << path.Error();
    float furthest = 0.0f;
    for (const glm::vec3& corner : *path) furthest = std::max(furthest, corner.z);
    EXPECT_GT(furthest, 28.0f + 0.3f);
    // The upper limit makes the path hug the wall's end; a wide swing through the open field would
    // also pass the lower limit.
    EXPECT_LT(furthest, 28.0f + 2.0f);
    // Beside the wall the ground stops about one agent radius away from it.
    std::optional<glm::vec3> beside = mesh->NearestPoint({19.4f, 0.0f, 10.0f});
    ASSERT_TRUE(beside);
    // The wall's face is at x 19.5 and the query lies 0.1 from it. The answer must be pushed back
    // to below 19.2, half the agent radius of 0.6 or more.
    EXPECT_LT(beside->x, 19.5f - 0.3f);
}

TEST(NavMesh, RiverIsCrossedOnlyOverTheBridge) {
    // Start and end share x 10 and lie 30 units apart across the water, while the deck begins at x
    // 28, so the path has to leave the direct line by 18 units or more.
    const glm::vec3 start{10.0f, 0.0f, 5.0f};
    const glm::vec3 end{10.0f, 0.0f, 35.0f};
    struct Case {
        const char* Name;
        int TileSize;
    };
    for (const Case& c : {Case{"one mesh", 0}, Case{"tiles", 48}}) {
        NavBuildSettings settings;
        settings.TileSize = c.TileSize;
        auto mesh = BuildOrFail(RiverMap(true), settings);
        ASSERT_TRUE(mesh) << c.Name;
        Result<std::vector<glm::vec3>> path = mesh->FindPath(start, end);
        ASSERT_TRUE(path) << c.Name << ": " << path.Error();
        EXPECT_LT(HorizontalDistance(path->back(), end), 0.05f) << c.Name;
        // Samples outside the water strip are skipped, so this flag proves that the position
        // checks ran at least once.
        bool crossed = false;
        for (const glm::vec3& p : Samples(*path)) {
            if (p.z <= 18.0f || p.z >= 22.0f) continue;
            crossed = true;
            ASSERT_GT(p.x, 28.0f) << c.Name << ": crossing the water at z " << p.z;
            ASSERT_LT(p.x, 32.0f) << c.Name << ": crossing the water at z " << p.z;
        }
        EXPECT_TRUE(crossed) << c.Name;

        std::optional<glm::vec3> deck = mesh->NearestPoint({30.0f, 2.0f, 20.0f});
        ASSERT_TRUE(deck) << c.Name;
        EXPECT_NEAR(deck->y, 1.0f, 0.25f) << c.Name << ": the walkable surface over the river is the deck";
        // The banks at z 18 and z 22 are two units from the query, beyond the reach of this small
        // box, so only the river bed could answer.
        EXPECT_FALSE(mesh->NearestPoint({10.0f, 0.0f, 20.0f}, {0.5f, 1.0f, 0.5f}))
            << c.Name << ": water is not walkable";
    }
}

TEST(NavMesh, WalkerFollowsRampAndDeckHeights) {
    auto mesh = BuildOrFail(RiverMap(true));
    ASSERT_TRUE(mesh);
    glm::vec3 position{30.0f, 0.0f, 8.0f};
    float highest = 0.0f;
    for (int step = 0; step < 200 && position.z < 31.0f; ++step) {
        // The target keeps the walker's current height, so any climb or descent comes from the
        // surface and not from the request.
        const glm::vec3 next = mesh->MoveAlongSurface(position, position + glm::vec3(0.0f, 0.0f, 0.25f));
        // Requires progress on each step. The 23 units from z 8 to z 31 need about 92 steps of
        // 0.25; the loop's limit of 200 ends the walk if the steps come out shorter.
        ASSERT_GT(next.z, position.z) << "the walker got stuck at z " << position.z;
        position = next;
        highest = std::max(highest, position.y);
        // The window stays one unit inside the deck's ends at z 16 and z 24, away from the joints
        // with the ramps.
        if (position.z > 17.0f && position.z < 23.0f) {
            ASSERT_NEAR(position.y, 1.0f, 0.25f) << "on the deck at z " << position.z;
        }
        // The ramp gains a quarter unit of height per unit of z from z 12, so it measures 0.375 to
        // 0.625 in this window, inside the accepted 0.15 to 0.65.
        if (position.z > 13.5f && position.z < 14.5f) {
            ASSERT_NEAR(position.y, 0.4f, 0.25f) << "on the ramp at z " << position.z;
        }
    }
    EXPECT_GE(position.z, 31.0f);
    EXPECT_NEAR(position.y, 0.0f, 0.25f);
    EXPECT_NEAR(highest, 1.0f, 0.25f);
}

TEST(NavMesh, MoveAlongSurfaceStopsAtObstacles) {
    NavGeometry geometry = OpenField();
    geometry.Obstacles.push_back(ObstacleCases()[0].Obstacle);
    auto mesh = BuildOrFail(geometry);
    ASSERT_TRUE(mesh);
    // The move heads straight at the wall, so there is no sideways part to slide along and z must
    // stay at 10. The agent's centre stops short of the face at 19.5 by about its radius.
    const glm::vec3 stopped = mesh->MoveAlongSurface({17.0f, 0.0f, 10.0f}, {23.0f, 0.0f, 10.0f});
    EXPECT_LT(stopped.x, 19.5f);
    EXPECT_GT(stopped.x, 18.0f);
    EXPECT_NEAR(stopped.z, 10.0f, 0.05f);

    const glm::vec3 free = mesh->MoveAlongSurface({5.0f, 0.0f, 5.0f}, {7.0f, 0.0f, 6.0f});
    EXPECT_NEAR(free.x, 7.0f, 1e-3f);
    EXPECT_NEAR(free.z, 6.0f, 1e-3f);

    const glm::vec3 offMesh{-50.0f, 0.0f, -50.0f};
    const glm::vec3 stays = mesh->MoveAlongSurface(offMesh, {5.0f, 0.0f, 5.0f});
    EXPECT_EQ(stays, offMesh) << "a point off the mesh does not move";
    // An unusable target leaves the walker where it was, the start coming back unchanged.
    const glm::vec3 kept = mesh->MoveAlongSurface({5.0f, 0.0f, 5.0f}, {NAN_VALUE, 0.0f, 5.0f});
    EXPECT_EQ(kept, glm::vec3(5.0f, 0.0f, 5.0f));
    // A NaN start is handed back as it came. Comparing it for equality would fail even on the
    // right answer, hence isnan.
    EXPECT_TRUE(std::isnan(mesh->MoveAlongSurface({NAN_VALUE, 0.0f, 5.0f}, {5.0f, 0.0f, 5.0f}).x));
}

TEST(NavMesh, UnreachableTargetGivesPartialPathEndingAtTheRiverBank) {
    auto mesh = BuildOrFail(RiverMap(false));
    ASSERT_TRUE(mesh);
    // With no way across, FindPath still succeeds and returns the way to the reachable point
    // nearest the target. A caller that must arrive has to compare the last point with its target.
    Result<std::vector<glm::vec3>> path = mesh->FindPath({10.0f, 0.0f, 5.0f}, {12.0f, 0.0f, 35.0f});
    ASSERT_TRUE(path) << path.Error();
    ASSERT_GE(path->size(), 2u);
    const glm::vec3 last = path->back();
    EXPECT_LT(last.z, 18.0f);
    EXPECT_GT(last.z, 16.5f) << "the path ends at the near bank, facing the target";
    EXPECT_NEAR(last.x, 12.0f, 0.1f) << "straight across the water from the target";
}

TEST(NavMesh, PointsFarFromTheGroundGiveNoPath) {
    auto mesh = BuildOrFail(OpenField());
    ASSERT_TRUE(mesh);
    const glm::vec3 onGround{20.0f, 0.0f, 20.0f};
    struct Case {
        const char* Name;
        glm::vec3 Start;
        glm::vec3 End;
        // A fragment the error text must contain. It tells which end of the request was refused,
        // so the wording of those messages is part of what is tested.
        const char* Reason;
    };
    const Case cases[] = {
        {"start beside the map", {-30.0f, 0.0f, 20.0f}, onGround, "start"},
        {"start high above", {20.0f, 30.0f, 20.0f}, onGround, "start"},
        {"start not a number", {NAN_VALUE, 0.0f, 20.0f}, onGround, "start"},
        {"end beside the map", onGround, {80.0f, 0.0f, 20.0f}, "end"},
        {"end infinite", onGround, {20.0f, INF_VALUE, 20.0f}, "end"},
    };
    for (const Case& c : cases) {
        Result<std::vector<glm::vec3>> path = mesh->FindPath(c.Start, c.End);
        EXPECT_FALSE(path) << c.Name;
        EXPECT_NE(path.Error().find(c.Reason), std::string::npos) << c.Name << ": " << path.Error();
    }
}

TEST(NavMesh, BadInputFailsWithReason) {
    struct Case {
        const char* Name;
        // Breaks one aspect of an otherwise valid field and default settings, so that the expected
        // reason can be traced to that one change.
        std::function<void(NavGeometry&, NavBuildSettings&)> Spoil;
        const char* Reason;
    };
    const Case cases[] = {
        {"no geometry", [](NavGeometry& g, NavBuildSettings&) { g = {}; }, "no triangles"},
        {"no triangles",
         [](NavGeometry& g, NavBuildSettings&) {
             // Both arrays are emptied so that their counts still agree; otherwise a mismatch of
             // flags and triangles could be reported instead.
             g.Triangles.clear();
             g.Walkable.clear();
         },
         "no triangles"},
        {"index count not a multiple of three", [](NavGeometry& g, NavBuildSettings&) { g.Triangles.push_back(0); },
         "multiple of three"},
        {"index past the vertices",
         [](NavGeometry& g, NavBuildSettings&) { g.Triangles[4] = static_cast<int>(g.Vertices.size()); },
         "uses vertex"},
        {"negative index", [](NavGeometry& g, NavBuildSettings&) { g.Triangles[0] = -1; }, "uses vertex"},
        {"vertex not a number", [](NavGeometry& g, NavBuildSettings&) { g.Vertices[3].y = NAN_VALUE; }, "vertex 3"},
        {"vertex infinite", [](NavGeometry& g, NavBuildSettings&) { g.Vertices[0].x = -INF_VALUE; }, "vertex 0"},
        {"walkable flags of another count", [](NavGeometry& g, NavBuildSettings&) { g.Walkable.pop_back(); },
         "walkable flags"},
        {"all water", [](NavGeometry& g, NavBuildSettings&) { g.Walkable.assign(g.Walkable.size(), 0); },
         "no walkable ground"},
        {"ground facing down",
         [](NavGeometry& g, NavBuildSettings&) {
             // Exchanging two corners reverses the winding, so the flat ground faces down while
             // its flags still say walkable.
             for (std::size_t t = 0; t < g.Triangles.size(); t += 3) std::swap(g.Triangles[t + 1], g.Triangles[t + 2]);
         },
         "no walkable ground"},
        {"obstacle over everything",
         [](NavGeometry& g, NavBuildSettings&) {
             NavObstacle all;
             // The box covers -10 to 50 in x and z, well beyond the 40 x 40 field, so no ground is
             // left over.
             all.Center = {20.0f, 0.0f, 20.0f};
             all.HalfExtents = {30.0f, 1.0f, 30.0f};
             g.Obstacles.push_back(all);
         },
         "no walkable ground"},
        {"obstacle centre not a number",
         [](NavGeometry& g, NavBuildSettings&) {
             NavObstacle o;
             o.Center.z = NAN_VALUE;
             g.Obstacles.push_back(o);
         },
         "obstacle 0"},
        {"flat box obstacle",
         [](NavGeometry& g, NavBuildSettings&) {
             NavObstacle o;
             o.HalfExtents.y = 0.0f;
             g.Obstacles.push_back(o);
         },
         "obstacle 0"},
        {"cylinder without radius",
         [](NavGeometry& g, NavBuildSettings&) {
             // A default obstacle goes in first and is valid, so the error has to name index 1,
             // which shows that the reported number is the position in the list.
             g.Obstacles.push_back({});
             NavObstacle o;
             o.Shape = NavObstacle::Shapes::Cylinder;
             o.Radius = 0.0f;
             g.Obstacles.push_back(o);
         },
         "obstacle 1"},
        {"cell size zero", [](NavGeometry&, NavBuildSettings& s) { s.CellSize = 0.0f; }, "cell size"},
        {"cell height negative", [](NavGeometry&, NavBuildSettings& s) { s.CellHeight = -0.2f; }, "cell size"},
        {"cell size not a number", [](NavGeometry&, NavBuildSettings& s) { s.CellSize = NAN_VALUE; }, "finite"},
        {"agent height zero", [](NavGeometry&, NavBuildSettings& s) { s.AgentHeight = 0.0f; }, "agent height"},
        {"agent radius negative", [](NavGeometry&, NavBuildSettings& s) { s.AgentRadius = -1.0f; }, "radius"},
        {"agent radius infinite", [](NavGeometry&, NavBuildSettings& s) { s.AgentRadius = INF_VALUE; }, "finite"},
        {"slope of 90 degrees", [](NavGeometry&, NavBuildSettings& s) { s.AgentMaxSlopeDegrees = 90.0f; }, "slope"},
        {"tile size too small", [](NavGeometry&, NavBuildSettings& s) { s.TileSize = 4; }, "tile size"},
        {"map too wide for its tiles",
         [](NavGeometry& g, NavBuildSettings& s) {
             // One vertex stretches the map to 20040 units in x, which tiles of only 16 cells
             // split into more tiles than the build accepts.
             g.Vertices[0].x = -20000.0f;
             s.TileSize = 16;
         },
         "tiles"},
        {"map too tall for the cell height", [](NavGeometry& g, NavBuildSettings&) { g.Vertices[0].y = 5000.0f; },
         "too tall"},
    };
    for (const Case& c : cases) {
        // Geometry and settings are made afresh for each case, so damage does not carry over into
        // the next one.
        NavGeometry geometry = OpenField();
        NavBuildSettings settings;
        c.Spoil(geometry, settings);
        Result<std::unique_ptr<NavMesh>> built = NavMesh::Build(geometry, settings);
        EXPECT_FALSE(built) << c.Name;
        EXPECT_NE(built.Error().find(c.Reason), std::string::npos) << c.Name << ": " << built.Error();
    }
}

TEST(NavMesh, SavedMeshLoadsAndFindsTheSamePath) {
    for (int tileSize : {0, 48}) {
        NavBuildSettings settings;
        settings.TileSize = tileSize;
        NavGeometry geometry = RiverMapWithRock();
        auto mesh = BuildOrFail(geometry, settings);
        ASSERT_TRUE(mesh);
        // Kept for the last check of the loop, where saving the loaded mesh must reproduce these
        // bytes exactly.
        const std::vector<unsigned char> bytes = mesh->Save();
        Result<std::unique_ptr<NavMesh>> loaded = NavMesh::Load(bytes);
        ASSERT_TRUE(loaded) << loaded.Error();
        EXPECT_EQ((*loaded)->TileCount(), mesh->TileCount());
        EXPECT_EQ((*loaded)->PolygonCount(), mesh->PolygonCount());

        const glm::vec3 start{10.0f, 0.0f, 5.0f};
        const glm::vec3 end{50.0f, 0.0f, 35.0f};
        Result<std::vector<glm::vec3>> original = mesh->FindPath(start, end);
        Result<std::vector<glm::vec3>> reloaded = (*loaded)->FindPath(start, end);
        ASSERT_TRUE(original) << original.Error();
        ASSERT_TRUE(reloaded) << reloaded.Error();
        EXPECT_GT(original->size(), 2u);
        // Compares the points exactly, without a tolerance: the same stored data and the same
        // query should give the same floats.
        EXPECT_EQ(*reloaded, *original) << "tile size " << tileSize;
        EXPECT_EQ((*loaded)->Save(), bytes) << "saving the loaded mesh gives the same bytes";
    }
}

TEST(NavMesh, TiledMeshIsTheSameWhateverTheNumberOfBuildThreads) {
    NavGeometry geometry = RiverMapWithRock();
    NavBuildSettings settings;
    settings.TileSize = 16;  // 13 x 9 tiles, more than any worker count below
    // The single-threaded build is the reference. Comparing whole files catches any effect of the
    // order in which workers finish their tiles, including a changed tile order.
    settings.BuildThreads = 1;
    auto alone = BuildOrFail(geometry, settings);
    ASSERT_TRUE(alone);
    ASSERT_GT(alone->TileCount(), 50);
    const std::vector<unsigned char> bytes = alone->Save();
    for (int threads : {2, 3, 8, 0}) {
        settings.BuildThreads = threads;
        auto together = BuildOrFail(geometry, settings);
        ASSERT_TRUE(together) << threads << " threads";
        EXPECT_EQ(together->Save(), bytes) << threads << " threads";
    }

    // A failure is reported the same way too.
    geometry.Walkable.assign(geometry.Walkable.size(), 0);
    // An error found while tiles are being built must reach the caller with the same reason,
    // whether one thread or several did the work.
    for (int threads : {1, 4}) {
        settings.BuildThreads = threads;
        Result<std::unique_ptr<NavMesh>> built = NavMesh::Build(geometry, settings);
        ASSERT_FALSE(built) << threads << " threads";
        EXPECT_NE(built.Error().find("no walkable ground"), std::string::npos) << built.Error();
    }
}

// The file starts with a header of 40 bytes; the first tile's byte count follows, then its data.
const std::size_t FIRST_TILE_DATA = 44;

// Makes altered bytes pass the checksum test, so that a refusal must come from a later check. It
// computes 64-bit FNV-1a over everything but the last 8 bytes and stores it there in the machine's
// byte order: of 100 bytes, 0 to 91 are hashed and 92 to 99 overwritten. The buffer must hold at
// least 8 bytes.
void RewriteChecksum(std::vector<unsigned char>& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ULL;
    }
    std::memcpy(bytes.data() + bytes.size() - 8, &hash, 8);
}

// A 12 x 12 yard with a post of radius 1.5 in the middle gives a short file. That matters below,
// where the whole mesh is loaded three times for each word rewritten.
NavGeometry SmallYard() {
    GroundBuilder ground;
    ground.AddFlat(0.0f, 0.0f, 12.0f, 12.0f);
    NavObstacle post;
    post.Shape = NavObstacle::Shapes::Cylinder;
    post.Center = {6.0f, -1.0f, 6.0f};
    post.Radius = 1.5f;
    ground.Geometry.Obstacles.push_back(post);
    return ground.Geometry;
}

TEST(NavMesh, DamagedBytesFailToLoad) {
    auto mesh = BuildOrFail(SmallYard());
    ASSERT_TRUE(mesh);
    const std::vector<unsigned char> good = mesh->Save();
    // The margin makes sure that the cut sizes and the patched header offsets below lie inside the
    // file.
    ASSERT_GT(good.size(), FIRST_TILE_DATA + 100);
    // The untouched bytes have to load; otherwise the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(NavMesh::Load(good));

    struct Case {
        std::string Name;
        std::vector<unsigned char> Bytes;
    };
    std::vector<Case> cases = {{"empty", {}}, {"one byte", {'B'}}};
    // The cuts fall at the end of the header (40), after the first tile's byte count (44), in the
    // middle, one byte before the checksum starts (size - 9) and inside the checksum (size - 1).
    for (std::size_t size :
         {std::size_t{8}, std::size_t{40}, FIRST_TILE_DATA, good.size() / 2, good.size() - 9, good.size() - 1})
        cases.push_back(
            {"cut to " + std::to_string(size) + " bytes", {good.begin(), good.begin() + static_cast<long>(size)}});
    std::vector<unsigned char> longer = good;
    longer.push_back(0);
    cases.push_back({"one byte too many", longer});
    // A stride of 37 is one more than a multiple of 4, so successive hits move through all four
    // byte positions of a word.
    for (std::size_t at = 0; at < good.size(); at += 37) {
        std::vector<unsigned char> flipped = good;
        // Flips a single bit and leaves the checksum alone. FNV-1a gives a different hash when one
        // byte changes, and a flip inside the stored checksum fails to match as well.
        flipped[at] ^= 0x10;
        cases.push_back({"byte " + std::to_string(at) + " changed", flipped});
    }
    std::vector<unsigned char> wrongMagic = good;
    wrongMagic[0] = 'X';
    // With the checksum made valid again, only the check of the leading bytes can refuse this
    // file.
    RewriteChecksum(wrongMagic);
    cases.push_back({"not a navigation mesh", wrongMagic});
    std::vector<unsigned char> moreTiles = good;
    // Bytes 36 to 39 hold the count, and on a little-endian machine byte 36 is the lowest. The
    // loader then expects a second tile where the stored data has ended.
    moreTiles[36] = 2;  // the tile count, last field of the header
    RewriteChecksum(moreTiles);
    cases.push_back({"more tiles counted than stored", moreTiles});
    for (const Case& c : cases) {
        Result<std::unique_ptr<NavMesh>> loaded = NavMesh::Load(c.Bytes);
        EXPECT_FALSE(loaded) << c.Name;
        EXPECT_FALSE(loaded.Error().empty()) << c.Name;
    }
}

TEST(NavMesh, TileDataWithMatchingChecksumIsCheckedBeforeUse) {
    // Every word of the tile rewritten in turn, checksum fixed up: the mesh either refuses to load
    // or answers queries without crashing.
    auto mesh = BuildOrFail(SmallYard());
    ASSERT_TRUE(mesh);
    const std::vector<unsigned char> good = mesh->Save();
    int refused = 0;
    // The limit keeps the four bytes written here clear of the 8-byte checksum at the end.
    for (std::size_t at = FIRST_TILE_DATA; at + 12 < good.size(); at += 4) {
        // Read as signed 32-bit integers these are -1, a very large positive number and 256; the
        // first two are also NaN when read as floats. They try out indices, counts and coordinates
        // alike.
        for (std::uint32_t value : {0xffffffffu, 0x7fff7fffu, 0x00000100u}) {
            std::vector<unsigned char> bytes = good;
            std::memcpy(bytes.data() + at, &value, sizeof(value));
            RewriteChecksum(bytes);
            Result<std::unique_ptr<NavMesh>> loaded = NavMesh::Load(bytes);
            // Either outcome is allowed, since some words can change without making the tile
            // invalid. For a mesh that loads, the queries only have to return; their answers are
            // ignored because the contents were altered.
            if (!loaded) {
                ++refused;
                continue;
            }
            (void)(*loaded)->FindPath({1.0f, 0.0f, 1.0f}, {11.0f, 0.0f, 11.0f});
            (void)(*loaded)->NearestPoint({6.0f, 0.0f, 3.0f});
            (void)(*loaded)->MoveAlongSurface({1.0f, 0.0f, 1.0f}, {11.0f, 0.0f, 2.0f});
        }
    }
    // Shows that the loader examines the tile's contents, since the checksum matches in each of
    // these files.
    EXPECT_GT(refused, 0);
    // The tile header's polygon count (seventh field) out of range is refused.
    std::vector<unsigned char> bytes = good;
    // 1048576 polygons, far more than this small file could hold. The field sits 24 bytes into the
    // tile data, after six fields of 4 bytes.
    const std::int32_t polygons = 1 << 20;
    std::memcpy(bytes.data() + FIRST_TILE_DATA + 24, &polygons, sizeof(polygons));
    RewriteChecksum(bytes);
    EXPECT_FALSE(NavMesh::Load(bytes));
}

// Heights stay within 4.5 of zero and the gradient below 0.29, about 16 degrees, so the ground
// rolls without becoming steep. The tests use the same formula as the reference for expected
// heights.
float HillHeight(float x, float z) {
    return 3.0f * std::sin(x / 23.0f) * std::cos(z / 31.0f) + 1.5f * std::sin((x + z) / 17.0f);
}

// 400 x 400 units of rolling hills with a lake in the middle; built once for the tests below.
class NavMeshLargeMap : public ::testing::Test {
protected:
    // Lays out 200 x 200 cells, 80000 triangles, and closes those whose centre is within 40 units
    // of (200, 200). A failed ASSERT returns from here with _mesh still null, so the tests check
    // the pointer first.
    static void SetUpTestSuite() {
        GroundBuilder ground;
        ground.AddGrid(0.0f, 0.0f, 400.0f, 400.0f, 2.0f, HillHeight, [](float x, float z) {
            return HorizontalDistance({x, 0.0f, z}, {200.0f, 0.0f, 200.0f}) > 40.0f;
        });
        Result<std::unique_ptr<NavMesh>> built = NavMesh::Build(ground.Geometry, {});
        ASSERT_TRUE(built) << built.Error();
        // The static pointer takes over ownership, and TearDownTestSuite deletes the mesh once the
        // last test is done.
        _mesh = std::move(built.Value()).release();
    }
    static void TearDownTestSuite() {
        delete _mesh;
        _mesh = nullptr;
    }
    // Static because GoogleTest creates a new fixture object for each test. The tests share this
    // one mesh, so they should only query it.
    static NavMesh* _mesh;
};
NavMesh* NavMeshLargeMap::_mesh = nullptr;

TEST_F(NavMeshLargeMap, IsTiledAndFindsLongPathAcrossTiles) {
    ASSERT_NE(_mesh, nullptr);
    EXPECT_GT(_mesh->TileCount(), 50);
    const glm::vec3 start{5.0f, HillHeight(5.0f, 5.0f), 5.0f};
    // The diagonal from start to end runs through the centre of the lake at (200, 200), so the
    // path has to bend around it.
    const glm::vec3 end{395.0f, HillHeight(395.0f, 395.0f), 395.0f};
    Result<std::vector<glm::vec3>> path = _mesh->FindPath(start, end);
    ASSERT_TRUE(path) << path.Error();
    EXPECT_LT(HorizontalDistance(path->front(), start), 0.05f);
    EXPECT_LT(HorizontalDistance(path->back(), end), 0.05f);
    EXPECT_GT(path->size(), 2u) << "the lake lies on the straight line";
    const float straight = HorizontalDistance(start, end);
    EXPECT_GT(PathLength(*path), straight);
    // The straight line measures about 551.5 units, and the shortest way round a circle of radius
    // 40 adds about 6. The allowance of 40 leaves room for the agent radius and for a route that
    // is not quite the shortest.
    EXPECT_LT(PathLength(*path), straight + 40.0f);
    for (const glm::vec3& p : Samples(*path, 1.0f))
        ASSERT_GT(HorizontalDistance(p, {200.0f, 0.0f, 200.0f}), 40.0f) << "the path wades through the lake";
}

TEST_F(NavMeshLargeMap, HeightsFollowTheHills) {
    ASSERT_NE(_mesh, nullptr);
    for (float x = 10.0f; x < 400.0f; x += 37.0f)
        for (float z = 10.0f; z < 400.0f; z += 41.0f) {
            // Leaves 5 units beyond the shore of the lake. Nearer to it the closest walkable point
            // may lie off to the side, where the hill has another height.
            if (HorizontalDistance({x, 0.0f, z}, {200.0f, 0.0f, 200.0f}) < 45.0f) continue;
            std::optional<glm::vec3> point = _mesh->NearestPoint({x, HillHeight(x, z) + 1.0f, z});
            ASSERT_TRUE(point) << x << ", " << z;
            EXPECT_NEAR(point->y, HillHeight(x, z), 0.4f) << x << ", " << z;
            const glm::vec3 moved = _mesh->MoveAlongSurface(*point, *point + glm::vec3(1.5f, 0.0f, -1.0f));
            // The height is compared at the place actually reached, since the move may end short
            // of its target. The requested height was only the old one, so this also shows that
            // the walker follows the slope.
            EXPECT_NEAR(moved.y, HillHeight(moved.x, moved.z), 0.4f) << x << ", " << z;
        }
}

TEST_F(NavMeshLargeMap, SurvivesSaveAndLoad) {
    ASSERT_NE(_mesh, nullptr);
    // The saved bytes are a temporary that is gone after this statement, so the queries below need
    // a mesh that holds its own data.
    Result<std::unique_ptr<NavMesh>> loaded = NavMesh::Load(_mesh->Save());
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ((*loaded)->TileCount(), _mesh->TileCount());
    EXPECT_EQ((*loaded)->PolygonCount(), _mesh->PolygonCount());
    // The line from here to the end passes x 200 at about z 202, across the lake, so the compared
    // paths contain corners and not just two ends.
    const glm::vec3 start{390.0f, HillHeight(390.0f, 20.0f), 20.0f};
    const glm::vec3 end{15.0f, HillHeight(15.0f, 380.0f), 380.0f};
    Result<std::vector<glm::vec3>> original = _mesh->FindPath(start, end);
    Result<std::vector<glm::vec3>> reloaded = (*loaded)->FindPath(start, end);
    ASSERT_TRUE(original) << original.Error();
    ASSERT_TRUE(reloaded) << reloaded.Error();
    EXPECT_EQ(*reloaded, *original);
}

}  // namespace
