#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class SceneObject;

// Placement of a scene object relative to its parent. World values are derived through
// the parents on every read, so moving a parent moves its children.
// Axes: x right, y up, z forward; lengths in world units, angles in degrees.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 LocalScale{1.0f};

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;
    // Turns about the object's own axes by the given degrees.
    void Rotate(const glm::vec3& degrees);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;

    static glm::quat FromEulerDegrees(const glm::vec3& degrees);

private:
    const Transform* ParentTransform() const;
    SceneObject& _owner;
};
