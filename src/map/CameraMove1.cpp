/*
 * Places the map camera rig once a frame, in LateTick. Input comes first, because a key or
 * joystick move clears _target and so decides between following and free movement; the height is
 * eased next, because both kinds of movement use it. Following steps towards a point behind the
 * target, free movement shifts x and z by h and v. LookAt jumps to the same place that following
 * would reach.
 */
#include "map/CameraMove1.h"

#include "map/JoystickAndroidIosInput.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

void CameraMove1::SetTarget(SceneObject* target) { _target.Reset(target); }

void CameraMove1::LookAt(const glm::vec2& pointXZ) {
    _target.Reset();
    GetTransform().SetPosition(glm::vec3(pointXZ.x, height, pointXZ.y - FollowBehind(height)));
}

void CameraMove1::Start() {
    camRotation = static_cast<float>(rotationLimit / 2);  // NOLINT(bugprone-integer-division): whole degrees
    // Both heights start equal, so nothing eases on the first frames; the defaults give (15 + 5) /
    // 2 = 10.
    height = tmpHeight = (maxHeight + minHeight) / 2.0f;
    GetTransform().SetPosition(glm::vec3(startPoint.x, height, startPoint.z));
}

void CameraMove1::ReadMoveInput() {
    const InputState& input = GetWorld().Input();
    // The keys move the camera only while no modal panel shows over the map (as the wheel).
    const bool keys = !input.ModalOpen;
    // With both keys of a pair held, A wins over D and S over W.
    h = keys && input.KeyHeld("A") ? -1.0f : keys && input.KeyHeld("D") ? 1.0f : 0.0f;
    v = keys && input.KeyHeld("S") ? -1.0f : keys && input.KeyHeld("W") ? 1.0f : 0.0f;
    if (h != 0.0f || v != 0.0f) _target.Reset();

    glm::vec2 joystick = JoystickAndroidIosInput::GetVectorValue(JOYSTICK_NAME);
    if (joystick != glm::vec2(0.0f)) {
        // The joystick replaces both axes of the keys, and it works while a modal panel shows.
        h = joystick.x;
        v = joystick.y;
        _target.Reset();
    }
}

float CameraMove1::FollowBehind(float atHeight) const {
    const Camera* camera = GetComponentInChildren<Camera>();
    if (!camera) return FOLLOW_BEHIND;
    const glm::vec3 forward = camera->GetTransform().Forward();
    const float level = glm::length(glm::vec2(forward.x, forward.z));
    const float pitch = glm::degrees(std::atan2(-forward.y, level));
    if (pitch < MIN_FOLLOW_PITCH) return FOLLOW_BEHIND;
    // The view ray drops atHeight while it runs this far forward: at a pitch of 45 degrees height
    // 10 gives 10 units, at 30 degrees about 17.3. The pitch test above keeps the divisor well
    // away from zero.
    return atHeight * level / -forward.y;
}

void CameraMove1::UpdateHeight(float dt) {
    const InputState& input = GetWorld().Input();
    const float wheel = input.ModalOpen ? 0.0f : input.Wheel;
    // Upward turns raise the camera, downward ones lower it; a fraction of a step is a fraction.
    const float base = std::max(std::abs(tmpHeight), 1.0f);
    // The step is taken from the height being eased towards, so quick turns add up: from 10 one
    // step leads to 11.2, the next to about 12.54.
    if (wheel > 0.0f && height < maxHeight) tmpHeight += base * ZOOM_STEP * wheel;
    if (wheel < 0.0f && height > minHeight) tmpHeight += base * ZOOM_STEP * wheel;
    // std::clamp needs its lower bound not above the upper one, hence the inner max for a
    // maxHeight set below minHeight.
    tmpHeight = std::clamp(tmpHeight, minHeight, std::max(minHeight, maxHeight));
    // The factor stops at 1, so a frame longer than a third of a second lands on tmpHeight instead
    // of overshooting it.
    height += (tmpHeight - height) * std::clamp(3.0f * dt, 0.0f, 1.0f);
}

void CameraMove1::LateTick(float dt) {
    ReadMoveInput();
    UpdateHeight(dt);
    Transform& transform = GetTransform();
    if (SceneObject* target = _target.Get()) {
        glm::vec3 goal = target->GetTransform().Position() + glm::vec3(0.0f, height, -FollowBehind(height));
        glm::vec3 position = transform.Position();
        glm::vec3 toGoal = goal - position;
        float step = Speed * 3.0f * dt;
        float distance = glm::length(toGoal);
        // The comparison also catches a distance of zero, which would otherwise be a divisor.
        transform.SetPosition(distance <= step ? goal : position + toGoal * (step / distance));
        return;
    }
    glm::vec3 move = transform.Rotation() * glm::vec3(h, 0.0f, v) * (Speed * dt);
    glm::vec3 moved = transform.Position() + move;
    transform.SetPosition(glm::vec3(moved.x, height, moved.z));
}

void CameraMove1::DescribeFields(FieldTable<CameraMove1>& table) {
    table.Field("startPoint", &CameraMove1::startPoint, field_ranges::WORLD_POSITION)
        .Field("Speed", &CameraMove1::Speed, field_ranges::WORLD_LENGTH)
        .Field("rotationX", &CameraMove1::rotationX, field_ranges::DEGREES)
        .Field("rotationLimit", &CameraMove1::rotationLimit, field_ranges::DEGREES)
        .Field("maxHeight", &CameraMove1::maxHeight, {-1e4, 1e4})
        .Field("minHeight", &CameraMove1::minHeight, {-1e4, 1e4});
}
