#pragma once

#include "platform/Result.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

// An area that agents may not enter, cut out of the walkable ground (a forest, a house, a river bank).
// It removes the ground whose surface lies inside the shape's vertical extent, grown sideways by the
// agent radius so that agents' bodies, not only their centres, stay out.
struct NavObstacle {
    enum class Shapes { Box, Cylinder };
    Shapes Shape = Shapes::Box;
    glm::vec3 Center{0.0f};       // world units; the bottom of the shape for a cylinder, its centre for a box
    glm::vec3 HalfExtents{0.5f};  // Box: half size along its own axes, each > 0
    float YawDegrees = 0.0f;      // Box: turn about the up axis, counter-clockwise seen from above
    float Radius = 0.5f;          // Cylinder, > 0
    float Height = 2.0f;          // Cylinder, > 0
};

// Triangle soup of walkable candidates (terrain, bridges, roads) plus obstacles. World units, y up.
// Walkable triangles wind counter-clockwise seen from above, as MeshBuilder builds them; a triangle
// facing down, or steeper than the agent's slope limit, still blocks but is never walked on.
struct NavGeometry {
    std::vector<glm::vec3> Vertices;
    std::vector<int> Triangles;  // three vertex indices per triangle
    std::vector<unsigned char>
        Walkable;  // one per triangle; 0 marks ground agents may not walk on (water); empty = all walkable
    std::vector<NavObstacle> Obstacles;
};

struct NavBuildSettings {
    float CellSize = 0.3f;               // world units, horizontal voxel size, >= 0.01
    float CellHeight = 0.2f;             // world units, vertical voxel size, >= 0.01
    float AgentHeight = 2.0f;            // world units, at least three cell heights
    float AgentRadius = 0.6f;            // world units, >= 0
    float AgentMaxClimb = 0.9f;          // world units, >= 0: highest step an agent walks up
    float AgentMaxSlopeDegrees = 45.0f;  // [0, 90)
    int TileSize = 0;                    // cells per tile side; 0 picks: one mesh when it fits, else tiles
    int BuildThreads = 0;                // tiles built at once; 0: one per core. The mesh is the same for any count
};

// A baked navigation mesh over walkable ground and the queries walking agents need.
// Positions are world units. The mesh surface follows the ground to within about one and a half
// cell heights (0.3 units with the default settings); the edges of walkable ground, walls and
// obstacles are kept an agent radius away. Queries are const but share one search state: call
// them from one thread at a time.
class NavMesh {
public:
    // Fails with the reason on bad input (no triangles, indices out of range, values that are not
    // finite, sizes out of their limits) and when no walkable ground remains.
    static Result<std::unique_ptr<NavMesh>> Build(const NavGeometry& geometry, const NavBuildSettings& settings);
    // Serialised baked mesh (for content baking) and back; Load fails cleanly on any corrupt bytes.
    // The bytes are in this machine's byte order.
    std::vector<unsigned char> Save() const;
    static Result<std::unique_ptr<NavMesh>> Load(const std::vector<unsigned char>& bytes);
    ~NavMesh();

    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Corner points of the shortest path from start to end, first corner = start snapped to the mesh,
    // last = end snapped to the mesh, or the nearest reachable point to end when end cannot be reached
    // (a partial path still succeeds). Fails when start or end is not near the mesh at all, that is
    // when nothing walkable lies within NEAR_HALF_EXTENTS of it. Start and end on one spot give
    // a single corner.
    Result<std::vector<glm::vec3>> FindPath(const glm::vec3& start, const glm::vec3& end) const;
    // Nearest point on the mesh within the search box half extents, none when nothing is there
    // (or the point or the extents are not finite, or the extents not positive).
    std::optional<glm::vec3> NearestPoint(const glm::vec3& point,
                                          const glm::vec3& halfExtents = NEAR_HALF_EXTENTS) const;
    // Moves from a point on the mesh towards target along the surface, stopping at walls; returns the
    // new position with its height on the mesh surface (used each frame by walking agents).
    // A from that is not near the mesh is returned unchanged. Meant for short steps: a long move
    // may stop early after crossing many polygons.
    glm::vec3 MoveAlongSurface(const glm::vec3& from, const glm::vec3& target) const;
    // Tiles holding ground; 1 for a mesh built in one piece.
    int TileCount() const;
    int PolygonCount() const;

    // Search box half size, world units, within which a point counts as near the mesh.
    static inline const glm::vec3 NEAR_HALF_EXTENTS{2.0f, 4.0f, 2.0f};
    // Largest distance from the origin along any axis, world units, of geometry the mesh is built
    // from and of points queries accept; beyond it a point is never near the mesh.
    static constexpr float MAX_COORDINATE = 1.0e6f;

private:
    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
        void operator()(dtQueryFilter* filter) const;
    };
    using MeshPointer = std::unique_ptr<dtNavMesh, DetourDeleter>;

    static Result<std::unique_ptr<NavMesh>> Wrap(MeshPointer mesh);
    explicit NavMesh(MeshPointer mesh);
    // The polygon nearest to point within halfExtents, 0 when none; nearest gets the point on it.
    unsigned int NearestPolygon(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const;
    // The polygon, and in nearest the point on it, nearest to end among those joined to reached,
    // where a search that could not get to end stopped.
    unsigned int NearestReachablePoint(unsigned int reached, const glm::vec3& end, glm::vec3& nearest) const;
    // Removes corners that a straight walk along the ground can cut: the polygon corridor a search
    // picks is not always the straightest, most visibly where it crosses tile seams. cornerPolygons
    // holds the polygon each corner enters.
    void DropSkippableCorners(std::vector<glm::vec3>& corners, const std::vector<unsigned int>& cornerPolygons) const;

    MeshPointer _mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> _query;
    std::unique_ptr<dtQueryFilter, DetourDeleter> _filter;
    int _tileCount = 0;
    int _polygonCount = 0;
};
