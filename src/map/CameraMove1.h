#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <glm/glm.hpp>

class SceneObject;

// The map camera rig: follows a target (a hero or castle) or moves freely by the keys A, D, W, S
// or the on-screen joystick "Joystick1", at a height the mouse wheel raises and lowers. Any manual
// move drops the target. Moves after the heroes have moved in the frame.
//
// Each wheel step moves the height it eases towards by ZOOM_STEP of the present height (so a step
// feels the same high up and close in), within minHeight..maxHeight; the wheel and the keys wait
// while a modal panel shows. A followed target stays where the camera looks: the rig stands behind it at the
// distance its camera's downward pitch gives for the height (FOLLOW_BEHIND for a camera that
// looks almost level or a rig without a camera).
class CameraMove1 : public Component {
public:
    static constexpr const char* TYPE_NAME = "CameraMove1";
    static constexpr const char* JOYSTICK_NAME = "Joystick1";
    static constexpr float FOLLOW_BEHIND = 25.0f;    // world units the camera stays south of its target
    static constexpr float ZOOM_STEP = 0.12f;        // fraction of the height one wheel step moves
    static constexpr float MIN_FOLLOW_PITCH = 5.0f;  // degrees below level under which FOLLOW_BEHIND holds

    glm::vec3 startPoint{0.0f};  // where the camera starts (x and z)
    float Speed = 15.0f;         // world units per second
    int rotationX = 0;           // not read
    int rotationLimit = 240;     // only sets camRotation at start
    float h = 0.0f;              // horizontal move input, -1..1
    float v = 0.0f;              // vertical move input, -1..1
    float camRotation = 0.0f;    // rotationLimit / 2 at start; not read
    float height = 0.0f;         // current height, world units
    float tmpHeight = 0.0f;      // height the camera eases towards
    float maxHeight = 15.0f;
    float minHeight = 5.0f;

    // The camera follows the target; none: free camera.
    void SetTarget(SceneObject* target);
    SceneObject* Target() const { return _target.Get(); }
    // Drops the target and moves the rig to where it would stand following a target at the map
    // point (x z), so the camera looks at it (the minimap's tap).
    void LookAt(const glm::vec2& pointXZ);
    // World units the rig stands behind a followed target at the given height.
    float FollowBehind(float atHeight) const;

    void Start() override;
    void LateTick(float dt) override;

    static void DescribeFields(FieldTable<CameraMove1>& table);

private:
    void ReadMoveInput();
    void UpdateHeight(float dt);

    Ref<SceneObject> _target;
};
