#pragma once

// How many tiles and polygons a navigation mesh can address. Detour polygon references are
// 32 bits, of which tile index and polygon index share 22: a mesh of more tiles leaves fewer
// polygons to each tile. The builder and the file reader hold meshes to the same budget.
class NavMeshLimits {
public:
    static constexpr int REF_INDEX_BITS = 22;
    static constexpr int MAX_TILES = 1 << 14;

    // Bits needed to number count items (count >= 1).
    static int BitsFor(long long count);
    // Polygons each tile may hold in a mesh of tiles tiles (1 .. MAX_TILES).
    static int MaxPolygonsPerTile(int tiles);
    // True when tiles tiles of maxPolygons polygons each fit the references.
    static bool Fits(int tiles, int maxPolygons);
};
