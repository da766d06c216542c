/*
 * Moves a widget's object to another parent for the length of a drag and remembers its old parent,
 * anchors and offsets. Lift saves that state, Follow places the widget on each new point, and
 * PutBack restores it. The last two act only while the object still hangs under the recorded root.
 */
#include "screens/DraggedWidget.h"

#include "platform/SceneObject.h"
#include "platform/Widget.h"

#include <algorithm>

SceneObject* DraggedWidget::Carried() const {
    Widget* widget = _widget.Get();
    return widget ? &widget->Object() : nullptr;
}

void DraggedWidget::Lift(Widget& widget, const glm::vec2& point) {
    PutBack();
    SceneObject& object = widget.Object();
    SceneObject* root = object.Parent();
    // Each ancestor with a Widget replaces root, so the outermost wins; with none, the direct
    // parent stays.
    for (SceneObject* above = root; above; above = above->Parent())
        if (above->GetComponent<Widget>()) root = above;
    if (!root) return;
    UiRect rect = widget.ScreenRect();
    float scale = std::max(widget.UiScale(), 1e-3f);
    // Screen pixels become layout units: 200 pixels at scale 2 give 100. The floor on scale
    // prevents division by zero.
    _size = {rect.Width / scale, rect.Height / scale};
    _anchorMin = widget.AnchorMin;
    _anchorMax = widget.AnchorMax;
    _offsetMin = widget.OffsetMin;
    _offsetMax = widget.OffsetMax;
    _widget = &widget;
    _oldParent = object.Parent();
    _root = root;
    object.SetParent(root, false);
    Follow(point);
}

void DraggedWidget::Follow(const glm::vec2& point) {
    Widget* widget = _widget.Get();
    SceneObject* root = _root.Get();
    if (!widget || !root || widget->Object().Parent() != root) return;
    Widget* rootWidget = root->GetComponent<Widget>();
    UiRect area = rootWidget ? rootWidget->ScreenRect() : UiRect{};
    float scale = std::max(widget->UiScale(), 1e-3f);
    // With point 500, area 100, scale 2 and size 100, the corner is 200 - 50 = 150.
    glm::vec2 corner = (point - glm::vec2(area.X, area.Y)) / scale - _size * 0.5f;
    widget->AnchorMin = widget->AnchorMax = glm::vec2(0.0f);
    widget->OffsetMin = corner;
    widget->OffsetMax = corner + _size;
}

void DraggedWidget::PutBack() {
    Widget* widget = _widget.Get();
    SceneObject* oldParent = _oldParent.Get();
    if (widget && oldParent && widget->Object().Parent() == _root.Get() && !widget->Object().IsDestroying()) {
        widget->Object().SetParent(oldParent, false);
        widget->AnchorMin = _anchorMin;
        widget->AnchorMax = _anchorMax;
        widget->OffsetMin = _offsetMin;
        widget->OffsetMax = _offsetMax;
    }
    _widget.Reset();
    _oldParent.Reset();
    _root.Reset();
}
