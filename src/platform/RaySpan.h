#pragma once

#include "platform/Collider.h"

#include <optional>

// The stretch of a ray inside a box, cut into a bounded number of equal steps, so a march along
// it always ends: a ray from far away starts where it enters the box, and a long stretch takes
// longer steps rather than more of them. Distances are kept in double precision, so a ray from a
// billion units away still steps evenly.
class RaySpan {
public:
    static constexpr int MAX_STEPS = 1 << 16;

    // The part of the ray within maxDistance that lies in the box, in steps of about `step` world
    // units (fewer, longer ones past MAX_STEPS). None when the ray misses the box, or when the ray,
    // the box, maxDistance (inf allowed) or step is no finite number, or the direction is zero.
    static std::optional<RaySpan> Through(const Ray& ray, const Bounds& box, float maxDistance, float step);

    double Enter() const { return _enter; }
    double Leave() const { return _leave; }
    int Steps() const { return _steps; }
    // Distance along the ray of step point `index`, 0..Steps(): Enter() at 0, Leave() at Steps().
    double At(int index) const;
    // The point at a distance along the ray.
    glm::vec3 PointAt(double distance) const;

private:
    RaySpan(const Ray& ray, double enter, double leave, int steps);
    glm::dvec3 _origin;
    glm::dvec3 _direction;
    double _enter;
    double _leave;
    int _steps;
};
