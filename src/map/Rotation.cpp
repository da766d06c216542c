/*
 * Spins an object by three content-set speeds, scaled by the tick's length.
 */
#include "map/Rotation.h"

#include "platform/Transform.h"

// With the default YSpeed of 20, a tick of 0.5 seconds turns the object 10 degrees about y.
void Rotation::Tick(float dt) { GetTransform().Rotate(glm::vec3(XSpeed, YSpeed, ZSpeed) * dt); }

void Rotation::DescribeFields(FieldTable<Rotation>& table) {
    table.Field("XSpeed", &Rotation::XSpeed, field_ranges::WORLD_SPEED)
        .Field("YSpeed", &Rotation::YSpeed, field_ranges::WORLD_SPEED)
        .Field("ZSpeed", &Rotation::ZSpeed, field_ranges::WORLD_SPEED);
}
