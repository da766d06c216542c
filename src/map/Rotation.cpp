#include "map/Rotation.h"

#include "platform/Transform.h"

void Rotation::Tick(float dt) { GetTransform().Rotate(glm::vec3(XSpeed, YSpeed, ZSpeed) * dt); }

void Rotation::DescribeFields(FieldTable<Rotation>& table) {
    table.Field("XSpeed", &Rotation::XSpeed).Field("YSpeed", &Rotation::YSpeed).Field("ZSpeed", &Rotation::ZSpeed);
}
