#pragma once

#include "platform/Widget.h"

#include <functional>

// A button that can also be dragged: a press that moves farther than DRAG_DISTANCE pixels (at
// the reference height) before the release becomes a drag instead of a tap. While no drag
// handler is set it is a plain button.
class DragButton : public Button {
public:
    static constexpr const char* TYPE_NAME = "DragButton";
    static constexpr float DRAG_DISTANCE = 10.0f;

    // The drag starts at the point; false keeps it a plain press, a tap when released over the button.
    std::function<bool(const glm::vec2&)> OnDragBegin;
    std::function<void(const glm::vec2&)> OnDragMove;
    // The release that ends a drag, at the point.
    std::function<void(const glm::vec2&)> OnDragEnd;

    bool IsDragging() const { return _dragging; }

    bool OnPointerDown(const glm::vec2& point) override;
    void OnDrag(const glm::vec2& point) override;
    void OnPointerUp(const glm::vec2& point, bool inside) override;
    static void DescribeFields(FieldTable<DragButton>& table);

private:
    glm::vec2 _start{0.0f};
    bool _pointerDown = false;
    bool _dragging = false;
    bool _refused = false;  // the drag handler turned this press down
};
