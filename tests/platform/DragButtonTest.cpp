#include "support/TestWorld.h"

#include "platform/DragButton.h"
#include "platform/WidgetSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const char* SCREEN = R"(<Scene name="drag">
  <Object name="button"><DragButton AnchorMin="0 0" AnchorMax="0 0" OffsetMin="100 100" OffsetMax="200 200"
      Color="0.2 0.4 0.2 1" Sound=""/></Object>
</Scene>)";

// The mouse pressed at the first point, moved through the others a frame each, released at the last.
void Gesture(TestWorld& world, const std::vector<glm::vec2>& points) {
    InputState& input = world->Input();
    input.BeginFrame();
    input.MousePosition = points.front();
    input.MousePressed = input.MouseHeld = true;
    world.Frames(1);
    for (std::size_t i = 1; i < points.size(); ++i) {
        input.BeginFrame();
        input.MouseHeld = true;
        input.MousePosition = points[i];
        world.Frames(1);
    }
    input.BeginFrame();
    input.MouseHeld = false;
    input.MouseReleased = true;
    world.Frames(1);
    input.BeginFrame();
}
}  // namespace

// Through the widget system: a press that stays put is a tap; one that moves far enough is a drag
// (begin, moves, end at the release) and no tap; a refused drag stays a tap when released over the
// button; without drag handlers the button is a plain button.
TEST(DragButton, APressThatMovesFarEnoughIsADragAndNoTap) {
    struct Case {
        const char* Name;
        std::vector<glm::vec2> Points;
        bool Handlers, Allow;
        std::string Events;
    };
    const Case cases[] = {
        {"a press that stays put", {{150, 150}, {153, 151}}, true, true, "click"},
        {"a press that moves far", {{150, 150}, {170, 150}, {400, 300}}, true, true, "begin move move end@400,300"},
        {"a refused drag released over the button", {{150, 150}, {170, 150}, {160, 160}}, true, false, "begin click"},
        {"a refused drag released elsewhere", {{150, 150}, {170, 150}, {400, 300}}, true, false, "begin"},
        {"no drag handlers", {{150, 150}, {190, 150}}, false, true, "click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestWorld world;
        WidgetSystem widgets(*world);
        ASSERT_TRUE(world->LoadSceneFromText(SCREEN));
        auto* button = world->Find("button")->GetComponent<DragButton>();
        std::string events;
        auto add = [&events](const std::string& event) { events += (events.empty() ? "" : " ") + event; };
        button->OnClick = [&] { add("click"); };
        if (c.Handlers) {
            bool allow = c.Allow;
            button->OnDragBegin = [&, allow](const glm::vec2&) {
                add("begin");
                return allow;
            };
            button->OnDragMove = [&](const glm::vec2&) { add("move"); };
            button->OnDragEnd = [&](const glm::vec2& at) {
                add("end@" + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
            };
        }
        Gesture(world, c.Points);
        EXPECT_EQ(events, c.Events);
        EXPECT_FALSE(button->IsDragging());
    }
}
