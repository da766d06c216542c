/*
 * Tests and prints positions; the vector overload passes the address of x and relies on y and z
 * following it in memory.
 */
#include "platform/NavPosition.h"

#include "platform/NavMesh.h"

#include <cmath>
#include <sstream>

bool NavPosition::IsValid(const glm::vec3& position) { return IsValid(&position.x); }

bool NavPosition::IsValid(const float* position) {
    // A coordinate exactly at MAX_COORDINATE still passes, on either side of zero.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(position[i]) || std::abs(position[i]) > NavMesh::MAX_COORDINATE) return false;
    return true;
}

std::string NavPosition::Describe(const glm::vec3& position) {
    std::ostringstream text;
    text << "(" << position.x << ", " << position.y << ", " << position.z << ")";
    return text.str();
}
