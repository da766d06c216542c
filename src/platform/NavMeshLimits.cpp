/*
 * Shares REF_INDEX_BITS between tile and polygon numbers: 5 tiles need 3 bits, which leaves 19, or
 * 524288 polygons per tile.
 */
#include "platform/NavMeshLimits.h"

int NavMeshLimits::BitsFor(long long count) {
    int bits = 0;
    while ((1LL << bits) < count) ++bits;
    return bits;
}

int NavMeshLimits::MaxPolygonsPerTile(int tiles) { return 1 << (REF_INDEX_BITS - BitsFor(tiles)); }

bool NavMeshLimits::Fits(int tiles, int maxPolygons) {
    return tiles >= 1 && tiles <= MAX_TILES && maxPolygons >= 1 &&
           BitsFor(tiles) + BitsFor(maxPolygons) <= REF_INDEX_BITS;
}
