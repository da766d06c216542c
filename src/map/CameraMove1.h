#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <glm/glm.hpp>

class SceneObject;

// The map camera rig: follows a target (a hero or castle) or moves freely by the keys A, D, W, S
// or the on-screen joystick "Joystick1", at a height the mouse wheel raises and lowers. Any manual
// move drops the target. Moves after the heroes have moved in the frame.
class CameraMove1 : public Component {
public:
    static constexpr const char* TYPE_NAME = "CameraMove1";
    static constexpr const char* JOYSTICK_NAME = "Joystick1";
    static constexpr float FOLLOW_BEHIND = 25.0f;  // world units the camera stays south of its target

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

    void Start() override;
    void LateTick(float dt) override;

    static void DescribeFields(FieldTable<CameraMove1>& table);

private:
    void ReadMoveInput();
    void UpdateHeight(float dt);

    Ref<SceneObject> _target;
};
