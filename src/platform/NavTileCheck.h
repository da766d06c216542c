#pragma once

#include "platform/Result.h"

#include <cstddef>

struct dtMeshHeader;
struct dtNavMeshParams;

// Checks one tile of Detour data read from outside before Detour trusts it. Detour reads tiles
// unchecked: a count, an index or a neighbour out of place reads outside the tile's arrays, a
// polygon without outline edges in its detail mesh dereferences null, and polygons that do not
// meet edge to edge can send a ray cast round in circles. So this requires what the builder
// always makes: section sizes that add up, indices in range, finite positions inside the tile's
// cell of the grid, convex polygons wound alike whose shared edges agree on both sides, outer
// edges on the tile's border, and no off-mesh connections.
class NavTileCheck {
public:
    // data: size bytes, aligned as dtAlloc aligns. grid: the mesh the tile is added to.
    static Result<void> Check(const unsigned char* data, std::size_t size, const dtNavMeshParams& grid);

private:
    static Result<void> CheckHeader(const dtMeshHeader& header, std::size_t size, const dtNavMeshParams& grid);
    static Result<void> CheckPolygons(const dtMeshHeader& header, const unsigned char* data);
    static Result<void> CheckDetail(const dtMeshHeader& header, const unsigned char* data);
    static Result<void> CheckSearchTree(const dtMeshHeader& header, const unsigned char* data);
};
