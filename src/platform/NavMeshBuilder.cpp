/*
 * Turns triangle soup and obstacles into Detour tiles and adds them to a caller's navigation mesh.
 * Build runs its stages in a fixed order: it checks the input, plans the bounds and tile grid,
 * then sorts triangles into tiles, and each stage relies on what the earlier ones left in the
 * members. From then on the members are only read, which lets BuildTile run on several threads,
 * each call filling its own result slot. A tile passes from height field to compact field,
 * regions, contours, polygons and height detail. The calling thread alone joins the packed tiles
 * to the mesh.
 */
#include "platform/NavMeshBuilder.h"

#include "platform/NavMeshLimits.h"
#include "platform/NavPosition.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <system_error>
#include <thread>

namespace {

// Smallest cell size and height accepted, world units: finer voxels cost memory without use.
const float MIN_CELL = 0.01f;
// A grid whose longer side fits in this many cells is built as one tile.
const int SINGLE_TILE_MAX_CELLS = 256;
// Tile side, cells, chosen for larger grids.
const int DEFAULT_TILE_CELLS = 64;
// These limits hold for a tile size the caller sets. The automatic choice for a small grid may go
// below: a grid 5 cells wide gets a tile of 5 cells.
const int MIN_TILE_CELLS = 16;
// PlanTiles also uses this as the upper limit for the agent radius in cells, which bounds the
// border added round each tile.
const int MAX_TILE_CELLS = 1024;
// Longest grid side, cells; keeps grid arithmetic in range long before tile addressing runs out.
const double MAX_GRID_CELLS = 1 << 20;
// Detour refuses to pack polygons with more corners than its own DT_VERTS_PER_POLYGON, which is 6.
const int VERTS_PER_POLYGON = 6;
// Every walkable polygon carries this flag, so the default query filter accepts it.
const unsigned short WALK_FLAG = 1;

// Region and outline tuning, in cells (areas in cells squared) unless noted.
const int MIN_REGION_AREA = 8 * 8;
// Regions smaller than this are joined to a neighbour where possible. At a cell size of 0.3, 400
// cells cover 36 square units.
const int MERGE_REGION_AREA = 20 * 20;
// BuildTile turns this into whole cells, 12 / 0.3 = 40. A cell size above 12 truncates it to 0,
// which Recast takes as no limit on edge length.
const float MAX_EDGE_LENGTH = 12.0f;          // world units
const float MAX_SIMPLIFICATION_ERROR = 1.3f;  // cells
// Scaled by the cell size in BuildTile, because Recast takes the sample distance in world units: 3
// x 0.3 = 0.9.
const float DETAIL_SAMPLE_CELLS = 3.0f;
const float DETAIL_MAX_ERROR_CELL_HEIGHTS = 1.0f;

// Recast gets the address of the first x and steps through the vertices three floats at a time, so
// any padding would shift every vertex after the first.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are passed to Recast as packed floats");

// Keeps the last error Recast reports, for the failure reason.
class RecastLog : public rcContext {
public:
    // Logging must be on, or rcContext drops messages before they reach doLog.
    RecastLog() : rcContext(true) {}
    // Holds one message at most. The worker clears it before each tile, or an old error would be
    // blamed on a later tile.
    std::string LastError;

protected:
    // Copies the text, since Recast formats it in a temporary buffer that is gone after the call.
    // Warnings and progress messages are ignored.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR && message != nullptr && length > 0)
            LastError.assign(message, static_cast<std::size_t>(length));
    }
};

// Recast objects must go back through the free function that matches their type. One overload per
// type lets a single deleter serve them all, and the early returns in BuildTile then release
// whatever was allocated so far.
struct RecastDeleter {
    void operator()(rcHeightfield* field) const { rcFreeHeightField(field); }
    void operator()(rcCompactHeightfield* field) const { rcFreeCompactHeightfield(field); }
    void operator()(rcContourSet* contours) const { rcFreeContourSet(contours); }
    void operator()(rcPolyMesh* mesh) const { rcFreePolyMesh(mesh); }
    void operator()(rcPolyMeshDetail* mesh) const { rcFreePolyMeshDetail(mesh); }
};
// One tile's build, kept until the tiles join the mesh in order.
struct BuiltTile {
    // Stays Ok with null Data for a tile that no worker got to because an earlier one had failed.
    Result<void> Outcome = Result<void>::Ok();
    // Owned by this slot until addTile succeeds and the mesh takes it over; until then the joining
    // loop in Build must free it.
    unsigned char* Data = nullptr;  // dtAlloc'ed; null when the tile has no ground
    int DataSize = 0;
    std::string LastError;  // the last error Recast reported while building it
};

// Workers for a build asked for `requested` (0: one per core).
std::size_t WorkerCount(int requested) {
    if (requested > 0) return static_cast<std::size_t>(requested);
    // The standard allows hardware_concurrency to return 0 when the count is unknown, hence the
    // floor of one. A negative request ends up here too.
    return std::max(1u, std::thread::hardware_concurrency());
}

template <class T>
using RecastPointer = std::unique_ptr<T, RecastDeleter>;

Result<void> Fail(const std::string& what) { return Result<void>::Fail("navigation mesh: " + what); }

// Recast steps report only success or failure, so the text names the step and the tile; Build adds
// Recast's own message when there is one.
Result<void> StepFailed(const char* step, int tileX, int tileY) {
    std::ostringstream text;
    text << step << " failed for tile (" << tileX << ", " << tileY << ")";
    return Fail(text.str());
}

// The obstacle's ground outline, grown by margin, as a convex polygon (x, y, z per corner)
// for rcMarkConvexPolyArea; corners lie at the box's bottom.
std::vector<float> BoxOutline(const NavObstacle& box, float margin) {
    const float yaw = glm::radians(box.YawDegrees);
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    // The margin widens the box before it is turned, so grown corners stay square instead of
    // rounded: with a margin of 0.6 the new corner lies about 0.85 from the old one.
    const float hx = box.HalfExtents.x + margin;
    const float hz = box.HalfExtents.z + margin;
    // Listed in order round the rectangle so that no two edges cross, which the point-in-polygon
    // test needs. With half extents 2 by 1, no margin and a yaw of 90, corner (2, 1) lands at
    // offset (1, -2) from the centre.
    const float corners[4][2] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
    std::vector<float> outline;
    for (const auto& corner : corners) {
        // Counter-clockwise seen from above (+y): x' = x cos + z sin, z' = -x sin + z cos.
        outline.push_back(box.Center.x + corner[0] * c + corner[1] * s);
        outline.push_back(box.Center.y - box.HalfExtents.y);
        outline.push_back(box.Center.z - corner[0] * s + corner[1] * c);
    }
    return outline;
}

// Horizontal reach of an obstacle grown by margin, as a square around its centre.
float ObstacleReach(const NavObstacle& obstacle, float margin) {
    if (obstacle.Shape == NavObstacle::Shapes::Cylinder) return obstacle.Radius + margin;
    return std::hypot(obstacle.HalfExtents.x, obstacle.HalfExtents.z) + margin;
}

// Sets the covered ground to RC_NULL_AREA, which the region step leaves out. Ground above or below
// the shape's vertical range keeps its area, so a bridge high over a house can still be walked on.
void MarkObstacle(rcContext& context, const NavObstacle& obstacle, float margin, rcCompactHeightfield& field) {
    if (obstacle.Shape == NavObstacle::Shapes::Cylinder) {
        const float base[3] = {obstacle.Center.x, obstacle.Center.y, obstacle.Center.z};
        rcMarkCylinderArea(&context, base, obstacle.Radius + margin, obstacle.Height, RC_NULL_AREA, field);
        return;
    }
    // Whole turns such as 360 or -720 count as unturned and take the simpler axis-aligned test;
    // fmod may return -0 for them, which still equals 0. Any other angle, 90 included, goes
    // through the outline.
    if (std::fmod(obstacle.YawDegrees, 360.0f) == 0.0f) {
        const float low[3] = {obstacle.Center.x - obstacle.HalfExtents.x - margin,
                              obstacle.Center.y - obstacle.HalfExtents.y,
                              obstacle.Center.z - obstacle.HalfExtents.z - margin};
        const float high[3] = {obstacle.Center.x + obstacle.HalfExtents.x + margin,
                               obstacle.Center.y + obstacle.HalfExtents.y,
                               obstacle.Center.z + obstacle.HalfExtents.z + margin};
        rcMarkBoxArea(&context, low, high, RC_NULL_AREA, field);
        return;
    }
    const std::vector<float> outline = BoxOutline(obstacle, margin);
    rcMarkConvexPolyArea(&context, outline.data(), static_cast<int>(outline.size() / 3),
                         obstacle.Center.y - obstacle.HalfExtents.y, obstacle.Center.y + obstacle.HalfExtents.y,
                         RC_NULL_AREA, field);
}

// Recast puts the walkable surface on voxel tops, 0 to 1 cell height above the ground, and lifts the
// detail samples one more cell height above the polygon corners. With the height field started half
// a cell height below the lowest ground, this brings samples level with the corners and both to
// within half a cell height of the ground; the corners are lowered with the tile origin.
void SettleDetailHeights(const rcPolyMesh& polygons, rcPolyMeshDetail& detail) {
    for (int p = 0; p < detail.nmeshes; ++p) {
        // Each polygon takes 2 * nvp entries: its corner indices, then its neighbours. Unused
        // corner slots hold RC_MESH_NULL_IDX, which ends the count below.
        const unsigned short* corners = &polygons.polys[p * 2 * polygons.nvp];
        unsigned int cornerCount = 0;
        while (cornerCount < static_cast<unsigned int>(polygons.nvp) && corners[cornerCount] != RC_MESH_NULL_IDX)
            ++cornerCount;
        // Each polygon has four numbers in meshes: first vertex, vertex count, first triangle,
        // triangle count.
        const unsigned int first = detail.meshes[p * 4];
        const unsigned int count = detail.meshes[p * 4 + 1];
        // The first vertices of each detail mesh repeat the polygon's corners, and Detour takes
        // those from the polygon itself, so only the samples after them move. With 4 corners and 6
        // vertices, the last two drop by 1.5 x 0.2 = 0.3 at the default cell height: one cell
        // height for the extra lift, half a one to match the lowered tile origin.
        for (unsigned int v = first + cornerCount; v < first + count; ++v)
            detail.verts[v * 3 + 1] -= 1.5f * polygons.ch;
    }
}

}  // namespace

NavMeshBuilder::NavMeshBuilder(const NavGeometry& geometry, const NavBuildSettings& settings)
    : _geometry(geometry), _settings(settings) {}

// Has to pass before the other stages run: they index vertices, divide by the cell sizes and
// narrow counts to int without checking again.
Result<void> NavMeshBuilder::CheckInput() const {
    const NavBuildSettings& s = _settings;
    const float values[] = {s.CellSize,    s.CellHeight,    s.AgentHeight,
                            s.AgentRadius, s.AgentMaxClimb, s.AgentMaxSlopeDegrees};
    // Comes before the range tests because each comparison with NaN is false, and a NaN would pass
    // all of them.
    for (float value : values)
        if (!std::isfinite(value)) return Fail("build settings hold a value that is not a finite number");
    if (s.CellSize < MIN_CELL || s.CellHeight < MIN_CELL)
        return Fail("cell size and cell height must be at least 0.01 world units");
    // Rounded up in PlanTiles, this gives at least 3 cells, the smallest walkable height Recast
    // accepts.
    if (s.AgentHeight < 3.0f * s.CellHeight) return Fail("agent height must be at least three cell heights");
    if (s.AgentRadius < 0.0f || s.AgentMaxClimb < 0.0f) return Fail("agent radius and climb must not be negative");
    if (s.AgentMaxSlopeDegrees < 0.0f || s.AgentMaxSlopeDegrees >= 90.0f)
        return Fail("agent slope limit must be from 0 up to, not including, 90 degrees");
    if (s.TileSize != 0 && (s.TileSize < MIN_TILE_CELLS || s.TileSize > MAX_TILE_CELLS))
        return Fail("tile size must be 0 (automatic) or from 16 to 1024 cells");

    const NavGeometry& g = _geometry;
    if (g.Vertices.empty() || g.Triangles.empty()) return Fail("geometry has no triangles");
    if (g.Triangles.size() % 3 != 0)
        return Fail("triangle index count " + std::to_string(g.Triangles.size()) + " is not a multiple of three");
    // Recast takes counts as int and reaches a vertex at three times its index, so vertices get a
    // third of the int range. The casts to int further on rely on this.
    if (g.Vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 3) ||
        g.Triangles.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Fail("geometry is too large");
    for (std::size_t i = 0; i < g.Vertices.size(); ++i)
        if (!NavPosition::IsValid(g.Vertices[i]))
            return Fail("vertex " + std::to_string(i) +
                        " is not a finite position within a million units of the origin");
    const int vertexCount = static_cast<int>(g.Vertices.size());
    for (std::size_t i = 0; i < g.Triangles.size(); ++i)
        if (g.Triangles[i] < 0 || g.Triangles[i] >= vertexCount)
            return Fail("triangle " + std::to_string(i / 3) + " uses vertex " + std::to_string(g.Triangles[i]) +
                        ", but there are " + std::to_string(vertexCount) + " vertices");
    if (!g.Walkable.empty() && g.Walkable.size() != g.Triangles.size() / 3)
        return Fail("walkable flags count " + std::to_string(g.Walkable.size()) + " does not match triangle count " +
                    std::to_string(g.Triangles.size() / 3));
    for (std::size_t i = 0; i < g.Obstacles.size(); ++i) {
        const NavObstacle& o = g.Obstacles[i];
        const std::string name = "obstacle " + std::to_string(i);
        if (!NavPosition::IsValid(o.Center))
            return Fail(name + " centre is not a finite position within a million units of the origin");
        if (o.Shape == NavObstacle::Shapes::Box) {
            if (!NavPosition::IsValid(o.HalfExtents) || !std::isfinite(o.YawDegrees))
                return Fail(name + " size or turn is not finite");
            if (o.HalfExtents.x <= 0.0f || o.HalfExtents.y <= 0.0f || o.HalfExtents.z <= 0.0f)
                return Fail(name + " box half extents " + NavPosition::Describe(o.HalfExtents) + " must be positive");
        } else {
            // Put as a negated list of conditions so that NaN, which fails each comparison, is
            // refused as well.
            if (!(o.Radius > 0.0f && o.Radius <= NavMesh::MAX_COORDINATE && o.Height > 0.0f &&
                  o.Height <= NavMesh::MAX_COORDINATE))
                return Fail(name + " cylinder radius and height must be positive numbers");
        }
    }
    return Result<void>::Ok();
}

Result<void> NavMeshBuilder::PlanTiles() {
    // Starts from a real vertex, which CheckInput has made sure exists, so the origin does not
    // creep into the bounds. Every vertex counts, even one no triangle uses, but obstacles do not
    // widen the bounds.
    _boundsMin = _boundsMax = _geometry.Vertices.front();
    for (const glm::vec3& v : _geometry.Vertices) {
        _boundsMin = glm::min(_boundsMin, v);
        _boundsMax = glm::max(_boundsMax, v);
    }
    // Worked out in double, so that large coordinates lose no precision in the subtraction. Ground
    // 100 units wide with cells of 0.3 gives 333.3, rounded up to 334 cells.
    const double cellsX = std::ceil((static_cast<double>(_boundsMax.x) - _boundsMin.x) / _settings.CellSize);
    const double cellsZ = std::ceil((static_cast<double>(_boundsMax.z) - _boundsMin.z) / _settings.CellSize);
    const double layers = (static_cast<double>(_boundsMax.y) - _boundsMin.y) / _settings.CellHeight;
    if (cellsX > MAX_GRID_CELLS || cellsZ > MAX_GRID_CELLS)
        return Fail("geometry spanning " + NavPosition::Describe(_boundsMax - _boundsMin) +
                    " is too wide for cell size " + std::to_string(_settings.CellSize));
    // Recast clamps span heights to RC_SPAN_MAX_HEIGHT, so taller geometry would be squashed flat
    // at the top.
    if (layers >= RC_SPAN_MAX_HEIGHT)
        return Fail("geometry spanning " + NavPosition::Describe(_boundsMax - _boundsMin) +
                    " is too tall for cell height " + std::to_string(_settings.CellHeight));
    // Upright geometry can span zero cells along an axis. At least one cell keeps _tileCells, a
    // divisor below, from becoming 0.
    const int gridX = std::max(1, static_cast<int>(cellsX));
    const int gridZ = std::max(1, static_cast<int>(cellsZ));

    // A single tile is square and takes the longer side, so the shorter side fits in it too: a
    // grid of 200 x 100 becomes one tile of 200 cells.
    if (_settings.TileSize > 0)
        _tileCells = _settings.TileSize;
    else if (std::max(gridX, gridZ) <= SINGLE_TILE_MAX_CELLS)
        _tileCells = std::max(gridX, gridZ);
    else
        _tileCells = DEFAULT_TILE_CELLS;
    // Rounds up so that a part-filled last tile still counts: 334 x 100 cells in tiles of 64 give
    // 6 x 2 tiles.
    _tilesX = (gridX + _tileCells - 1) / _tileCells;
    _tilesZ = (gridZ + _tileCells - 1) / _tileCells;

    // Multiplied in 64 bits because two sides of 1048576 / 16 = 65536 tiles would overflow an int.
    // Once the limit is passed, the count can be narrowed.
    const long long tiles = static_cast<long long>(_tilesX) * _tilesZ;
    if (tiles > NavMeshLimits::MAX_TILES)
        return Fail("a grid of " + std::to_string(gridX) + " x " + std::to_string(gridZ) + " cells needs " +
                    std::to_string(tiles) + " tiles, more than " + std::to_string(NavMeshLimits::MAX_TILES) +
                    "; use a larger cell size or tile size");
    // A Detour polygon reference packs the tile and the polygon index into one number, which is
    // why the polygon limit depends on the tile count.
    _maxPolygonsPerTile = NavMeshLimits::MaxPolygonsPerTile(static_cast<int>(tiles));

    // Each rounding goes against the agent, so the voxel version never lets it through where its
    // real size would not fit: height and radius go up, climb goes down. The defaults give 2.0 /
    // 0.2 = 10, 0.9 / 0.2 = 4.5 cut to 4, and 0.6 / 0.3 = 2.
    _walkableHeight = static_cast<int>(std::ceil(_settings.AgentHeight / _settings.CellHeight));
    _walkableClimb = static_cast<int>(std::floor(_settings.AgentMaxClimb / _settings.CellHeight));
    _walkableRadius = static_cast<int>(std::ceil(_settings.AgentRadius / _settings.CellSize));
    if (_walkableHeight > RC_SPAN_MAX_HEIGHT || _walkableClimb > RC_SPAN_MAX_HEIGHT || _walkableRadius > MAX_TILE_CELLS)
        return Fail("agent size is out of proportion to the cell size");
    // Erosion needs to see a radius of ground beyond the tile, or it would treat the tile's edge
    // as a wall and open a gap at each seam. Three more cells are padding; the defaults give 2 + 3
    // = 5.
    _borderCells = _walkableRadius + 3;
    return Result<void>::Ok();
}

void NavMeshBuilder::SortTrianglesIntoTiles() {
    const std::size_t triangleCount = _geometry.Triangles.size() / 3;
    // rcMarkWalkableTriangles writes only the triangles that pass the slope test, so the rest must
    // start out as not walkable.
    _triangleAreas.assign(triangleCount, RC_NULL_AREA);
    rcContext quiet(false);
    rcMarkWalkableTriangles(&quiet, _settings.AgentMaxSlopeDegrees, &_geometry.Vertices.front().x,
                            static_cast<int>(_geometry.Vertices.size()), _geometry.Triangles.data(),
                            static_cast<int>(triangleCount), _triangleAreas.data());
    // Comes after the slope test, so a flag can only take walkability away. The triangle itself
    // stays in the tile lists and still blocks what it covers.
    if (!_geometry.Walkable.empty())
        for (std::size_t t = 0; t < triangleCount; ++t)
            if (_geometry.Walkable[t] == 0) _triangleAreas[t] = RC_NULL_AREA;

    const float tileWidth = _tileCells * _settings.CellSize;
    const float border = _borderCells * _settings.CellSize;
    auto tileOf = [&](float coordinate, float origin, int tiles) {
        // The clamp catches triangles whose added border reaches past the grid, and a coordinate
        // exactly on the far edge, which would otherwise land one tile too far.
        const int tile = static_cast<int>(std::floor((coordinate - origin) / tileWidth));
        return std::clamp(tile, 0, tiles - 1);
    };
    _trianglesOfTile.assign(static_cast<std::size_t>(_tilesX) * _tilesZ, {});
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const glm::vec3& a = _geometry.Vertices[_geometry.Triangles[t * 3]];
        const glm::vec3& b = _geometry.Vertices[_geometry.Triangles[t * 3 + 1]];
        const glm::vec3& c = _geometry.Vertices[_geometry.Triangles[t * 3 + 2]];
        const glm::vec3 low = glm::min(a, glm::min(b, c));
        const glm::vec3 high = glm::max(a, glm::max(b, c));
        // The border puts a triangle in each tile whose padded field it may touch. With tiles of
        // 19.2 and a border of 1.5, one from 18 to 18.5 lies in tile 0 but reaches 20, so tile 1
        // lists it too.
        const int x0 = tileOf(low.x - border, _boundsMin.x, _tilesX);
        const int x1 = tileOf(high.x + border, _boundsMin.x, _tilesX);
        const int z0 = tileOf(low.z - border, _boundsMin.z, _tilesZ);
        const int z1 = tileOf(high.z + border, _boundsMin.z, _tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                _trianglesOfTile[static_cast<std::size_t>(z) * _tilesX + x].push_back(static_cast<int>(t));
    }
}

// Tiles before a failing one may already have joined the mesh when this returns an error, so a
// failed build leaves a mesh that should be discarded.
Result<void> NavMeshBuilder::Build(dtNavMesh& mesh) {
    if (Result<void> checked = CheckInput(); !checked) return checked;
    if (Result<void> planned = PlanTiles(); !planned) return planned;
    SortTrianglesIntoTiles();

    dtNavMeshParams params{};
    // Detour finds the tile under a position from its offset to this origin divided by the tile
    // width. Both must match the grid BuildTile uses, without border.
    params.orig[0] = _boundsMin.x;
    params.orig[1] = _boundsMin.y;
    params.orig[2] = _boundsMin.z;
    params.tileWidth = _tileCells * _settings.CellSize;
    params.tileHeight = _tileCells * _settings.CellSize;
    params.maxTiles = _tilesX * _tilesZ;
    params.maxPolys = _maxPolygonsPerTile;
    if (dtStatusFailed(mesh.init(&params)))
        return Fail("could not set up a mesh of " + std::to_string(params.maxTiles) + " tiles");

    // Tiles are independent: workers take them in turn, each with its own Recast context, and the
    // results join the mesh in tile order, so the mesh is the same whatever the number of workers.
    const std::size_t tileCount = static_cast<std::size_t>(_tilesX) * _tilesZ;
    std::vector<BuiltTile> built(tileCount);
    std::atomic<std::size_t> nextTile{0};
    // Lowest failed tile so far; tileCount means none. Tiles below it are still built, so the
    // failure reported is the lowest one whatever the timing of the threads.
    std::atomic<std::size_t> firstFailure{tileCount};
    auto work = [&] {
        RecastLog log;
        for (std::size_t tile = nextTile++; tile < tileCount; tile = nextTile++) {
            // Tiles after a failed one are not needed: the build stops at the first failure.
            if (tile > firstFailure.load()) break;
            BuiltTile& result = built[tile];
            log.LastError.clear();
            result.Outcome = BuildTile(log, static_cast<int>(tile % _tilesX), static_cast<int>(tile / _tilesX),
                                       result.Data, result.DataSize);
            result.LastError = log.LastError;
            if (!result.Outcome) {
                std::size_t known = firstFailure.load();
                // An atomic minimum: a failed exchange reloads known, and the loop ends once tile
                // is no longer the smaller. If 7 is stored and 3 fails, 3 replaces it; the other
                // way round, 3 stays.
                while (tile < known && !firstFailure.compare_exchange_weak(known, tile)) {
                }
            }
        }
    };
    const std::size_t workers = std::min(tileCount, WorkerCount(_settings.BuildThreads));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too; the build therefore finishes even
    // when no thread can be started.
    for (std::size_t i = 1; i < workers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those running share the tiles
        }
    }
    work();
    // The workers use locals of this function by reference, so they must end before it returns.
    // Joining also makes their results visible here without a lock.
    for (std::thread& thread : threads) thread.join();

    int tilesWithGround = 0;
    std::string lastError;  // the last error Recast reported up to the tile at hand, as one context would keep it
    Result<void> outcome = Result<void>::Ok();
    for (std::size_t tile = 0; tile < tileCount; ++tile) {
        BuiltTile& result = built[tile];
        if (!result.LastError.empty()) lastError = result.LastError;
        // After a failure the loop runs on only to free the tiles that will not reach the mesh.
        if (!outcome) {
            dtFree(result.Data);
            continue;
        }
        if (!result.Outcome) {
            outcome =
                lastError.empty() ? result.Outcome : Result<void>::Fail(result.Outcome.Error() + ": " + lastError);
            continue;
        }
        // A tile without ground is no error; its place in the grid stays empty.
        if (result.Data == nullptr) continue;
        // With DT_TILE_FREE_DATA the mesh owns the bytes once the call succeeds. When it fails
        // they are still ours to free.
        if (dtStatusFailed(mesh.addTile(result.Data, result.DataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(result.Data);
            outcome = StepFailed("adding the tile", static_cast<int>(tile % _tilesX), static_cast<int>(tile / _tilesX));
            continue;
        }
        ++tilesWithGround;
    }
    if (!outcome) return outcome;
    if (tilesWithGround == 0)
        return Fail("no walkable ground remains (too steep, marked not walkable, too narrow or covered by obstacles)");
    return Result<void>::Ok();
}

// Ends in one of three ways: a failure, Ok with data for the caller to own, or Ok with data left
// untouched when the tile has no ground. The caller must therefore pass data in as null.
Result<void> NavMeshBuilder::BuildTile(rcContext& context, int tileX, int tileY, unsigned char*& data,
                                       int& dataSize) const {
    const std::vector<int>& triangles = _trianglesOfTile[static_cast<std::size_t>(tileY) * _tilesX + tileX];
    if (triangles.empty()) return Result<void>::Ok();

    rcConfig config{};
    config.cs = _settings.CellSize;
    config.ch = _settings.CellHeight;
    config.walkableSlopeAngle = _settings.AgentMaxSlopeDegrees;
    config.walkableHeight = _walkableHeight;
    config.walkableClimb = _walkableClimb;
    config.walkableRadius = _walkableRadius;
    config.maxEdgeLen = static_cast<int>(MAX_EDGE_LENGTH / _settings.CellSize);
    config.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
    config.minRegionArea = MIN_REGION_AREA;
    config.mergeRegionArea = MERGE_REGION_AREA;
    config.maxVertsPerPoly = VERTS_PER_POLYGON;
    config.tileSize = _tileCells;
    config.borderSize = _borderCells;
    // Tile plus border on both sides: 64 + 2 * 5 = 74 cells with tiles of 64 and the default
    // agent.
    config.width = _tileCells + 2 * _borderCells;
    config.height = _tileCells + 2 * _borderCells;
    config.detailSampleDist = _settings.CellSize * DETAIL_SAMPLE_CELLS;
    config.detailSampleMaxError = _settings.CellHeight * DETAIL_MAX_ERROR_CELL_HEIGHTS;
    // Tile 1, with tiles of 64, a border of 5 and cells of 0.3, runs from 59 x 0.3 = 17.7 to 133 x
    // 0.3 = 39.9 past the lowest x, overlapping its neighbours by the borders.
    config.bmin[0] = _boundsMin.x + (tileX * _tileCells - _borderCells) * config.cs;
    // SettleDetailHeights and the lowered params.bmin below both count on this half cell; change
    // the three together.
    config.bmin[1] = _boundsMin.y - 0.5f * config.ch;
    config.bmin[2] = _boundsMin.z + (tileY * _tileCells - _borderCells) * config.cs;
    config.bmax[0] = _boundsMin.x + ((tileX + 1) * _tileCells + _borderCells) * config.cs;
    config.bmax[1] = _boundsMax.y;
    config.bmax[2] = _boundsMin.z + ((tileY + 1) * _tileCells + _borderCells) * config.cs;

    RecastPointer<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch))
        return StepFailed("allocating the height field", tileX, tileY);
    std::vector<int> indices;
    std::vector<unsigned char> areas;
    indices.reserve(triangles.size() * 3);
    areas.reserve(triangles.size());
    for (int t : triangles) {
        // Only indices are gathered, as the vertices stay shared by all tiles. Areas are pushed in
        // step, one per triangle, because Recast pairs them by position.
        indices.insert(indices.end(), _geometry.Triangles.begin() + t * 3, _geometry.Triangles.begin() + t * 3 + 3);
        areas.push_back(_triangleAreas[static_cast<std::size_t>(t)]);
    }
    if (!rcRasterizeTriangles(&context, &_geometry.Vertices.front().x, static_cast<int>(_geometry.Vertices.size()),
                              indices.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                              config.walkableClimb))
        return StepFailed("voxelising the triangles", tileX, tileY);
    // The order matters: this filter can make low steps walkable again, while the next two only
    // take walkability away, so ledges and low ceilings have the last word.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPointer<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
        return StepFailed("compacting the height field", tileX, tileY);
    // Not needed once compacted; freeing it now lowers the memory peak, which grows with the
    // number of workers.
    solid.reset();
    // Done before the obstacles are marked, because they are already grown by the agent radius.
    // Eroding afterwards would keep agents two radii away, 1.2 units instead of 0.6.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact))
        return StepFailed("keeping agents off walls", tileX, tileY);

    const float tileMinX = config.bmin[0];
    const float tileMaxX = config.bmax[0];
    const float tileMinZ = config.bmin[2];
    const float tileMaxZ = config.bmax[2];
    for (const NavObstacle& obstacle : _geometry.Obstacles) {
        const float reach = ObstacleReach(obstacle, _settings.AgentRadius);
        if (obstacle.Center.x + reach < tileMinX || obstacle.Center.x - reach > tileMaxX ||
            obstacle.Center.z + reach < tileMinZ || obstacle.Center.z - reach > tileMaxZ)
            continue;
        MarkObstacle(context, obstacle, _settings.AgentRadius, *compact);
    }

    // Distances are measured to the edges of walkable areas, so all erosion and marking must be
    // finished; the region step then reads them.
    if (!rcBuildDistanceField(&context, *compact)) return StepFailed("building the distance field", tileX, tileY);
    // The border cells become regions of their own that yield no contours, so the polygons end at
    // the tile's true edge and meet those of the next tile.
    if (!rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea, config.mergeRegionArea))
        return StepFailed("building regions", tileX, tileY);

    RecastPointer<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
        return StepFailed("tracing contours", tileX, tileY);
    // Erosion, obstacles or the minimum region size can leave nothing to walk on, which counts as
    // an empty tile, not a failure.
    if (contours->nconts == 0) return Result<void>::Ok();

    RecastPointer<rcPolyMesh> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons))
        return StepFailed("building polygons", tileX, tileY);
    if (polygons->npolys == 0) return Result<void>::Ok();
    // Beyond this limit a polygon index would not fit the bits a Detour reference keeps for it.
    if (polygons->npolys > _maxPolygonsPerTile) {
        std::ostringstream text;
        text << "tile (" << tileX << ", " << tileY << ") has " << polygons->npolys << " polygons, more than the "
             << _maxPolygonsPerTile << " a tile can hold; use a smaller tile size";
        return Fail(text.str());
    }
    RecastPointer<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail))
        return StepFailed("building the height detail", tileX, tileY);
    for (int i = 0; i < polygons->npolys; ++i) polygons->flags[i] = WALK_FLAG;
    SettleDetailHeights(*polygons, *detail);

    dtNavMeshCreateParams params{};
    // These are borrowed pointers: dtCreateNavMeshData copies everything into one block of its
    // own, so the Recast meshes can go when this function returns.
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // World units here, unlike the cell counts Recast got in config.
    params.walkableHeight = _settings.AgentHeight;
    params.walkableRadius = _settings.AgentRadius;
    params.walkableClimb = _settings.AgentMaxClimb;
    params.tileX = tileX;
    params.tileY = tileY;
    params.tileLayer = 0;
    rcVcopy(params.bmin, polygons->bmin);
    // Corner heights are stored as cell counts from this origin, so moving it lowers them all at
    // once. For lowest ground at 0 and cells 0.2 high, the field starts at -0.1 and the voxel top
    // is at 0.1; an origin of -0.2 puts the corner back at 0.
    params.bmin[1] -= 0.5f * config.ch;
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // Gives queries a tree of bounding boxes to find nearby polygons with; without it Detour tests
    // each polygon of the tile.
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        // Build frees or adds whatever this pointer holds, so it must not keep a stray value after
        // a failure.
        data = nullptr;
        std::ostringstream text;
        text << "tile (" << tileX << ", " << tileY << ") could not be packed (" << polygons->nverts << " vertices, "
             << polygons->npolys << " polygons); use a smaller tile size";
        return Fail(text.str());
    }
    return Result<void>::Ok();
}
