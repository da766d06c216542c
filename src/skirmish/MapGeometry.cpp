/*
 * Answers distance and crossing questions about points, segments and lines on the ground plane,
 * and converts between directions and yaws in degrees under one turning convention.
 */
#include "skirmish/MapGeometry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float DEGREES = 57.29577951308232f;

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

// Projects the point onto ab and clamps to the ends: for (0,0) to (10,0) and the point (13,4), t
// is 1.3, clamped to 1, and the distance is 5. A segment of no length is treated as its first
// point.
float MapGeometry::DistanceToSegment(glm::vec2 a, glm::vec2 b, glm::vec2 point) {
    const glm::vec2 ab = b - a;
    // This is the squared length, which is what the projection has to be divided by.
    const float length = glm::dot(ab, ab);
    const float t = length > 0.0f ? std::clamp(glm::dot(point - a, ab) / length, 0.0f, 1.0f) : 0.0f;
    return glm::distance(point, a + ab * t);
}

float MapGeometry::DistanceToLine(const std::vector<glm::vec2>& line, glm::vec2 point) {
    float best = 1.0e9f;
    for (std::size_t i = 1; i < line.size(); ++i) best = std::min(best, DistanceToSegment(line[i - 1], line[i], point));
    return best;
}

// Each segment's ends must lie on different sides of the other one. Collinear segments give four
// zeros and do not count as crossing.
bool MapGeometry::SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

bool MapGeometry::CrossesLine(glm::vec2 a, glm::vec2 b, const std::vector<glm::vec2>& line) {
    for (std::size_t i = 1; i < line.size(); ++i)
        if (SegmentsCross(a, b, line[i - 1], line[i])) return true;
    return false;
}

// A turn by yaw about the up axis takes local (x, z) to (x cos + z sin, -x sin + z cos).
glm::vec2 MapGeometry::Front(float yawDegrees) {
    const float yaw = yawDegrees / DEGREES;
    return {-std::sin(yaw), -std::cos(yaw)};
}

// The inverse of Front: the direction (-1, 0) gives 90, and Front(90) gives (-1, 0) back.
float MapGeometry::YawFacing(glm::vec2 direction) { return std::atan2(-direction.x, -direction.y) * DEGREES; }

float MapGeometry::YawAlongX(glm::vec2 direction) { return std::atan2(-direction.y, direction.x) * DEGREES; }
