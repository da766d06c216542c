#pragma once

#include "platform/FieldTable.h"
#include "platform/Ref.h"
#include "platform/Widget.h"

class ScrollRect;

// A scroll bar of a ScrollRect along one axis: its handle shows which part of the content is in
// view, and dragging it or tapping the track scrolls there. The handle is drawn only while the
// content is larger than its window along the bar's axis.
class Scrollbar : public Widget {
public:
    static constexpr const char* TYPE_NAME = "Scrollbar";

    Ref<::ScrollRect> ScrollRect;
    bool Vertical = false;
    glm::vec4 HandleColor{0.78f, 0.62f, 0.30f, 1.0f};

    // The scroll position along the bar's axis, 0..1 (vertical: 1 is the top); 0 without a window.
    float Value() const;
    void SetValue(float value);

    void Paint(UiDrawList& list) const override;
    bool HitTest(const glm::vec2& point) const override;
    bool OnPointerDown(const glm::vec2& point) override;
    void OnDrag(const glm::vec2& point) override;
    static void DescribeFields(FieldTable<Scrollbar>& table);

private:
    // The handle's length along the track as a share of it, and whether there is anything to scroll.
    float HandleFraction() const;
    bool CanScroll() const;
    void ScrollTo(const glm::vec2& point);
};
