#pragma once

#include "platform/Ref.h"
#include "platform/RenderList.h"
#include "platform/World.h"

#include <vector>

class InputState;
class SceneObject;
class Widget;

// Routes the frame's pointer input to the screen widgets before the game ticks (so a tap on a
// button never reaches the map) and paints the shown widgets in scene order (later on top), the
// OnTop ones and what lies on them last. Ctrl + and Ctrl - change the interface size, F11 switches
// between full screen and a window (WindowSetting). Painting on top changes no routing: while a modal panel
// shows, an OnTop widget under it in scene order shows above it but takes no tap.
class WidgetSystem : public FrameSystem {
public:
    explicit WidgetSystem(World& world);
    ~WidgetSystem() override;
    void BeforeTicks(World& world) override;
    UiDrawList Paint() const;
    // The topmost shown widget under the point that takes pointer input, or none; while a modal
    // panel shows, only that panel and what is drawn above it count.
    Widget* WidgetAt(const glm::vec2& point) const;
    // The widgets (in scene order) that may take the pointer: from the topmost shown modal panel
    // on when one shows (modalOpen then set), else all of them.
    static std::vector<Widget*> PointerWidgets(const std::vector<Widget*>& widgets, bool& modalOpen);
    // Whether the panel (an object with widgets) is the one the keys are meant for: no shown modal
    // widget outside its tree is painted above it (later in scene order, or OnTop while the panel
    // is not).
    static bool TakesKeys(const World& world, const SceneObject& panel);

private:
    // The widget or a widget above it in the object tree is OnTop.
    static bool IsOnTop(const Widget& widget);
    // Ctrl + and Ctrl - (also on the keypad) make the interface larger or smaller by one step.
    static void StepUiScale(InputState& input);
    // The topmost of widgets (in scene order) under the point that takes pointer input, or none.
    static Widget* TopmostAt(const std::vector<Widget*>& widgets, const glm::vec2& point);

    World& _world;
    Ref<Widget> _pressed;
};
