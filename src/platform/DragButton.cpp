/*
 * Decides for each press whether it ends as a tap or a drag. OnPointerDown arms it and OnDrag asks
 * OnDragBegin once the pointer is far enough. OnPointerUp closes both cases through Button, adding
 * OnDragEnd after a drag.
 */
#include "platform/DragButton.h"

#include <glm/geometric.hpp>

bool DragButton::OnPointerDown(const glm::vec2& point) {
    if (!Button::OnPointerDown(point)) return false;
    _start = point;
    _pointerDown = true;
    _dragging = false;
    _refused = false;
    return true;
}

void DragButton::OnDrag(const glm::vec2& point) {
    if (!_pointerDown) return;
    if (!_dragging) {
        // At a UiScale of 1.5 the pointer must travel 15 pixels; a refusal is kept until the
        // release, so the handler is not asked again.
        if (_refused || !OnDragBegin || glm::distance(point, _start) < DRAG_DISTANCE * UiScale()) return;
        if (!OnDragBegin(_start)) {
            _refused = true;
            return;
        }
        _dragging = true;
    }
    if (OnDragMove) OnDragMove(point);
}

void DragButton::OnPointerUp(const glm::vec2& point, bool inside) {
    bool dragged = _dragging;
    // Cleared before the handlers run, so IsDragging is already false inside them.
    _pointerDown = _dragging = _refused = false;
    if (!dragged) {
        Button::OnPointerUp(point, inside);
        return;
    }
    Button::OnPointerUp(point, false);  // a drag is no tap
    if (OnDragEnd) OnDragEnd(point);
}

void DragButton::DescribeFields(FieldTable<DragButton>& table) {
    Widget::DescribeFields(table);
    // The button's own fields, reached through this type.
    table.Field("Target", static_cast<Ref<SceneObject> DragButton::*>(&Button::Target))
        .Field("Action", static_cast<std::string DragButton::*>(&Button::Action))
        .Field("Interactable", static_cast<bool DragButton::*>(&Button::Interactable))
        .Field("Sound", static_cast<std::string DragButton::*>(&Button::Sound));
}
