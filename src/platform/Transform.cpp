/*
 * Works out world placement by combining local values with those of the parents, walking up the
 * chain on each call. Nothing is cached, so a read costs more the deeper the object sits. The
 * world setters go the other way and convert into the parent's space, so only local values are
 * stored. Positions pass through the parents' full matrices, while rotations multiply quaternions
 * alone and ignore scale.
 */
#include "platform/Transform.h"

#include "platform/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

const Transform* Transform::ParentTransform() const {
    SceneObject* parent = _owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

glm::quat Transform::FromEulerDegrees(const glm::vec3& degrees) {
    // Applied as z, then x, then y: yaw last, so a yaw turns the already tilted object.
    glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    glm::quat roll = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    return yaw * pitch * roll;
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), LocalPosition);
    m *= glm::mat4_cast(LocalRotation);
    // A point is scaled first, then rotated, then moved, so an object's own scale does not stretch
    // its LocalPosition.
    return glm::scale(m, LocalScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    if (!parent) return LocalPosition;
    return glm::vec3(parent->LocalToWorldMatrix() * glm::vec4(LocalPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* parent = ParentTransform();
    if (!parent) {
        LocalPosition = world;
        return;
    }
    // The inverse exists only while no parent in the chain has a scale of 0 on an axis.
    LocalPosition = glm::vec3(glm::inverse(parent->LocalToWorldMatrix()) * glm::vec4(world, 1.0f));
}

glm::quat Transform::Rotation() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->Rotation() * LocalRotation : LocalRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = ParentTransform();
    // World rotation is parent * local, so the parent's inverse must be applied on the left.
    LocalRotation = parent ? glm::inverse(parent->Rotation()) * world : world;
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { LocalRotation = FromEulerDegrees(degrees); }

glm::vec3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(LocalRotation)); }

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const glm::vec3& degrees) { LocalRotation = LocalRotation * FromEulerDegrees(degrees); }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
