/*
 * Steps the projectile straight toward the raised point above its target, measured anew each tick
 * so that a moving target is followed, until one step would reach it.
 */
#include "battle/presentation/Arrow.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

void Arrow::Tick(float dt) {
    SceneObject* target = Target.Get();
    if (!target) return;
    glm::vec3 aim = target->GetTransform().Position() + glm::vec3(0, AIM_HEIGHT, 0);
    glm::vec3 position = GetTransform().Position();
    glm::vec3 toAim = aim - position;
    float distance = glm::length(toAim);
    float step = Speed * dt;
    // At Speed 20 and dt 0.05 a step is 1 unit, so an arrow 0.8 away lands exactly. Zero distance
    // also ends here, which keeps the division below defined.
    if (distance <= step || distance <= 0.0f) {
        GetTransform().SetPosition(aim);
        GetWorld().Destroy(&Object());
        Target.Reset();
        return;
    }
    glm::vec3 direction = toAim / distance;
    GetTransform().SetPosition(position + direction * step);
    // Face the flight direction: +z of the projectile along it.
    float yaw = std::atan2(direction.x, direction.z);
    // Negative because a positive turn about x tips +z downward.
    float pitch = -std::asin(glm::clamp(direction.y, -1.0f, 1.0f));
    GetTransform().SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0)));
}

void Arrow::DescribeFields(FieldTable<Arrow>& table) {
    table.Field("Target", &Arrow::Target).Field("Speed", &Arrow::Speed, field_ranges::WORLD_LENGTH);
}
