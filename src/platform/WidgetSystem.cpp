#include "platform/WidgetSystem.h"

#include "platform/Log.h"
#include "platform/UiScaleSetting.h"
#include "platform/Widget.h"

#include <algorithm>
#include <cmath>

WidgetSystem::WidgetSystem(World& world) : _world(world) { _world.AddSystem(this); }

WidgetSystem::~WidgetSystem() { _world.RemoveSystem(this); }

Widget* WidgetSystem::WidgetAt(const glm::vec2& point) const { return TopmostAt(_world.FindAll<Widget>(), point); }

Widget* WidgetSystem::TopmostAt(const std::vector<Widget*>& widgets, const glm::vec2& point) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* widget = *it;
        if (widget->Enabled() && widget->HitTest(point)) return widget;
    }
    return nullptr;
}

void WidgetSystem::StepUiScale(InputState& input) {
    if (!input.KeyHeld("Left Ctrl") && !input.KeyHeld("Right Ctrl")) return;
    int direction = 0;
    if (input.KeyPressed("=") || input.KeyPressed("Keypad +")) direction = 1;
    if (input.KeyPressed("-") || input.KeyPressed("Keypad -")) direction = -1;
    if (direction == 0) return;
    float before = UiScaleSetting::Value();
    float after = UiScaleSetting::Step(direction);
    if (after != before) Log::Info("interface size " + std::to_string(std::lround(after * 100.0f)) + " %");
}

void WidgetSystem::BeforeTicks(World& world) {
    InputState& input = world.Input();
    StepUiScale(input);
    // One pointer: the first touch when there are touches, else the mouse.
    bool down = false, up = false, held = false;
    glm::vec2 point = input.MousePosition;
    if (!input.Touches.empty()) {
        const Touch& touch = input.Touches.front();
        point = touch.Position;
        down = touch.Phase == Touch::Phases::Began;
        up = touch.Phase == Touch::Phases::Ended || touch.Phase == Touch::Phases::Canceled;
        held = !up;
    } else {
        down = input.MousePressed;
        up = input.MouseReleased;
        held = input.MouseHeld;
    }
    const std::vector<Widget*> widgets = _world.FindAll<Widget>();
    input.PointerOverWidget = TopmostAt(widgets, point) != nullptr;
    input.ModalOpen = std::any_of(widgets.begin(), widgets.end(),
                                  [](const Widget* widget) { return widget->Modal && widget->Enabled(); });

    if (down) {
        _pressed.Reset();
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
            Widget* widget = *it;
            if (!widget->Enabled() || !widget->ScreenRect().Contains(point.x, point.y)) continue;
            if (widget->OnPointerDown(point)) {
                _pressed.Reset(widget);
                break;
            }
            if (widget->HitTest(point)) break;  // an opaque panel stops the tap
        }
    }
    Widget* pressed = _pressed.Get();
    if (pressed && held && !down) pressed->OnDrag(point);
    if (up) {
        if (pressed) {
            bool inside = pressed->IsActiveAndEnabled() && pressed->ScreenRect().Contains(point.x, point.y);
            pressed->OnPointerUp(point, inside);
        }
        _pressed.Reset();
    }
}

UiDrawList WidgetSystem::Paint() const {
    UiDrawList list;
    for (Widget* widget : _world.FindAll<Widget>())
        if (widget->Enabled()) widget->Paint(list);
    return list;
}
