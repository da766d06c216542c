/*
 * Finds the drop target under a point by going through the world's widgets from last to first and
 * climbing from each hit to its ancestors.
 */
#include "screens/DropTarget.h"

#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"

namespace {
bool IsInside(const SceneObject* object, const SceneObject* ancestor) {
    for (; object; object = object->Parent())
        if (object == ancestor) return true;
    return false;
}

DropTarget* TargetOn(SceneObject* object) {
    for (; object; object = object->Parent())
        for (const auto& component : object->Components())
            if (auto* target = dynamic_cast<DropTarget*>(component.get())) return target;
    return nullptr;
}
}  // namespace

DropTarget* DropTarget::At(World& world, const glm::vec2& point, const SceneObject* dragged) {
    const std::vector<Widget*> widgets = world.FindAll<Widget>();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* widget = *it;
        // IsInside counts the dragged object itself as well as its descendants.
        if (!widget->Enabled() || (dragged && IsInside(&widget->Object(), dragged))) continue;
        if (!widget->ScreenRect().Contains(point.x, point.y)) continue;
        if (DropTarget* target = TargetOn(&widget->Object())) return target;
        // A widget that takes the hit but has no target ends the search, so targets further down
        // the order cannot catch the drop.
        if (widget->HitTest(point)) return nullptr;
    }
    return nullptr;
}
