#pragma once

#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "platform/Widget.h"

#include <glm/glm.hpp>

#include <vector>

class Scrollbar;

// A window onto a larger Content widget: dragging on its free space or turning the mouse wheel
// over it moves the content, and the widgets of the content that do not lie wholly inside it are
// not drawn. The content is laid out from this widget's top left corner; its size (pixels at the
// reference height) is set by the screen that fills it.
class ScrollRect : public Widget {
public:
    static constexpr const char* TYPE_NAME = "ScrollRect";
    static constexpr float WHEEL_STEP = 60.0f;  // reference pixels per wheel turn

    Ref<Widget> Content;
    glm::vec2 ContentSize{0.0f};  // 0 along an axis: the window's own size there

    // Lays the lines (widgets of the content) out from the top down in their order, each as tall
    // as it is, spacing reference pixels apart, and makes the content as tall as they are.
    void StackLines(const std::vector<Widget*>& lines, float spacing);
    // ContentSize with its empty axes filled from the window.
    glm::vec2 EffectiveContentSize() const;

    // Scroll positions, each 0..1: horizontal 0 shows the left edge, vertical 1 the top edge.
    float HorizontalNormalizedPosition() const { return _position.x; }
    float VerticalNormalizedPosition() const { return _position.y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    // How far the content reaches past the window, in reference pixels (0 when it fits).
    glm::vec2 Overflow() const;
    // The share of the content the window shows along each axis, 0..1.
    glm::vec2 VisibleFraction() const;

    bool HitTest(const glm::vec2& point) const override;
    bool OnPointerDown(const glm::vec2& point) override;
    void OnDrag(const glm::vec2& point) override;
    void Tick(float dt) override;
    void LateTick(float dt) override;
    static void DescribeFields(FieldTable<ScrollRect>& table);

private:
    // Places the content for the scroll position and hides what lies outside the window.
    void Apply();

    glm::vec2 _position{0.0f, 1.0f};
    glm::vec2 _dragStart{0.0f};
    glm::vec2 _dragStartOffset{0.0f};
    std::vector<Ref<Widget>> _hidden;  // content widgets this window switched off
};
