/*
 * Turns the frame's input into calls on the widgets and gathers what the shown widgets paint.
 * BeforeTicks steps the interface size, reduces touches and mouse to one pointer, narrows the
 * widgets to those a modal panel leaves reachable, then delivers press, drag and release. The
 * widget that accepted the press stays in _pressed between frames, so the drags and the release
 * reach it wherever the pointer has moved. Hit tests walk the scene-ordered list backwards to meet
 * the topmost widget first; painting walks it forwards.
 */
#include "platform/WidgetSystem.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/UiScaleSetting.h"
#include "platform/Widget.h"
#include "platform/WindowSetting.h"

#include <algorithm>
#include <cmath>

WidgetSystem::WidgetSystem(World& world) : _world(world) { _world.AddSystem(this); }

// The world keeps a plain pointer to this system and calls it in each Frame, so the world has to
// outlive it.
WidgetSystem::~WidgetSystem() { _world.RemoveSystem(this); }

Widget* WidgetSystem::WidgetAt(const glm::vec2& point) const {
    // The flag is dropped here; only BeforeTicks publishes it in the input state.
    bool modalOpen = false;
    return TopmostAt(PointerWidgets(_world.FindAll<Widget>(), modalOpen), point);
}

Widget* WidgetSystem::TopmostAt(const std::vector<Widget*>& widgets, const glm::vec2& point) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* widget = *it;
        if (widget->Enabled() && widget->HitTest(point)) return widget;
    }
    return nullptr;
}

std::vector<Widget*> WidgetSystem::PointerWidgets(const std::vector<Widget*>& widgets, bool& modalOpen) {
    // Scene order is drawing order and a panel's controls follow the panel, so the topmost shown
    // modal panel and everything after it are what the player sees on top.
    for (std::size_t i = widgets.size(); i-- > 0;) {
        if (widgets[i]->Modal && widgets[i]->Enabled()) {
            modalOpen = true;
            // With five widgets and a shown modal panel at index 2, indices 2 to 4 remain. If
            // index 4 were a shown modal panel too, it alone would remain, as the search starts at
            // the end.
            return {widgets.begin() + static_cast<std::ptrdiff_t>(i), widgets.end()};
        }
    }
    modalOpen = false;
    return widgets;
}

void WidgetSystem::StepUiScale(InputState& input) {
    if (!input.KeyHeld("Left Ctrl") && !input.KeyHeld("Right Ctrl")) return;
    int direction = 0;
    if (input.KeyPressed("=") || input.KeyPressed("Keypad +")) direction = 1;
    // Tested second, so minus wins when both keys go down in one frame.
    if (input.KeyPressed("-") || input.KeyPressed("Keypad -")) direction = -1;
    if (direction == 0) return;
    float before = UiScaleSetting::Value();
    float after = UiScaleSetting::Step(direction);
    if (after != before) Log::Info("interface size " + std::to_string(std::lround(after * 100.0f)) + " %");
}

void WidgetSystem::BeforeTicks(World& world) {
    InputState& input = world.Input();
    StepUiScale(input);
    if (input.KeyPressed("F11")) WindowSetting::ToggleFullscreen();
    // One pointer: the first touch when there are touches, else the mouse.
    bool down = false, up = false, held = false;
    glm::vec2 point = input.MousePosition;
    if (!input.Touches.empty()) {
        const Touch& touch = input.Touches.front();
        point = touch.Position;
        down = touch.Phase == Touch::Phases::Began;
        // A cancelled touch ends the press just as a lifted finger does, so _pressed is not left
        // set.
        up = touch.Phase == Touch::Phases::Ended || touch.Phase == Touch::Phases::Canceled;
        held = !up;
    } else {
        down = input.MousePressed;
        up = input.MouseReleased;
        held = input.MouseHeld;
    }
    // This call also sets input.ModalOpen, which the next statement reads, so their order matters.
    const std::vector<Widget*> widgets = PointerWidgets(_world.FindAll<Widget>(), input.ModalOpen);
    // While a modal panel shows, the map sees no tap at all, wherever it lands.
    input.PointerOverWidget = input.ModalOpen || TopmostAt(widgets, point) != nullptr;

    if (down) {
        // If no widget accepts the new press, the drags and the release that follow go to nobody.
        _pressed.Reset();
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
            Widget* widget = *it;
            // The rectangle decides here, not HitTest, so a widget that HitTest would pass over is
            // still offered the press. One that declines it leaves it to the widgets below, unless
            // it is opaque.
            if (!widget->Enabled() || !widget->ScreenRect().Contains(point.x, point.y)) continue;
            if (widget->OnPointerDown(point)) {
                _pressed.Reset(widget);
                break;
            }
            if (widget->HitTest(point)) break;  // an opaque panel stops the tap
        }
    }
    // Read through the Ref, since the widget may have been destroyed after it took the press.
    Widget* pressed = _pressed.Get();
    if (pressed && held && !down) pressed->OnDrag(point);
    // Comes after the press block, so a tap that begins and ends within one frame gets both calls.
    if (up) {
        if (pressed) {
            // A widget that was switched off while pressed still hears of the release, but with
            // inside false.
            bool inside = pressed->IsActiveAndEnabled() && pressed->ScreenRect().Contains(point.x, point.y);
            pressed->OnPointerUp(point, inside);
        }
        _pressed.Reset();
    }
}

// A button with its own flag off still counts when a widget on one of its parents is OnTop.
bool WidgetSystem::IsOnTop(const Widget& widget) {
    for (const SceneObject* object = &widget.Object(); object; object = object->Parent())
        for (const auto& component : object->Components())
            if (const auto* above = dynamic_cast<const Widget*>(component.get()); above && above->OnTop) return true;
    return false;
}

namespace {
bool IsInside(const SceneObject& object, const SceneObject& tree) {
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (at == &tree) return true;
    return false;
}
}  // namespace

bool WidgetSystem::TakesKeys(const World& world, const SceneObject& panel) {
    const std::vector<Widget*> widgets = world.FindAll<Widget>();
    // The panel's first widget in scene order stands for the whole panel's place in the painting
    // order.
    const auto own = std::find_if(widgets.begin(), widgets.end(),
                                  [&panel](const Widget* widget) { return IsInside(widget->Object(), panel); });
    if (own == widgets.end()) return true;  // a panel without a shown widget has nothing painted over it
    const bool panelOnTop = IsOnTop(**own);
    for (auto it = widgets.begin(); it != widgets.end(); ++it) {
        const Widget& widget = **it;
        if (!widget.Modal || !widget.Enabled() || IsInside(widget.Object(), panel)) continue;
        const bool onTop = IsOnTop(widget);
        // Take a panel at index 3 that is not OnTop: a modal widget at 5 takes the keys from it,
        // one at 1 does so only if it is OnTop. If the panel is OnTop, only a later OnTop one
        // does.
        if ((onTop && !panelOnTop) || (onTop == panelOnTop && it > own)) return false;
    }
    return true;
}

UiDrawList WidgetSystem::Paint() const {
    UiDrawList list;
    // Held back for a second pass, which keeps scene order within both groups.
    std::vector<Widget*> onTop;
    for (Widget* widget : _world.FindAll<Widget>()) {
        if (!widget->Enabled()) continue;
        if (IsOnTop(*widget))
            onTop.push_back(widget);
        else
            widget->Paint(list);
    }
    for (Widget* widget : onTop) widget->Paint(list);
    return list;
}
