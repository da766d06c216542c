#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <glm/glm.hpp>

#include <optional>

struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};  // unit length
};

struct Bounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
    bool Intersects(const Bounds& other) const {
        return Min.x <= other.Max.x && Max.x >= other.Min.x && Min.y <= other.Max.y && Max.y >= other.Min.y &&
               Min.z <= other.Max.z && Max.z >= other.Min.z;
    }
};

// A shape for ray casts and contacts. A trigger reports contacts (enter, exit) to the
// components of its object and of the object it touches, and is passed over by ray casts.
class Collider : public Component {
public:
    bool IsTrigger = false;

    // Distance along the ray to the first hit, or none.
    virtual std::optional<float> Raycast(const Ray& ray, float maxDistance) const = 0;
    virtual Bounds WorldBounds() const = 0;
    // Nearest point of the shape to a world point (the point itself when inside).
    virtual glm::vec3 ClosestPoint(const glm::vec3& point) const = 0;
    // Shape against shape; by default a sphere/box test through ClosestPoint.
    virtual bool Overlaps(const Collider& other) const;
    // Centre and radius of a bounding sphere in world units.
    virtual glm::vec3 WorldCenter() const;
    virtual float WorldRadius() const;

    template <class T>
    static void DescribeFields(FieldTable<T>& table) {
        table.Field("IsTrigger", &T::IsTrigger);
    }
};

// A sphere around Center (object space), Radius in world units scaled by the largest scale axis.
class SphereCollider : public Collider {
public:
    static constexpr const char* TYPE_NAME = "SphereCollider";
    glm::vec3 Center{0.0f};
    float Radius = 0.5f;

    std::optional<float> Raycast(const Ray& ray, float maxDistance) const override;
    Bounds WorldBounds() const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    glm::vec3 WorldCenter() const override;
    float WorldRadius() const override;
    static void DescribeFields(FieldTable<SphereCollider>& table);
};

// A box of Size around Center, turned with its object.
class BoxCollider : public Collider {
public:
    static constexpr const char* TYPE_NAME = "BoxCollider";
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};

    std::optional<float> Raycast(const Ray& ray, float maxDistance) const override;
    Bounds WorldBounds() const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    glm::vec3 WorldCenter() const override;
    float WorldRadius() const override;
    static void DescribeFields(FieldTable<BoxCollider>& table);
};
