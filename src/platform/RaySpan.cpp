/*
 * Clips a ray to a box and cuts the part inside into equal steps. Through narrows a distance
 * interval axis by axis and then picks the step count; At turns a step index into a distance, and
 * PointAt turns a distance into a point.
 */
#include "platform/RaySpan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

RaySpan::RaySpan(const Ray& ray, double enter, double leave, int steps)
    : _origin(ray.Origin), _direction(ray.Direction), _enter(enter), _leave(leave), _steps(steps) {}

std::optional<RaySpan> RaySpan::Through(const Ray& ray, const Bounds& box, float maxDistance, float step) {
    if (!IsFinite(ray.Origin) || !IsFinite(ray.Direction) || !IsFinite(box.Min) || !IsFinite(box.Max) ||
        ray.Direction == glm::vec3(0.0f) || std::isnan(maxDistance) || maxDistance < 0.0f || !std::isfinite(step) ||
        step <= 0.0f)
        return std::nullopt;
    // Starting at 0 rules out a box behind the origin: its leave comes out negative, below enter.
    double enter = 0.0;
    double leave = maxDistance;  // may be infinite until a side of the box bounds it
    for (int axis = 0; axis < 3; ++axis) {
        const double origin = ray.Origin[axis], direction = ray.Direction[axis];
        const double low = box.Min[axis], high = box.Max[axis];
        // A ray parallel to these two sides is between them all along or never, and has no
        // distance to divide out.
        if (direction == 0.0) {
            if (origin < low || origin > high) return std::nullopt;
            continue;
        }
        double near = (low - origin) / direction, far = (high - origin) / direction;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
    }
    // A non-zero direction meets some side, so leave is finite here.
    if (!(enter <= leave) || !std::isfinite(leave)) return std::nullopt;
    const double wanted = std::ceil((leave - enter) / step);
    // A stretch of 10 with step 3 gives ceil(3.33) = 4 steps of 2.5. The limit is tested before
    // the cast because a huge count would not fit an int; a ray that just touches the box still
    // gets one step.
    const int steps = wanted >= MAX_STEPS ? MAX_STEPS : std::max(1, static_cast<int>(wanted));
    return RaySpan(ray, enter, leave, steps);
}

double RaySpan::At(int index) const {
    if (index >= _steps) return _leave;
    return _enter + (_leave - _enter) * static_cast<double>(index) / static_cast<double>(_steps);
}

glm::vec3 RaySpan::PointAt(double distance) const { return glm::vec3(_origin + _direction * distance); }
