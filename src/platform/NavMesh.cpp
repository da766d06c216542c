/*
 * Answers nearest-point, path and surface-move questions on a Detour navigation mesh. Build and
 * Load each fill a new mesh and finish in Wrap, which attaches the path query and filter. Queries
 * snap their starting points to a polygon through NearestPolygon, where reference 0 means nothing
 * was found. FindPath then searches a corridor of polygons, redirects it if the end cannot be
 * reached, straightens it into corners and drops the needless ones. The Detour query keeps its
 * search state inside itself, so const methods here must not run on several threads at once.
 */
#include "platform/NavMesh.h"

#include "platform/NavMeshBuilder.h"
#include "platform/NavMeshFile.h"
#include "platform/NavPosition.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <type_traits>

namespace {

// Search nodes of the path query; Detour addresses at most 65535.
const int MAX_SEARCH_NODES = 65535;
// Polygons a single surface move may cross; a frame's step crosses a few.
const int MAX_MOVE_POLYGONS = 64;
// Polygons searched around an unreachable end for the reachable point nearest to it.
const int MAX_NEARBY_POLYGONS = 256;

// Detour can be configured for 64-bit references, which the unsigned int parameters would cut
// short; this stops the build instead.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavMesh keeps polygon references as unsigned int");

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

// Detour's own allocations must go back through its matching free functions, while the filter
// comes from plain new.
void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
void NavMesh::DetourDeleter::operator()(dtQueryFilter* filter) const { delete filter; }

// The pointer must not be null, as it is read at once. The counts are taken here a single time and
// also size FindPath's corridor.
NavMesh::NavMesh(MeshPointer mesh) : _mesh(std::move(mesh)) {
    const dtNavMesh& built = *_mesh;
    for (int i = 0; i < built.getMaxTiles(); ++i) {
        // getMaxTiles counts slots, not loaded tiles; an unused slot has no header.
        if (const dtMeshHeader* header = built.getTile(i)->header; header != nullptr && header->polyCount > 0) {
            ++_tileCount;
            _polygonCount += header->polyCount;
        }
    }
}

NavMesh::~NavMesh() = default;

Result<std::unique_ptr<NavMesh>> NavMesh::Wrap(MeshPointer mesh) {
    std::unique_ptr<NavMesh> navMesh(new NavMesh(std::move(mesh)));
    navMesh->_query.reset(dtAllocNavMeshQuery());
    // The query keeps a plain pointer to the mesh, so the two must live together in one object. On
    // failure navMesh goes out of scope and frees the mesh with it.
    if (!navMesh->_query || dtStatusFailed(navMesh->_query->init(navMesh->_mesh.get(), MAX_SEARCH_NODES)))
        return Result<std::unique_ptr<NavMesh>>::Fail("navigation mesh: could not set up the path search");
    // A default filter admits polygons with at least one flag set and weighs all areas equally.
    navMesh->_filter.reset(new dtQueryFilter());
    return Result<std::unique_ptr<NavMesh>>::Ok(std::move(navMesh));
}

Result<std::unique_ptr<NavMesh>> NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    MeshPointer mesh(dtAllocNavMesh());
    if (!mesh) return Result<std::unique_ptr<NavMesh>>::Fail("navigation mesh: out of memory");
    NavMeshBuilder builder(geometry, settings);
    if (Result<void> built = builder.Build(*mesh); !built) return Result<std::unique_ptr<NavMesh>>::Fail(built.Error());
    return Wrap(std::move(mesh));
}

std::vector<unsigned char> NavMesh::Save() const { return NavMeshFile::Write(*_mesh); }

Result<std::unique_ptr<NavMesh>> NavMesh::Load(const std::vector<unsigned char>& bytes) {
    MeshPointer mesh(dtAllocNavMesh());
    if (!mesh) return Result<std::unique_ptr<NavMesh>>::Fail("navigation mesh: out of memory");
    // On failure the mesh pointer frees whatever had been read so far.
    if (Result<void> read = NavMeshFile::Read(bytes, *mesh); !read)
        return Result<std::unique_ptr<NavMesh>>::Fail(read.Error());
    return Wrap(std::move(mesh));
}

// Returns 0 and leaves nearest untouched when the point is invalid, an extent is not positive or
// no polygon lies in the box.
unsigned int NavMesh::NearestPolygon(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const {
    if (!NavPosition::IsValid(point) || !NavPosition::IsValid(halfExtents) || halfExtents.x <= 0.0f ||
        halfExtents.y <= 0.0f || halfExtents.z <= 0.0f)
        return 0;
    dtPolyRef ref = 0;
    float found[3] = {point.x, point.y, point.z};
    // An empty search box counts as success in Detour with ref left at 0, so both are tested.
    // Passing &point.x relies on x, y and z lying next to each other.
    if (dtStatusFailed(_query->findNearestPoly(&point.x, &halfExtents.x, _filter.get(), &ref, found)) || ref == 0)
        return 0;
    nearest = ToVec(found);
    return ref;
}

std::optional<glm::vec3> NavMesh::NearestPoint(const glm::vec3& point, const glm::vec3& halfExtents) const {
    glm::vec3 nearest{0.0f};
    if (NearestPolygon(point, halfExtents, nearest) == 0) return std::nullopt;
    return nearest;
}

Result<std::vector<glm::vec3>> NavMesh::FindPath(const glm::vec3& start, const glm::vec3& end) const {
    using PathResult = Result<std::vector<glm::vec3>>;
    auto failed = [&](const char* what) {
        return PathResult::Fail(std::string("navigation mesh: ") + what + " from " + NavPosition::Describe(start) +
                                " to " + NavPosition::Describe(end));
    };
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    const dtPolyRef startRef = NearestPolygon(start, NEAR_HALF_EXTENTS, from);
    if (startRef == 0)
        return PathResult::Fail("navigation mesh: start " + NavPosition::Describe(start) +
                                " is not near the walkable ground");
    const dtPolyRef endRef = NearestPolygon(end, NEAR_HALF_EXTENTS, to);
    if (endRef == 0)
        return PathResult::Fail("navigation mesh: end " + NavPosition::Describe(end) +
                                " is not near the walkable ground");

    // A corridor does not visit a polygon twice, so the polygon count is room enough. The lower
    // bound of 1 keeps the buffer from being empty.
    std::vector<dtPolyRef> corridor(static_cast<std::size_t>(std::clamp(_polygonCount, 1, MAX_SEARCH_NODES)));
    const int corridorCapacity = static_cast<int>(corridor.size());
    int corridorSize = 0;
    if (dtStatusFailed(_query->findPath(startRef, endRef, &from.x, &to.x, _filter.get(), corridor.data(), &corridorSize,
                                        corridorCapacity)) ||
        corridorSize == 0)
        return failed("path search failed");
    // A search that cannot reach end stops near it; aim for the reachable point nearest to end
    // instead, and lead the corridor to the polygon it lies on.
    if (const dtPolyRef reached = corridor[static_cast<std::size_t>(corridorSize - 1)]; reached != endRef) {
        // This also moves `to` onto the reachable ground, so the straightening below ends there
        // and not at the requested end.
        const dtPolyRef nearest = NearestReachablePoint(reached, end, to);
        // When the nearest point lies on the reached polygon, the corridor already ends correctly
        // and needs no second search.
        if (nearest != reached && dtStatusFailed(_query->findPath(startRef, nearest, &from.x, &to.x, _filter.get(),
                                                                  corridor.data(), &corridorSize, corridorCapacity)))
            return failed("path search failed");
    }

    std::vector<float> corners;
    std::vector<dtPolyRef> cornerPolygons;
    int cornerCount = 0;
    // A corridor of 5 polygons starts with room for 7 corners, then 14, until the whole path fits.
    for (std::size_t capacity = static_cast<std::size_t>(corridorSize) + 2;; capacity *= 2) {
        corners.resize(capacity * 3);
        cornerPolygons.resize(capacity);
        const dtStatus straightened =
            _query->findStraightPath(&from.x, &to.x, corridor.data(), corridorSize, corners.data(), nullptr,
                                     cornerPolygons.data(), &cornerCount, static_cast<int>(capacity));
        if (dtStatusFailed(straightened) || cornerCount == 0) return failed("could not straighten the path");
        // Detour reports a cut-off path as a success with this detail bit, so the failure test
        // above does not catch it.
        if (!dtStatusDetail(straightened, DT_BUFFER_TOO_SMALL)) break;
    }
    std::vector<glm::vec3> path;
    path.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.push_back(ToVec(&corners[static_cast<std::size_t>(i) * 3]));
    // Cuts the unused tail so that cornerPolygons[i] belongs to path[i], as DropSkippableCorners
    // expects.
    cornerPolygons.resize(static_cast<std::size_t>(cornerCount));
    DropSkippableCorners(path, cornerPolygons);
    return PathResult::Ok(std::move(path));
}

// Takes the closest point on the reached polygon as the first candidate, then looks for a better
// one among connected polygons around end. Returns the winner's polygon and puts the point in
// nearest; if the wider search fails, the first candidate stands.
unsigned int NavMesh::NearestReachablePoint(unsigned int reached, const glm::vec3& end, glm::vec3& nearest) const {
    float closest[3];
    _query->closestPointOnPoly(reached, &end.x, closest, nullptr);
    nearest = ToVec(closest);
    dtPolyRef nearestRef = reached;
    float nearestDistance = glm::distance(nearest, end);
    // Anything nearer to end lies within nearestDistance of it: search the polygons there that
    // join the reached one.
    dtPolyRef around[MAX_NEARBY_POLYGONS];
    int aroundCount = 0;
    // The radius is widened a little so that rounding does not lose polygons at its edge: a
    // distance of 10 searches 10.51. Starting from the reached polygon keeps out ground that is
    // close but not connected.
    if (dtStatusFailed(_query->findPolysAroundCircle(reached, &end.x, nearestDistance * 1.05f + 0.01f, _filter.get(),
                                                     around, nullptr, nullptr, &aroundCount, MAX_NEARBY_POLYGONS)))
        return nearestRef;
    for (int i = 0; i < aroundCount; ++i) {
        if (dtStatusFailed(_query->closestPointOnPoly(around[i], &end.x, closest, nullptr))) continue;
        const float distance = glm::distance(ToVec(closest), end);
        // On a tie the earlier candidate stays, so the corridor is not searched again for no gain.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = ToVec(closest);
            nearestRef = around[i];
        }
    }
    return nearestRef;
}

// Drops a corner when the last kept one has a clear line to the corner after it. For A B C D, a
// clear A to C drops B; if A to D is then blocked, C is kept and later rays start from it. The
// first and last corners always stay.
void NavMesh::DropSkippableCorners(std::vector<glm::vec3>& corners,
                                   const std::vector<unsigned int>& cornerPolygons) const {
    if (corners.size() < 3) return;
    std::vector<glm::vec3> kept{corners.front()};
    dtPolyRef keptPolygon = cornerPolygons.front();
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        dtRaycastHit hit{};
        // Detour sets t to FLT_MAX when the ray reaches its end without meeting a wall. The ray
        // ignores height.
        const bool open =
            dtStatusSucceed(_query->raycast(keptPolygon, &kept.back().x, &corners[i + 1].x, _filter.get(), 0, &hit)) &&
            hit.t == FLT_MAX;
        if (open) continue;
        kept.push_back(corners[i]);
        keptPolygon = cornerPolygons[i];
    }
    kept.push_back(corners.back());
    corners = std::move(kept);
}

glm::vec3 NavMesh::MoveAlongSurface(const glm::vec3& from, const glm::vec3& target) const {
    glm::vec3 onMesh{0.0f};
    const dtPolyRef startRef = NearestPolygon(from, NEAR_HALF_EXTENTS, onMesh);
    // A start off the mesh or an invalid target means no movement at all.
    if (startRef == 0 || !NavPosition::IsValid(target)) return from;
    float moved[3];
    dtPolyRef visited[MAX_MOVE_POLYGONS];
    int visitedCount = 0;
    // Walls make the move slide along them, so the result may differ from target.
    if (dtStatusFailed(_query->moveAlongSurface(startRef, &onMesh.x, &target.x, _filter.get(), moved, visited,
                                                &visitedCount, MAX_MOVE_POLYGONS)) ||
        visitedCount == 0)
        return onMesh;
    float surface[3];
    // The move does not follow the ground's height, so the point is put onto the last polygon
    // visited, the one it ended in. If that fails, the uncorrected point is returned.
    if (dtStatusFailed(_query->closestPointOnPoly(visited[visitedCount - 1], moved, surface, nullptr)))
        return ToVec(moved);
    return ToVec(surface);
}

int NavMesh::TileCount() const { return _tileCount; }

int NavMesh::PolygonCount() const { return _polygonCount; }
