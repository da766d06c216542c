/*
 * Flips the target's active state on a tick where the key was newly pressed, and does nothing
 * without a target.
 */
#include "platform/KeyToggle.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

void KeyToggle::Tick(float) {
    SceneObject* target = Target.Get();
    if (target && GetWorld().Input().KeyPressed(Key)) target->SetActive(!target->ActiveSelf());
}

void KeyToggle::DescribeFields(FieldTable<KeyToggle>& table) {
    table.Field("Key", &KeyToggle::Key).Field("Target", &KeyToggle::Target);
}
