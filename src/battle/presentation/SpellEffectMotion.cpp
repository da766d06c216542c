/*
 * Scales, lifts and spins the effect's transform a little on each tick; Start must run before
 * Tick, because it records the authored scale that Tick multiplies.
 */
#include "battle/presentation/SpellEffectMotion.h"

#include "platform/SceneObject.h"

#include <algorithm>

void SpellEffectMotion::Start() {
    _fullScale = GetTransform().LocalScale;
    GetTransform().LocalScale = _fullScale * StartScale;
}

void SpellEffectMotion::Tick(float dt) {
    _age += dt;
    // A GrowTime of zero or less gives full size on the first tick. With the defaults 0.3 and 0.2,
    // an age of 0.15 gives 0.2 + 0.8 * 0.5 = 0.6 of it.
    float grown = GrowTime > 0.0f ? std::min(_age / GrowTime, 1.0f) : 1.0f;
    Transform& transform = GetTransform();
    transform.LocalScale = _fullScale * (StartScale + (1.0f - StartScale) * grown);
    transform.LocalPosition.y += RiseSpeed * dt;
    if (SpinSpeed != 0.0f) transform.Rotate(glm::vec3(0, SpinSpeed * dt, 0));
}

void SpellEffectMotion::DescribeFields(FieldTable<SpellEffectMotion>& table) {
    table.Field("GrowTime", &SpellEffectMotion::GrowTime, field_ranges::SECONDS)
        .Field("StartScale", &SpellEffectMotion::StartScale, {0, 1e3})
        .Field("RiseSpeed", &SpellEffectMotion::RiseSpeed, field_ranges::WORLD_SPEED)
        .Field("SpinSpeed", &SpellEffectMotion::SpinSpeed, field_ranges::WORLD_SPEED);
}
