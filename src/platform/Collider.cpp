/*
 * Answers ray casts, closest-point queries and overlap tests for spheres and boxes placed by their
 * object's transform. Spheres are handled directly in world space, while boxes move the query into
 * object space, where their sides line up with the axes, and bring the answer back. Results are
 * computed from the current matrix on each call, so nothing needs refreshing after an object
 * moves. Overlap tests build on the shapes' closest points, or on world bounds when no sphere is
 * involved.
 */
#include "platform/Collider.h"

#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace {
// Reads the scale from the lengths of the matrix's basis columns, which rotation leaves unchanged.
// The sign is lost: a scale of -2 gives 2.
glm::vec3 LossyScale(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Slab test of a ray against an axis-aligned box in the box's own space.
std::optional<float> RayBox(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& half) {
    // The stretch of the ray inside the box starts as the whole line and each axis cuts it down.
    // With half size 1, origin z -5 and direction z 1, the z axis leaves 4 to 6, so the hit is at
    // 4.
    float nearest = -std::numeric_limits<float>::infinity();
    float farthest = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces would divide by almost zero. It either misses
        // outright or is not limited by this axis.
        if (std::abs(direction[axis]) < 1e-8f) {
            if (origin[axis] < -half[axis] || origin[axis] > half[axis]) return std::nullopt;
            continue;
        }
        float t1 = (-half[axis] - origin[axis]) / direction[axis];
        float t2 = (half[axis] - origin[axis]) / direction[axis];
        // A negative direction meets the far face first: from 5 heading -1 towards half size 1, t1
        // is 6 and t2 is 4.
        if (t1 > t2) std::swap(t1, t2);
        nearest = std::max(nearest, t1);
        farthest = std::min(farthest, t2);
        if (nearest > farthest) return std::nullopt;
    }
    if (farthest < 0) return std::nullopt;
    // A negative entry with a non-negative exit means the ray starts inside the box, which counts
    // as a hit at distance 0.
    return nearest >= 0 ? nearest : 0.0f;
}
}  // namespace

bool Collider::Overlaps(const Collider& other) const {
    // A sphere meets a shape when the shape's closest point to its centre lies within its radius;
    // two boxes are compared by their world bounds.
    if (auto* sphere = dynamic_cast<const SphereCollider*>(this)) {
        glm::vec3 center = sphere->WorldCenter();
        return glm::distance(other.ClosestPoint(center), center) <= sphere->WorldRadius();
    }
    // Swapping the two puts the sphere on the left, so the second call takes the branch above and
    // the recursion ends there.
    if (dynamic_cast<const SphereCollider*>(&other)) return other.Overlaps(*this);
    return WorldBounds().Intersects(other.WorldBounds());
}

glm::vec3 Collider::WorldCenter() const {
    Bounds bounds = WorldBounds();
    return (bounds.Min + bounds.Max) * 0.5f;
}

// Half the diagonal of the world bounds, so the sphere around their centre reaches every corner.
float Collider::WorldRadius() const {
    Bounds bounds = WorldBounds();
    return glm::length(bounds.Max - bounds.Min) * 0.5f;
}

// Sphere.

glm::vec3 SphereCollider::WorldCenter() const {
    return glm::vec3(GetTransform().LocalToWorldMatrix() * glm::vec4(Center, 1.0f));
}

float SphereCollider::WorldRadius() const {
    glm::vec3 scale = LossyScale(GetTransform().LocalToWorldMatrix());
    // Radius 0.5 under scale (1, 3, 2) gives 1.5; the shape stays a sphere when the object is
    // stretched unevenly.
    return Radius * std::max({scale.x, scale.y, scale.z});
}

std::optional<float> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
    glm::vec3 center = WorldCenter();
    float radius = WorldRadius();
    glm::vec3 toCenter = ray.Origin - center;
    // Solves the quadratic for a unit-length direction, which is why no squared length of it
    // appears. A sphere of radius 1 centred 5 units ahead gives b = -5, c = 24, a discriminant of
    // 1 and a first hit at 4.
    float b = glm::dot(toCenter, ray.Direction);
    float c = glm::dot(toCenter, toCenter) - radius * radius;
    float discriminant = b * b - c;
    if (discriminant < 0) return std::nullopt;
    float root = std::sqrt(discriminant);
    float t = -b - root;
    // The nearer crossing lies behind the origin, so the farther one is tried; if that is negative
    // too, the whole sphere is behind.
    if (t < 0) t = -b + root;
    if (t < 0 || t > maxDistance) return std::nullopt;
    return c <= 0 ? 0.0f : t;
}

Bounds SphereCollider::WorldBounds() const {
    glm::vec3 center = WorldCenter();
    glm::vec3 extent(WorldRadius());
    return {center - extent, center + extent};
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& point) const {
    glm::vec3 center = WorldCenter();
    float radius = WorldRadius();
    glm::vec3 offset = point - center;
    float distance = glm::length(offset);
    if (distance <= radius) return point;
    return center + offset * (radius / distance);
}

void SphereCollider::DescribeFields(FieldTable<SphereCollider>& table) {
    // The derived function hides the base one, so it has to be called explicitly for IsTrigger to
    // be in this type's table.
    Collider::DescribeFields(table);
    table.Field("Center", &SphereCollider::Center, field_ranges::WORLD_POSITION)
        .Field("Radius", &SphereCollider::Radius, field_ranges::WORLD_LENGTH);
}

// Box.

glm::vec3 BoxCollider::WorldCenter() const {
    return glm::vec3(GetTransform().LocalToWorldMatrix() * glm::vec4(Center, 1.0f));
}

float BoxCollider::WorldRadius() const {
    glm::vec3 scale = LossyScale(GetTransform().LocalToWorldMatrix());
    // Size (1, 1, 1) under scale (2, 2, 1) has a diagonal of 3, so the radius is 1.5.
    return glm::length(Size * scale) * 0.5f;
}

std::optional<float> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    glm::mat4 toLocal = glm::inverse(GetTransform().LocalToWorldMatrix());
    glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.Origin, 1.0f)) - Center;
    // The w of 0 keeps the object's translation out of the direction, while the origin above needs
    // it and uses 1.
    glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.Direction, 0.0f));
    auto t = RayBox(origin, direction, Size * 0.5f);
    if (!t) return std::nullopt;
    // t is measured in local units along the local direction; convert to world distance.
    glm::vec3 localHit = origin + direction * *t + Center;
    glm::vec3 worldHit = glm::vec3(GetTransform().LocalToWorldMatrix() * glm::vec4(localHit, 1.0f));
    float distance = glm::distance(ray.Origin, worldHit);
    if (distance > maxDistance) return std::nullopt;
    return distance;
}

Bounds BoxCollider::WorldBounds() const {
    glm::mat4 m = GetTransform().LocalToWorldMatrix();
    // Starting inside out lets the first corner set both limits.
    Bounds bounds{glm::vec3(std::numeric_limits<float>::infinity()),
                  glm::vec3(-std::numeric_limits<float>::infinity())};
    glm::vec3 half = Size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the side on each axis: 5 is binary 101 and gives +x, -y,
        // +z. All eight corners are needed because rotation can make any of them the outermost.
        glm::vec3 corner =
            Center + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        glm::vec3 world = glm::vec3(m * glm::vec4(corner, 1.0f));
        bounds.Min = glm::min(bounds.Min, world);
        bounds.Max = glm::max(bounds.Max, world);
    }
    return bounds;
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& point) const {
    glm::mat4 m = GetTransform().LocalToWorldMatrix();
    glm::vec3 local = glm::vec3(glm::inverse(m) * glm::vec4(point, 1.0f)) - Center;
    glm::vec3 half = Size * 0.5f;
    // Clamping works relative to Center, which is added back before returning to world space. With
    // half size 0.5, local (2, 0.2, 0) becomes (0.5, 0.2, 0).
    glm::vec3 clamped = glm::clamp(local, -half, half);
    return glm::vec3(m * glm::vec4(clamped + Center, 1.0f));
}

void BoxCollider::DescribeFields(FieldTable<BoxCollider>& table) {
    Collider::DescribeFields(table);
    table.Field("Center", &BoxCollider::Center, field_ranges::WORLD_POSITION)
        .Field("Size", &BoxCollider::Size, field_ranges::WORLD_LENGTH);
}
