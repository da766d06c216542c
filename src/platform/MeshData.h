#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

// One corner of a flat-shaded triangle: every triangle has its own three vertices
// carrying the face normal, so models look faceted.
struct MeshVertex {
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    glm::vec4 Color{1.0f};
};

// Triangle list in model space (world units). Version grows whenever the vertices change
// (the fog of war recolours its grid), so a frontend knows when to upload again.
struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::uint64_t Version = 0;
};
