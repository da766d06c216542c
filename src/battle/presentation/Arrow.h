#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class SceneObject;

// A flying projectile: moves toward its target's position raised by AIM_HEIGHT, facing it, and
// destroys itself on arrival.
class Arrow : public Component {
public:
    static constexpr const char* TYPE_NAME = "Arrow";
    static constexpr float AIM_HEIGHT = 0.7f;  // world units above the target's position

    Ref<SceneObject> Target;
    float Speed = 20.0f;  // world units per second

    void Tick(float dt) override;
    static void DescribeFields(FieldTable<Arrow>& table);
};
