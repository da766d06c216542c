/*
 * Forwards lookups to the owning scene object and turns changes of the enabled flag into hooks.
 */
#include "platform/Component.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

Transform& Component::GetTransform() const { return _object->GetTransform(); }

World& Component::GetWorld() const { return _object->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is already stored, so it still counts once the object becomes active.
    if (!_object->ActiveInHierarchy() || _destroyed) return;
    if (enabled)
        OnEnable();
    else
        OnDisable();
}

bool Component::IsActiveAndEnabled() const { return _enabled && !_destroyed && _object->ActiveInHierarchy(); }
