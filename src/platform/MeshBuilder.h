#pragma once

#include "platform/MeshData.h"

#include <glm/glm.hpp>

#include <vector>

// Builds flat-shaded low-poly meshes on the CPU, in model space (world units).
// Triangles wind counter-clockwise seen from outside (the side their normal points to);
// the window frontend culls the other side.
// Bad sizes (zero, negative or not finite dimensions, too few segments, height lists of the
// wrong length) give an empty mesh, which draws nothing.
class MeshBuilder {
public:
    // Centred at the origin.
    static MeshData Box(glm::vec3 size, glm::vec4 color);
    // Base disc at y=0, top disc at y=height. segments: sides around, at least 3.
    static MeshData Cylinder(float radius, float height, int segments, glm::vec4 color);
    // Base disc at y=0, apex at y=height. segments: sides around, at least 3.
    static MeshData Cone(float radius, float height, int segments, glm::vec4 color);
    // Centred at the origin. rings: bands from pole to pole, at least 2; segments: at least 3.
    static MeshData Sphere(float radius, int rings, int segments, glm::vec4 color);
    // Lies on y=0, centred at the origin, facing +y. size: extent along x and z.
    static MeshData Plane(glm::vec2 size, glm::vec4 color);

    // A grid of columns x rows cells from the corner (0,0) towards +x (columns) and +z (rows).
    // heights and colors hold one value per grid point, (columns+1) * (rows+1) of them, row-major:
    // point (column, row) is at index row * (columns+1) + column, at x = column * cellSize,
    // z = row * cellSize. Each triangle takes the colours of its corners, so colours blend across
    // a cell. Cell (column, row) owns six vertices from (row * columns + column) * 6: the triangles
    // (c,r) (c,r+1) (c+1,r) and (c+1,r) (c,r+1) (c+1,r+1).
    static MeshData HeightField(int columns, int rows, float cellSize, const std::vector<float>& heights,
                                const std::vector<glm::vec4>& colors);
    // Recolours a mesh built by HeightField with the same columns and rows, keeping its shape,
    // and bumps its Version. Returns false (and changes nothing) when the sizes do not match.
    static bool SetHeightFieldColors(MeshData& mesh, int columns, int rows, const std::vector<glm::vec4>& colors);

    // Adds part's triangles to into, moved by transform (normals follow; a mirroring transform
    // keeps faces pointing outwards), and bumps into's Version.
    static void Append(MeshData& into, const MeshData& part, const glm::mat4& transform);
};
