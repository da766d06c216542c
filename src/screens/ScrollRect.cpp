/*
 * Moves a content widget behind a window and hides what does not fit in view. _position holds the
 * scroll state from 0 to 1 on each axis, with y at 1 for the top; setters, drags and the wheel
 * change it, and Apply turns it into content offsets. Content sizes are in unscaled units, while
 * the pointer and ScreenRect are in screen units, so UiScale converts between them. LateTick
 * repeats Apply to pick up changes of content or window made since.
 */
#include "screens/ScrollRect.h"

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <algorithm>

namespace {
glm::vec2 WindowSize(const Widget& widget) {
    UiRect rect = widget.ScreenRect();
    // A window 600 wide on screen at scale 2 gives 300. A scale of 0 or less gives a zero size
    // instead of a division by zero.
    float scale = widget.UiScale();
    return scale > 0.0f ? glm::vec2(rect.Width, rect.Height) / scale : glm::vec2(0.0f);
}

bool Inside(const UiRect& inner, const UiRect& outer) {
    // The slack absorbs rounding: an edge at -0.4 still counts as inside a window starting at 0,
    // one at -0.6 does not.
    const float slack = 0.5f;
    return inner.X >= outer.X - slack && inner.Y >= outer.Y - slack &&
           inner.X + inner.Width <= outer.X + outer.Width + slack &&
           inner.Y + inner.Height <= outer.Y + outer.Height + slack;
}
}  // namespace

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    _position.x = std::clamp(value, 0.0f, 1.0f);
    Apply();
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    _position.y = std::clamp(value, 0.0f, 1.0f);
    Apply();
}

glm::vec2 ScrollRect::EffectiveContentSize() const {
    glm::vec2 window = WindowSize(*this);
    // An axis with ContentSize 0 or less takes the window's size, so it has no overflow and cannot
    // scroll.
    return {ContentSize.x > 0.0f ? ContentSize.x : window.x, ContentSize.y > 0.0f ? ContentSize.y : window.y};
}

glm::vec2 ScrollRect::Overflow() const { return glm::max(EffectiveContentSize() - WindowSize(*this), glm::vec2(0.0f)); }

glm::vec2 ScrollRect::VisibleFraction() const {
    glm::vec2 window = WindowSize(*this);
    glm::vec2 content = EffectiveContentSize();
    return {content.x > window.x ? window.x / content.x : 1.0f, content.y > window.y ? window.y / content.y : 1.0f};
}

bool ScrollRect::HitTest(const glm::vec2& point) const { return ScreenRect().Contains(point.x, point.y); }

bool ScrollRect::OnPointerDown(const glm::vec2& point) {
    _dragStart = point;
    // y is turned over because 1 is the top: at 0.75 with an overflow of 400 the content has moved
    // by 100.
    _dragStartOffset = glm::vec2(_position.x, 1.0f - _position.y) * Overflow();
    return true;
}

void ScrollRect::OnDrag(const glm::vec2& point) {
    glm::vec2 overflow = Overflow();
    float scale = UiScale();
    if (scale <= 0.0f) return;
    // Content follows the pointer: from the top, a move of -50 at scale 2 gives offset 25, and
    // with an overflow of 100 y becomes 0.75.
    glm::vec2 offset = _dragStartOffset - (point - _dragStart) / scale;
    if (overflow.x > 0.0f) _position.x = std::clamp(offset.x / overflow.x, 0.0f, 1.0f);
    if (overflow.y > 0.0f) _position.y = 1.0f - std::clamp(offset.y / overflow.y, 0.0f, 1.0f);
    Apply();
}

void ScrollRect::Tick(float /*dt*/) {
    const InputState& input = GetWorld().Input();
    if (input.Wheel == 0.0f) return;
    UiRect rect = ScreenRect();
    float overflow = Overflow().y;
    if (overflow <= 0.0f || !rect.Contains(input.MousePosition.x, input.MousePosition.y)) return;
    // Dividing by the overflow makes one wheel step move the content equally far whatever its
    // length.
    SetVerticalNormalizedPosition(_position.y + input.Wheel * WHEEL_STEP / overflow);
}

void ScrollRect::LateTick(float /*dt*/) { Apply(); }

void ScrollRect::Apply() {
    Widget* content = Content.Get();
    if (!content) return;
    glm::vec2 offset = -glm::vec2(_position.x, 1.0f - _position.y) * Overflow();
    content->AnchorMin = glm::vec2(0.0f);
    content->AnchorMax = glm::vec2(0.0f);
    content->OffsetMin = offset;
    content->OffsetMax = offset + EffectiveContentSize();
    // Widgets hidden by the last pass are enabled first, because the loop below skips disabled
    // ones. A widget still disabled after this was turned off elsewhere and is left alone.
    for (const Ref<Widget>& widget : _hidden)
        if (widget) widget->SetEnabled(true);
    _hidden.clear();
    UiRect window = ScreenRect();
    // A widget shows only while it and every widget it lies on (up to the content) are wholly in
    // view, so that a node half out of view does not leave its portrait without its frame. A widget
    // lies on those above it whose rectangles hold it: a follow-up placed below its parent's box
    // (a deeper tier of a tree) keeps showing when the parent has scrolled out of view.
    auto inView = [&](const Widget& widget) {
        const UiRect own = widget.ScreenRect();
        if (!Inside(own, window)) return false;
        for (const SceneObject* at = widget.Object().Parent(); at && at != &content->Object(); at = at->Parent()) {
            const Widget* holder = at->GetComponent<Widget>();
            if (!holder) continue;
            const UiRect rect = holder->ScreenRect();
            if (Inside(own, rect) && !Inside(rect, window)) return false;
        }
        return true;
    };
    for (Widget* widget : content->Object().GetComponentsInChildren<Widget>(false)) {
        if (widget == content || !widget->Enabled()) continue;
        if (inView(*widget)) continue;
        widget->SetEnabled(false);
        _hidden.emplace_back(widget);
    }
}

void ScrollRect::DescribeFields(FieldTable<ScrollRect>& table) {
    Widget::DescribeFields(table);
    table.Field("Content", &ScrollRect::Content)
        .Field("ContentSize", &ScrollRect::ContentSize, field_ranges::SCREEN_PIXELS);
}

void ScrollRect::StackLines(const std::vector<Widget*>& lines, float spacing) {
    float y = 0.0f;
    for (Widget* box : lines) {
        if (!box) continue;
        float height = box->OffsetMax.y - box->OffsetMin.y;
        box->AnchorMin.y = box->AnchorMax.y = 0.0f;
        box->OffsetMin.y = y;
        box->OffsetMax.y = y + height;
        y += height + spacing;
    }
    // Takes off the spacing after the last line: two lines of 40 with spacing 6 start at 0 and 46
    // and end at 86. An empty list would give -6, so it is raised to 0.
    ContentSize.y = std::max(y - spacing, 0.0f);
}
