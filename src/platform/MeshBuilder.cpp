/*
 * Turns sizes and counts into triangle lists in which the three corners of a triangle share one
 * face normal. Each shape checks its arguments first and returns the still empty mesh when a check
 * fails, then emits its faces through AddTriangle, so corner order alone decides which way a face
 * points. HeightField and SetHeightFieldColors walk the grid in the same order with CELL_CORNERS,
 * which lets the second find a vertex's colour without any stored index. A fresh mesh starts at
 * Version 0; SetHeightFieldColors and Append raise it because they change a mesh that may already
 * be in use.
 */
#include "platform/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Limits on round shapes, so a typo in content cannot ask for gigabytes of vertices.
constexpr int MAX_SEGMENTS = 512;
constexpr int MAX_RINGS = 256;

// NaN fails both tests; infinity would pass the comparison alone, so the finite test is needed for
// it.
bool IsPositive(float value) { return std::isfinite(value) && value > 0.0f; }

bool IsRoundCountValid(int count, int minimum, int maximum) { return count >= minimum && count <= maximum; }

// The normal is cross(b - a, c - a), so swapping two corners flips it together with the winding.
// For a=(0,0,0), b=(0,0,1), c=(1,0,0) it is (0,1,0). The corners must not lie on one line, since a
// zero cross product has no direction to normalise.
void AddTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colorA, glm::vec4 colorB,
                 glm::vec4 colorC) {
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    mesh.Vertices.push_back({a, normal, colorA});
    mesh.Vertices.push_back({b, normal, colorB});
    mesh.Vertices.push_back({c, normal, colorC});
}

void AddTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    AddTriangle(mesh, a, b, c, color, color, color);
}

// a, b, c, d counter-clockwise seen from outside; the quad must be planar.
void AddQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    // Both halves share the diagonal a-c and keep the quad's winding. Each computes its own
    // normal, and these agree only because the quad is planar.
    AddTriangle(mesh, a, b, c, color);
    AddTriangle(mesh, a, c, d, color);
}

// Point on a circle around the y axis; angle grows from +x towards +z.
glm::vec3 Around(float radius, float angle, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

// The grid points of a height-field cell's two triangles in vertex order, as (column, row)
// steps from the cell's corner (c, r): (c,r) (c,r+1) (c+1,r) and (c+1,r) (c,r+1) (c+1,r+1).
constexpr std::size_t CELL_CORNERS[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}};

// The remainder makes the closing point reuse angle 0 exactly: with 12 segments, index 12 gives 0
// and not two pi, whose sine and cosine round differently and would leave a hairline seam.
float SegmentAngle(int index, int segments) {
    return glm::two_pi<float>() * static_cast<float>(index % segments) / static_cast<float>(segments);
}

}  // namespace

MeshData MeshBuilder::Box(glm::vec3 size, glm::vec4 color) {
    MeshData mesh;
    if (!IsPositive(size.x) || !IsPositive(size.y) || !IsPositive(size.z)) return mesh;
    const glm::vec3 half = size * 0.5f;
    struct Face {
        glm::vec3 Normal, U, V;  // cross(U, V) == Normal
    };
    // U and V are ordered per face so that their cross product points outwards; swapping them
    // would turn that face inside out.
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    mesh.Vertices.reserve(36);
    for (const Face& face : faces) {
        // The products are per component, so a unit axis picks out one half extent. Size (2,4,6)
        // has half (1,2,3); its +x face gets centre (1,0,0), u (0,2,0), v (0,0,3) and first corner
        // (1,-2,-3).
        const glm::vec3 centre = face.Normal * half;
        const glm::vec3 u = face.U * half;
        const glm::vec3 v = face.V * half;
        AddQuad(mesh, centre - u - v, centre + u - v, centre + u + v, centre - u + v, color);
    }
    return mesh;
}

MeshData MeshBuilder::Cylinder(float radius, float height, int segments, glm::vec4 color) {
    MeshData mesh;
    if (!IsPositive(radius) || !IsPositive(height) || !IsRoundCountValid(segments, 3, MAX_SEGMENTS)) return mesh;
    // A side quad takes 6 vertices and the two disc triangles 3 each, 12 per segment.
    mesh.Vertices.reserve(static_cast<std::size_t>(segments) * 12);
    const glm::vec3 bottomCentre(0.0f);
    const glm::vec3 topCentre(0.0f, height, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const float angle0 = SegmentAngle(i, segments);
        const float angle1 = SegmentAngle(i + 1, segments);
        const glm::vec3 bottom0 = Around(radius, angle0, 0.0f);
        const glm::vec3 bottom1 = Around(radius, angle1, 0.0f);
        const glm::vec3 top0 = Around(radius, angle0, height);
        const glm::vec3 top1 = Around(radius, angle1, height);
        // Growing angles run clockwise seen from above, so the top disc takes top1 before top0,
        // while the bottom disc, seen from below, takes them in rising order.
        AddQuad(mesh, top0, top1, bottom1, bottom0, color);
        AddTriangle(mesh, topCentre, top1, top0, color);
        AddTriangle(mesh, bottomCentre, bottom0, bottom1, color);
    }
    return mesh;
}

MeshData MeshBuilder::Cone(float radius, float height, int segments, glm::vec4 color) {
    MeshData mesh;
    if (!IsPositive(radius) || !IsPositive(height) || !IsRoundCountValid(segments, 3, MAX_SEGMENTS)) return mesh;
    mesh.Vertices.reserve(static_cast<std::size_t>(segments) * 6);
    const glm::vec3 apex(0.0f, height, 0.0f);
    const glm::vec3 baseCentre(0.0f);
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 base0 = Around(radius, SegmentAngle(i, segments), 0.0f);
        const glm::vec3 base1 = Around(radius, SegmentAngle(i + 1, segments), 0.0f);
        // The apex is repeated per side with that side's own normal, which keeps the cone faceted.
        AddTriangle(mesh, apex, base1, base0, color);
        AddTriangle(mesh, baseCentre, base0, base1, color);
    }
    return mesh;
}

MeshData MeshBuilder::Sphere(float radius, int rings, int segments, glm::vec4 color) {
    MeshData mesh;
    if (!IsPositive(radius) || !IsRoundCountValid(rings, 2, MAX_RINGS) || !IsRoundCountValid(segments, 3, MAX_SEGMENTS))
        return mesh;
    // A segment has two pole triangles and rings - 2 quads, that is (rings - 1) * 6 vertices: 6
    // rings and 12 segments make 360.
    mesh.Vertices.reserve(static_cast<std::size_t>(segments) * static_cast<std::size_t>(rings - 1) * 6);
    const glm::vec3 top(0.0f, radius, 0.0f);
    const glm::vec3 bottom(0.0f, -radius, 0.0f);
    // Ring k lies at polar angle pi * k / rings from the top pole; rings 0 and `rings` are the poles.
    auto ringPoint = [&](int ring, int segment) {
        const float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        return Around(radius * std::sin(polar), SegmentAngle(segment, segments), radius * std::cos(polar));
    };
    for (int i = 0; i < segments; ++i) {
        // The poles use the exact points top and bottom, because sin(pi) in floats is not quite 0
        // and would split the tip.
        AddTriangle(mesh, top, ringPoint(1, i + 1), ringPoint(1, i), color);
        // With 2 rings this loop is empty and the pole triangles meet at the equator. The quads
        // are planar because their upper and lower edges are parallel.
        for (int ring = 1; ring < rings - 1; ++ring)
            AddQuad(mesh, ringPoint(ring, i), ringPoint(ring, i + 1), ringPoint(ring + 1, i + 1),
                    ringPoint(ring + 1, i), color);
        AddTriangle(mesh, ringPoint(rings - 1, i), ringPoint(rings - 1, i + 1), bottom, color);
    }
    return mesh;
}

MeshData MeshBuilder::Plane(glm::vec2 size, glm::vec4 color) {
    MeshData mesh;
    if (!IsPositive(size.x) || !IsPositive(size.y)) return mesh;
    const float x = size.x * 0.5f;
    const float z = size.y * 0.5f;
    // Going to +z before +x makes the normal +y. size.y is the depth along z, not a height.
    AddQuad(mesh, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, color);
    return mesh;
}

MeshData MeshBuilder::HeightField(int columns, int rows, float cellSize, const std::vector<float>& heights,
                                  const std::vector<glm::vec4>& colors) {
    MeshData mesh;
    if (columns < 1 || rows < 1 || !IsPositive(cellSize)) return mesh;
    // There is one more point than cells in each direction: 2 columns and 1 row give stride 3, 6
    // points and 12 vertices.
    const std::size_t stride = static_cast<std::size_t>(columns) + 1;
    const std::size_t points = stride * (static_cast<std::size_t>(rows) + 1);
    if (heights.size() != points || colors.size() != points) return mesh;

    mesh.Vertices.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * 6);
    for (std::size_t row = 0; row < static_cast<std::size_t>(rows); ++row) {
        for (std::size_t column = 0; column < static_cast<std::size_t>(columns); ++column) {
            glm::vec3 corners[6];
            glm::vec4 cornerColors[6];
            for (std::size_t k = 0; k < 6; ++k) {
                const std::size_t c = column + CELL_CORNERS[k][0];
                const std::size_t r = row + CELL_CORNERS[k][1];
                // In that 2 x 1 grid, cell (1,0) with k = 5 has c = 2 and r = 1, so it reads index
                // 1 * 3 + 2 = 5, the last height.
                corners[k] = glm::vec3(static_cast<float>(c) * cellSize, heights[r * stride + c],
                                       static_cast<float>(r) * cellSize);
                cornerColors[k] = colors[r * stride + c];
            }
            // A cell's four heights need not be planar, so its halves are separate triangles with
            // their own normals.
            AddTriangle(mesh, corners[0], corners[1], corners[2], cornerColors[0], cornerColors[1], cornerColors[2]);
            AddTriangle(mesh, corners[3], corners[4], corners[5], cornerColors[3], cornerColors[4], cornerColors[5]);
        }
    }
    return mesh;
}

bool MeshBuilder::SetHeightFieldColors(MeshData& mesh, int columns, int rows, const std::vector<glm::vec4>& colors) {
    if (columns < 1 || rows < 1) return false;
    const std::size_t stride = static_cast<std::size_t>(columns) + 1;
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    if (colors.size() != stride * (static_cast<std::size_t>(rows) + 1) || mesh.Vertices.size() != cells * 6)
        return false;
    // A grid of other proportions can have as many vertices: its far corner gives it away.
    const float cellSize = mesh.Vertices[2].Position.x - mesh.Vertices[0].Position.x;
    // Vertices 0 and 2 are grid points (0,0) and (1,0), hence the cell size above. A 6 x 1 mesh
    // has 36 vertices like a 2 x 3 one, but its far corner lies 6 cells along x, not 2.
    const glm::vec3 farCorner = mesh.Vertices.back().Position;
    const float tolerance = 1e-3f * cellSize;
    if (std::abs(farCorner.x - static_cast<float>(columns) * cellSize) > tolerance ||
        std::abs(farCorner.z - static_cast<float>(rows) * cellSize) > tolerance)
        return false;
    // All checks are done before the first write, so a refused call leaves the mesh untouched.
    // This walk must stay in step with HeightField's loops.
    MeshVertex* vertex = mesh.Vertices.data();
    for (std::size_t row = 0; row < static_cast<std::size_t>(rows); ++row) {
        for (std::size_t column = 0; column < static_cast<std::size_t>(columns); ++column)
            for (const auto& corner : CELL_CORNERS)
                (vertex++)->Color = colors[(row + corner[1]) * stride + column + corner[0]];
    }
    ++mesh.Version;
    return true;
}

void MeshBuilder::Append(MeshData& into, const MeshData& part, const glm::mat4& transform) {
    // Taking the 3x3 part drops the translation, which must not affect directions.
    const glm::mat3 linear(transform);
    // Normals move by the inverse transpose; its scale (1/det) does not matter before normalising,
    // but its sign does.
    const float det = glm::determinant(linear);
    // The crossed columns equal det times the inverse transpose, without a division. Scaling x by
    // 2 gives the diagonal (1,2,2), so normal (1,1,0) becomes (1,2,0) before normalising.
    const glm::mat3 normalMatrix = glm::mat3(glm::cross(linear[1], linear[2]), glm::cross(linear[2], linear[0]),
                                             glm::cross(linear[0], linear[1])) *
                                   (det < 0.0f ? -1.0f : 1.0f);
    const bool mirrored = det < 0.0f;

    const std::size_t triangles = part.Vertices.size() / 3;
    into.Vertices.reserve(into.Vertices.size() + triangles * 3);
    for (std::size_t t = 0; t < triangles; ++t) {
        // Mirroring reverses the winding, so the second and third corners trade places to keep it
        // in line with the normal.
        const std::size_t order[3] = {0, mirrored ? 2u : 1u, mirrored ? 1u : 2u};
        for (std::size_t corner : order) {
            const MeshVertex& source = part.Vertices[t * 3 + corner];
            MeshVertex moved = source;
            moved.Position = glm::vec3(transform * glm::vec4(source.Position, 1.0f));
            const glm::vec3 normal = normalMatrix * source.Normal;
            const float length = glm::length(normal);
            // A transform that flattens an axis can shrink a normal to zero; the vertex then keeps
            // its untransformed normal instead of dividing by zero.
            if (length > 1e-20f && std::isfinite(length)) moved.Normal = normal / length;
            into.Vertices.push_back(moved);
        }
    }
    ++into.Version;
}
