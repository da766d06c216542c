#pragma once

#include "platform/NavMesh.h"
#include "platform/Result.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class rcContext;

// Bakes walkable geometry into the tiles of a Detour navigation mesh with Recast: voxelises the
// triangles, keeps ground an agent fits on, cuts out water and obstacles, and builds polygons with
// a detail mesh that follows the ground's height. A small map is one tile; a large one is split
// into tiles of TileSize cells, each built with a border so that neighbours join seamlessly. Tiles
// are built on several threads (NavBuildSettings::BuildThreads) and join the mesh in tile order, so
// the mesh does not depend on the number of threads.
class NavMeshBuilder {
public:
    NavMeshBuilder(const NavGeometry& geometry, const NavBuildSettings& settings);

    // Initialises mesh (freshly allocated, not yet initialised) and adds every tile that has ground.
    Result<void> Build(dtNavMesh& mesh);

private:
    Result<void> CheckInput() const;
    Result<void> PlanTiles();
    void SortTrianglesIntoTiles();
    // The Detour data of one tile, allocated with dtAlloc; null data (and success) when the tile
    // has no walkable ground.
    Result<void> BuildTile(rcContext& context, int tileX, int tileY, unsigned char*& data, int& dataSize) const;

    const NavGeometry& _geometry;
    const NavBuildSettings& _settings;

    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    int _tileCells = 0;  // cells per tile side, without the border
    int _borderCells = 0;
    int _tilesX = 0;
    int _tilesZ = 0;
    int _maxPolygonsPerTile = 0;
    int _walkableHeight = 0;                         // cell heights
    int _walkableClimb = 0;                          // cell heights
    int _walkableRadius = 0;                         // cells
    std::vector<unsigned char> _triangleAreas;       // Recast area per triangle
    std::vector<std::vector<int>> _trianglesOfTile;  // triangle indices touching each tile and its border
};
