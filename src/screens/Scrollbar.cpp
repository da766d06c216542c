/*
 * Draws and drives a handle for one axis of a scroll window. The scroll position isn't kept here:
 * it is read from and written to the window, so the handle also follows content that was moved by
 * other means. A press and a drag share one path, from the pointer to a share of the track to a
 * normalized position, and painting does the same arithmetic the other way round. CanScroll gates
 * drawing, hit testing and presses.
 */
#include "screens/Scrollbar.h"

#include "screens/ScrollRect.h"

#include <algorithm>

float Scrollbar::Value() const {
    const ::ScrollRect* window = ScrollRect.Get();
    if (!window) return 0.0f;
    return Vertical ? window->VerticalNormalizedPosition() : window->HorizontalNormalizedPosition();
}

void Scrollbar::SetValue(float value) {
    ::ScrollRect* window = ScrollRect.Get();
    if (!window) return;
    if (Vertical)
        window->SetVerticalNormalizedPosition(value);
    else
        window->SetHorizontalNormalizedPosition(value);
}

float Scrollbar::HandleFraction() const {
    const ::ScrollRect* window = ScrollRect.Get();
    if (!window) return 1.0f;
    glm::vec2 visible = window->VisibleFraction();
    // The floor of 0.1 keeps the handle from shrinking away: with 4% of the content visible, a
    // track 300 long still gets a handle of 30 instead of 12.
    return std::max(Vertical ? visible.y : visible.x, 0.1f);
}

bool Scrollbar::CanScroll() const {
    const ::ScrollRect* window = ScrollRect.Get();
    if (!window) return false;
    glm::vec2 overflow = window->Overflow();
    return (Vertical ? overflow.y : overflow.x) > 0.0f;
}

void Scrollbar::Paint(UiDrawList& list) const {
    if (!CanScroll()) return;
    Widget::Paint(list);
    UiRect track = ScreenRect();
    float fraction = HandleFraction();
    // Vertical: value 1 puts the handle at the top.
    float along = Vertical ? 1.0f - Value() : Value();
    UiDrawCommand handle;
    handle.Kind = UiDrawCommand::Kinds::Rect;
    handle.Color = HandleColor;
    handle.Rounding = Rounding * UiScale();
    if (Vertical) {
        float length = track.Height * fraction;
        // Only the free part of the track, its length minus the handle, is shared out, so the
        // handle stays inside. With height 200, fraction 0.25 and value 0.5 it is 50 long and
        // starts 75 below the track's top.
        handle.Rect = {track.X, track.Y + (track.Height - length) * along, track.Width, length};
    } else {
        float length = track.Width * fraction;
        handle.Rect = {track.X + (track.Width - length) * along, track.Y, length, track.Height};
    }
    list.Commands.push_back(handle);
}

bool Scrollbar::HitTest(const glm::vec2& point) const { return CanScroll() && ScreenRect().Contains(point.x, point.y); }

bool Scrollbar::OnPointerDown(const glm::vec2& point) {
    if (!CanScroll()) return false;
    ScrollTo(point);
    return true;
}

void Scrollbar::OnDrag(const glm::vec2& point) { ScrollTo(point); }

void Scrollbar::ScrollTo(const glm::vec2& point) {
    UiRect track = ScreenRect();
    float fraction = HandleFraction();
    // The handle's middle follows the pointer.
    float free = (Vertical ? track.Height : track.Width) * (1.0f - fraction);
    // A handle as long as the track has nowhere to go, and the division below would be by zero.
    // OnDrag comes here without asking CanScroll first.
    if (free <= 0.0f) return;
    float start = Vertical ? point.y - track.Y : point.x - track.X;
    // Half the handle is taken off before dividing. On a track 200 high with fraction 0.25, a
    // point 100 below the top gives (100 - 25) / 150 = 0.5; points within 25 of either end, or
    // beyond it, clamp to 0 or 1.
    float along = std::clamp((start - (Vertical ? track.Height : track.Width) * fraction / 2.0f) / free, 0.0f, 1.0f);
    SetValue(Vertical ? 1.0f - along : along);
}

void Scrollbar::DescribeFields(FieldTable<Scrollbar>& table) {
    Widget::DescribeFields(table);
    table.Field("ScrollRect", &Scrollbar::ScrollRect)
        .Field("Vertical", &Scrollbar::Vertical)
        .Field("HandleColor", &Scrollbar::HandleColor, field_ranges::COLOUR);
}
