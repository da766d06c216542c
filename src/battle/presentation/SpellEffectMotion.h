#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

// Brings a spell effect to life: it grows from StartScale to full size over GrowTime seconds,
// rises at RiseSpeed and turns about its vertical axis at SpinSpeed.
class SpellEffectMotion : public Component {
public:
    static constexpr const char* TYPE_NAME = "SpellEffectMotion";

    float GrowTime = 0.3f;    // seconds
    float StartScale = 0.2f;  // fraction of the authored scale
    float RiseSpeed = 0.0f;   // world units per second
    float SpinSpeed = 0.0f;   // degrees per second

    void Start() override;
    void Tick(float dt) override;
    static void DescribeFields(FieldTable<SpellEffectMotion>& table);

private:
    glm::vec3 _fullScale{1.0f};
    float _age = 0.0f;
};
