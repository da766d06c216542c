#pragma once

#include "platform/Result.h"

#include <vector>

class dtNavMesh;

// The byte layout of a baked navigation mesh: a header with the tile grid, each tile's Detour data,
// and a checksum. Reading has every tile checked (NavTileCheck) before Detour sees it, so damaged or
// hostile bytes fail with a reason instead of crashing a query later.
class NavMeshFile {
public:
    static std::vector<unsigned char> Write(const dtNavMesh& mesh);
    // Initialises mesh (freshly allocated, not yet initialised) and adds the tiles read from bytes.
    static Result<void> Read(const std::vector<unsigned char>& bytes, dtNavMesh& mesh);
};
