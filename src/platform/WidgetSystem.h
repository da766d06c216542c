#pragma once

#include "platform/Ref.h"
#include "platform/RenderList.h"
#include "platform/World.h"

#include <vector>

class InputState;
class Widget;

// Routes the frame's pointer input to the screen widgets before the game ticks (so a tap on a
// button never reaches the map) and paints the shown widgets in scene order (later on top).
class WidgetSystem : public FrameSystem {
public:
    explicit WidgetSystem(World& world);
    ~WidgetSystem() override;
    void BeforeTicks(World& world) override;
    UiDrawList Paint() const;
    // The topmost shown widget under the point that takes pointer input, or none.
    Widget* WidgetAt(const glm::vec2& point) const;

private:
    // Ctrl + and Ctrl - (also on the keypad) make the interface larger or smaller by one step.
    static void StepUiScale(InputState& input);
    // The topmost of widgets (in scene order) under the point that takes pointer input, or none.
    static Widget* TopmostAt(const std::vector<Widget*>& widgets, const glm::vec2& point);

    World& _world;
    Ref<Widget> _pressed;
};
