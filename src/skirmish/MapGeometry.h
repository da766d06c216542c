#pragma once

#include <glm/vec2.hpp>

#include <vector>

// Plane geometry of the map generator, on x z.
namespace MapGeometry {
// Distance from a point to a segment, and to a line of points (a large number for fewer than two).
float DistanceToSegment(glm::vec2 a, glm::vec2 b, glm::vec2 point);
float DistanceToLine(const std::vector<glm::vec2>& line, glm::vec2 point);
// Whether segments ab and cd cross.
bool SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);
// Whether the segment ab crosses the line of points.
bool CrossesLine(glm::vec2 a, glm::vec2 b, const std::vector<glm::vec2>& line);
// The direction a site turned by `yaw` degrees faces: its local -z (where the templates put their gates).
glm::vec2 Front(float yawDegrees);
// The yaw in degrees that makes a site face `direction`.
float YawFacing(glm::vec2 direction);
// The yaw that lays a template's local x axis along `direction` (a bridge across the river).
float YawAlongX(glm::vec2 direction);
}  // namespace MapGeometry
