#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

// A decorative spinner: turns its object about its own axes at constant rates.
class Rotation : public Component {
public:
    static constexpr const char* TYPE_NAME = "Rotation";

    // Degrees per second about the object's own x, y and z axes.
    float XSpeed = 0.0f;
    float YSpeed = 20.0f;
    float ZSpeed = 0.0f;

    void Tick(float dt) override;

    static void DescribeFields(FieldTable<Rotation>& table);
};
