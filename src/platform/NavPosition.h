#pragma once

#include <glm/glm.hpp>

#include <string>

// Positions the navigation mesh works with: finite and within NavMesh::MAX_COORDINATE of the
// origin on every axis, so that distances between them stay finite in single precision.
class NavPosition {
public:
    static bool IsValid(const glm::vec3& position);
    // x, y, z at position[0..2].
    static bool IsValid(const float* position);
    // "(x, y, z)" for failure reasons.
    static std::string Describe(const glm::vec3& position);
};
