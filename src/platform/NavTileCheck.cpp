/*
 * Walks through the raw bytes of one Detour tile and stops at the first thing that does not fit,
 * with a reason. Check runs four stages in a fixed order: the header, the polygons, the detail
 * meshes and the search tree. The header stage proves that the counts match the size of the data,
 * and the later stages rely on this when they index the sections that LayOut locates. Nothing is
 * changed or kept between calls.
 */
#include "platform/NavTileCheck.h"

#include "platform/NavPosition.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Where each section of the tile starts, in bytes from the tile's start, as Detour lays it out.
struct Sections {
    std::size_t Verts = 0;
    std::size_t Polys = 0;
    std::size_t DetailMeshes = 0;
    std::size_t DetailVerts = 0;
    std::size_t DetailTris = 0;
    std::size_t Nodes = 0;
    std::size_t End = 0;
};

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
std::size_t Align4(std::size_t size) { return (size + 3) & ~static_cast<std::size_t>(3); }

// The order and the rounding must match Detour's own, since Detour finds the arrays by the same
// sums. Counts must not be negative here, as the casts would turn them into huge sizes.
Sections LayOut(const dtMeshHeader& header) {
    Sections at;
    at.Verts = Align4(sizeof(dtMeshHeader));
    at.Polys = at.Verts + Align4(sizeof(float) * 3 * static_cast<std::size_t>(header.vertCount));
    // The links take up room but have no entry in Sections, because no check reads them.
    const std::size_t links = at.Polys + Align4(sizeof(dtPoly) * static_cast<std::size_t>(header.polyCount));
    at.DetailMeshes = links + Align4(sizeof(dtLink) * static_cast<std::size_t>(header.maxLinkCount));
    at.DetailVerts = at.DetailMeshes + Align4(sizeof(dtPolyDetail) * static_cast<std::size_t>(header.detailMeshCount));
    at.DetailTris = at.DetailVerts + Align4(sizeof(float) * 3 * static_cast<std::size_t>(header.detailVertCount));
    // A detail triangle is four bytes: three vertex indices and one byte of edge flags.
    at.Nodes = at.DetailTris + Align4(4 * static_cast<std::size_t>(header.detailTriCount));
    at.End = at.Nodes + Align4(sizeof(dtBVNode) * static_cast<std::size_t>(header.bvNodeCount));
    return at;
}

template <class T>
const T* Section(const unsigned char* data, std::size_t offset) {
    return reinterpret_cast<const T*>(data + offset);
}

Result<void> Fail(const std::string& what) { return Result<void>::Fail(what); }

// How far, world units, a tile's bounds and corners may stray from their place: a twentieth of a
// cell (bvQuantFactor is cells per world unit).
float Slack(const dtMeshHeader& header) { return 0.05f / header.bvQuantFactor; }

std::string PolygonName(int p) { return "polygon " + std::to_string(p); }

// Twice the signed area of the corner a, b, c seen from above, in the x-z plane; Detour's
// polygons turn the negative way at every corner.
float Turn(const float* a, const float* b, const float* c) {
    // Going from (0, 0) to (0, 1) to (1, 1) in x and z gives 0 * 0 - 1 * 1 = -1, a corner that
    // turns the accepted way.
    return (b[0] - a[0]) * (c[2] - b[2]) - (b[2] - a[2]) * (c[0] - b[0]);
}

}  // namespace

Result<void> NavTileCheck::Check(const unsigned char* data, std::size_t size, const dtNavMeshParams& grid) {
    // Must come first, as reading the header of a shorter block would run past its end.
    if (size < sizeof(dtMeshHeader)) return Fail("shorter than a tile header");
    const auto& header = *reinterpret_cast<const dtMeshHeader*>(data);
    if (Result<void> checked = CheckHeader(header, size, grid); !checked) return checked;
    if (Result<void> checked = CheckPolygons(header, data); !checked) return checked;
    if (Result<void> checked = CheckDetail(header, data); !checked) return checked;
    return CheckSearchTree(header, data);
}

Result<void> NavTileCheck::CheckHeader(const dtMeshHeader& header, std::size_t size, const dtNavMeshParams& grid) {
    // Data written in the other byte order fails here too, because its magic number reads back
    // swapped.
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
        return Fail("not tile data of this Detour version and byte order");
    const int counts[] = {header.polyCount,       header.vertCount,      header.maxLinkCount, header.detailMeshCount,
                          header.detailVertCount, header.detailTriCount, header.bvNodeCount,  header.offMeshConCount};
    // Has to precede LayOut, which casts these counts to unsigned sizes.
    for (int count : counts)
        if (count < 0) return Fail("negative element count");
    // Polygons name their vertices with 16-bit indices, hence the limit on vertices. At least one
    // link is needed because Detour writes to the last link when it adds a tile.
    if (header.polyCount < 1 || header.polyCount > grid.maxPolys || header.vertCount < 3 || header.vertCount > 0xffff ||
        header.maxLinkCount < 1)
        return Fail("polygon, vertex or link count out of range");
    // Each polygon has exactly one detail mesh, so one index serves both arrays. Without off-mesh
    // connections the search tree is the last section, which is what LayOut assumes.
    if (header.detailMeshCount != header.polyCount || header.offMeshConCount != 0 ||
        header.offMeshBase != header.polyCount)
        return Fail("detail mesh or off-mesh connection counts do not match the polygons");
    // An exact match: spare bytes at the end are refused as well as missing ones.
    if (LayOut(header).End != size) return Fail("section sizes do not add up to the tile size");

    const float values[] = {header.walkableHeight, header.walkableRadius, header.walkableClimb, header.bvQuantFactor};
    for (float value : values)
        if (!std::isfinite(value) || value < 0.0f)
            return Fail("agent size or tree scale is not a number of at least zero");
    // The scale must be above zero because Slack divides by it. With cells of 0.3 it is about
    // 3.33, which gives a slack of 0.015.
    if (!NavPosition::IsValid(header.bmin) || !NavPosition::IsValid(header.bmax) || header.bvQuantFactor <= 0.0f)
        return Fail("tile bounds are not valid");
    // The tile sits in its own cell of the grid.
    const float slack = Slack(header);
    // The header's y counts tiles along world z. With an origin of 10 and tiles 48 wide, the tile
    // at x = 2 must reach from 106 to 154.
    const float cellMinX = grid.orig[0] + static_cast<float>(header.x) * grid.tileWidth;
    const float cellMinZ = grid.orig[2] + static_cast<float>(header.y) * grid.tileHeight;
    if (header.layer != 0 || header.x < 0 || header.y < 0 || std::abs(header.bmin[0] - cellMinX) > slack ||
        std::abs(header.bmin[2] - cellMinZ) > slack || std::abs(header.bmax[0] - (cellMinX + grid.tileWidth)) > slack ||
        std::abs(header.bmax[2] - (cellMinZ + grid.tileHeight)) > slack || header.bmax[1] < header.bmin[1])
        return Fail("tile bounds do not match its place in the grid");
    return Result<void>::Ok();
}

Result<void> NavTileCheck::CheckPolygons(const dtMeshHeader& header, const unsigned char* data) {
    const Sections at = LayOut(header);
    const float* verts = Section<float>(data, at.Verts);
    const dtPoly* polys = Section<dtPoly>(data, at.Polys);
    const float slack = Slack(header);
    // Only x and z are held to the tile's bounds; the height just has to be a valid coordinate.
    for (int v = 0; v < header.vertCount; ++v) {
        const float* p = &verts[v * 3];
        if (!NavPosition::IsValid(p) || p[0] < header.bmin[0] - slack || p[0] > header.bmax[0] + slack ||
            p[2] < header.bmin[2] - slack || p[2] > header.bmax[2] + slack)
            return Fail("vertex " + std::to_string(v) + " lies outside the tile");
    }

    for (int p = 0; p < header.polyCount; ++p) {
        const dtPoly& poly = polys[p];
        const int n = poly.vertCount;
        if (poly.getType() != DT_POLYTYPE_GROUND || n < 3 || n > DT_VERTS_PER_POLYGON)
            return Fail(PolygonName(p) + " is malformed");
        // Must pass for all corners before the next loop uses these indices to look up positions.
        for (int j = 0; j < n; ++j)
            if (poly.verts[j] >= header.vertCount) return Fail(PolygonName(p) + " uses a vertex out of range");
        float area = 0.0f;
        for (int j = 0; j < n; ++j) {
            const float* a = &verts[poly.verts[j] * 3];
            const float* b = &verts[poly.verts[(j + 1) % n] * 3];
            const float* c = &verts[poly.verts[(j + 2) % n] * 3];
            const float ab = std::hypot(b[0] - a[0], b[2] - a[2]);
            const float bc = std::hypot(c[0] - b[0], c[2] - b[2]);
            // Turn divided by both edge lengths is the sine of the turning angle, so the tolerance
            // is the same for small and large polygons and lets nearly straight corners through.
            if (Turn(a, b, c) > 1e-4f * ab * bc) return Fail(PolygonName(p) + " is not convex");
            // Adds up to twice the signed area: the triangle (0, 0), (0, 1), (1, 1) gives 0 - 1 +
            // 0 = -1.
            area += a[0] * b[2] - b[0] * a[2];
        }
        // Written as a negation so that NaN is refused along with zero and positive sums.
        if (!(area < 0.0f)) return Fail(PolygonName(p) + " has no area or is wound the wrong way");

        for (int j = 0; j < n; ++j) {
            const unsigned short link = poly.neis[j];
            const unsigned short va = poly.verts[j];
            const unsigned short vb = poly.verts[(j + 1) % n];
            // Zero means that nothing lies beyond this edge, so there is nothing to compare.
            if (link == 0) continue;
            if ((link & DT_EXT_LINK) != 0) {
                // An outer edge joins the neighbouring tile on the side it names, so it lies on that border.
                const int side = link & 0xff;
                // Only sides 0, 2, 4 and 6 are accepted, and the bits between the side and the
                // outer-edge flag must be clear.
                if ((link & 0x7f00) != 0 || side > 6 || side % 2 != 0)
                    return Fail(PolygonName(p) + " names no tile side");
                // Side 0 is the border at the largest x, 2 the largest z, 4 the smallest x and 6
                // the smallest z.
                const int axis = (side == 0 || side == 4) ? 0 : 2;
                const float border = (side == 0 || side == 2) ? header.bmax[axis] : header.bmin[axis];
                if (std::abs(verts[va * 3 + axis] - border) > slack || std::abs(verts[vb * 3 + axis] - border) > slack)
                    return Fail(PolygonName(p) + " has an outer edge away from the tile border");
                continue;
            }
            // Inner neighbours are numbered from 1, so a link equal to polyCount still names the
            // last polygon.
            if (link > header.polyCount) return Fail(PolygonName(p) + " has a neighbour out of range");
            const dtPoly& other = polys[link - 1];
            // As both polygons are wound alike, they run along their shared edge in opposite
            // directions: an edge from vertex 5 to 9 here must be one from 9 to 5 there, and must
            // link back to p.
            bool answered = false;
            for (int k = 0; k < other.vertCount && k < DT_VERTS_PER_POLYGON; ++k)
                if (other.neis[k] == p + 1 && other.verts[k] == vb && other.verts[(k + 1) % other.vertCount] == va)
                    answered = true;
            if (!answered) return Fail(PolygonName(p) + " and its neighbour do not share the edge between them");
        }
    }
    return Result<void>::Ok();
}

Result<void> NavTileCheck::CheckDetail(const dtMeshHeader& header, const unsigned char* data) {
    const Sections at = LayOut(header);
    const dtPoly* polys = Section<dtPoly>(data, at.Polys);
    const dtPolyDetail* meshes = Section<dtPolyDetail>(data, at.DetailMeshes);
    const float* verts = Section<float>(data, at.DetailVerts);
    const unsigned char* tris = Section<unsigned char>(data, at.DetailTris);
    for (int v = 0; v < header.detailVertCount; ++v)
        if (!NavPosition::IsValid(&verts[v * 3]))
            return Fail("detail vertex " + std::to_string(v) + " is not a valid position");
    // The flag byte holds two bits for each of the triangle's three edges; this mask picks the
    // boundary bit of all three.
    const int anyOutline = DT_DETAIL_EDGE_BOUNDARY | (DT_DETAIL_EDGE_BOUNDARY << 2) | (DT_DETAIL_EDGE_BOUNDARY << 4);
    for (int p = 0; p < header.polyCount; ++p) {
        const dtPolyDetail& detail = meshes[p];
        // The sums are made in 64 bits because a large base plus a count could wrap in 32 and seem
        // to fit.
        if (static_cast<long long>(detail.vertBase) + detail.vertCount > header.detailVertCount ||
            static_cast<long long>(detail.triBase) + detail.triCount > header.detailTriCount || detail.triCount == 0)
            return Fail(PolygonName(p) + " has detail out of range");
        bool outlined = false;
        for (int t = 0; t < detail.triCount; ++t) {
            const unsigned char* triangle = &tris[(static_cast<std::size_t>(detail.triBase) + t) * 4];
            // Indices first cover the polygon's own corners and then its extra detail vertices:
            // with 5 corners and 3 extra vertices, 0 to 7 are allowed.
            for (int k = 0; k < 3; ++k)
                if (triangle[k] >= polys[p].vertCount + detail.vertCount)
                    return Fail(PolygonName(p) + " has a detail vertex out of range");
            // One boundary edge anywhere in the polygon's detail mesh is enough.
            outlined = outlined || (triangle[3] & anyOutline) != 0;
        }
        if (!outlined) return Fail(PolygonName(p) + " has a detail mesh without outline");
    }
    return Result<void>::Ok();
}

Result<void> NavTileCheck::CheckSearchTree(const dtMeshHeader& header, const unsigned char* data) {
    // A tile without a search tree has a count of zero and passes.
    const dtBVNode* nodes = Section<dtBVNode>(data, LayOut(header).Nodes);
    for (int n = 0; n < header.bvNodeCount; ++n) {
        // A leaf names its polygon; an inner node names how far to skip past its subtree.
        const int index = nodes[n].i;
        // A negative index moves on by its absolute value: -3 at node 2 leads to node 5. Landing
        // exactly on bvNodeCount is allowed, as that ends the walk. The smallest int is refused
        // because it has no positive counterpart.
        const bool fits = index >= 0 ? index < header.polyCount
                                     : index != std::numeric_limits<int>::min() &&
                                           n - static_cast<long long>(index) <= header.bvNodeCount;
        if (!fits) return Fail("search tree node " + std::to_string(n) + " points out of range");
    }
    return Result<void>::Ok();
}
