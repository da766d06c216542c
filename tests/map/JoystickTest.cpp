/*
 * Checks the on-screen joystick from pointer to published value: a drag moves the knob within its
 * range and writes a vector under the joystick's name, which other code reads back by that name.
 * The registry is static and outlives a scene, so the fixture removes the name after each test.
 * Tests drive the pad directly, through the widget system with mouse input, and by hiding and
 * destroying it.
 */
#include "support/TestWorld.h"

#include "map/JoystickAndroidIosInput.h"
#include "map/JoystickController.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A 100 x 100 pixel pad at the window's top left, its knob 20 x 20 in the middle (centre 50, 50).
const char* PAD = R"(<Scene name="map">
  <Object name="pad"><JoystickController AnchorMin="0 0" AnchorMax="0 0" OffsetMin="0 0" OffsetMax="100 100"
      Range="10" StickName="Joystick1"/>
    <Object name="knob"><Image AnchorMin="0.5 0.5" AnchorMax="0.5 0.5" OffsetMin="-10 -10" OffsetMax="10 10"/></Object>
  </Object>
</Scene>)";

class ScreenJoystick : public ::testing::Test {
protected:
    void SetUp() override {
        // At this size one layout unit is one pixel, so the pad's numbers can be used as pointer
        // positions.
        World->SetScreenSize({1280, 720});
        ASSERT_TRUE(World->LoadSceneFromText(PAD));
        World.Frames(1);
    }
    void TearDown() override { JoystickAndroidIosInput::RemoveJoystick("Joystick1"); }

    JoystickController& Pad() { return *World->Find("pad", true)->GetComponent<JoystickController>(); }
    Widget& Knob() { return *World->Find("knob", true)->GetComponent<Widget>(); }
    // Measured on screen and not from the offsets, so it shows both the drag and the window's
    // scale.
    glm::vec2 KnobCentre() {
        UiRect rect = Knob().ScreenRect();
        return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
    }
    glm::vec2 Stick() { return JoystickAndroidIosInput::GetVectorValue("Joystick1"); }

    TestWorld World;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& label = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label;
}
}  // namespace

TEST(JoystickRegistry, UnknownNamesReadZeroAndNamesCanBeOverwrittenAndRemoved) {
    ExpectNear(JoystickAndroidIosInput::GetVectorValue("never registered"), {0, 0});
    JoystickAndroidIosInput::SetJoystickVectorValue("stick", {0.5f, 0.5f});
    JoystickAndroidIosInput::SetJoystickVectorValue("stick", {-1.0f, 0.0f});
    ExpectNear(JoystickAndroidIosInput::GetVectorValue("stick"), {-1, 0});
    JoystickAndroidIosInput::RemoveJoystick("stick");
    ExpectNear(JoystickAndroidIosInput::GetVectorValue("stick"), {0, 0});
}

TEST_F(ScreenJoystick, DraggingPublishesTheDeflectionWithinRangeUpwardPositive) {
    struct Case {
        glm::vec2 Pointer;
        glm::vec2 Vector;
        glm::vec2 Knob;
    };
    const std::vector<Case> cases = {
        {{75, 50}, {1, 0}, {60, 50}},     // 25 right with range 10: full right, knob 10 from rest
        {{54, 50}, {0.4f, 0}, {54, 50}},  // inside the range the knob follows the pointer
        {{50, 20}, {0, 1}, {50, 40}},     // up the screen is +y
        {{50, 53}, {0, -0.3f}, {50, 53}}, {{80, 90}, {0.6f, -0.8f}, {56, 58}},  // 30, 40: shortened to 6, 8
        {{50, 50}, {0, 0}, {50, 50}},
    };
    // The pad must accept the press before it is dragged.
    ASSERT_TRUE(Pad().OnPointerDown({50, 50}));
    for (const Case& drag : cases) {
        std::string label = std::to_string(drag.Pointer.x) + ", " + std::to_string(drag.Pointer.y);
        Pad().OnDrag(drag.Pointer);
        ExpectNear(Stick(), drag.Vector, label);
        ExpectNear(KnobCentre(), drag.Knob, label);
    }
    // Leaves the stick at full deflection, so the release has something to reset.
    Pad().OnDrag({200, 50});
    Pad().OnPointerUp({200, 50}, false);
    ExpectNear(Stick(), {0, 0}, "released");
    ExpectNear(KnobCentre(), {50, 50}, "released");
}

TEST_F(ScreenJoystick, TheRangeScalesWithTheWindow) {
    // Everything doubles: the centre moves to (100, 100) and the range becomes 20 pixels. A drag
    // of 50 is cut to 20, and one of 10 gives 10 / 20 = 0.5.
    World->SetScreenSize({2560, 1440});  // twice the reference height
    ASSERT_TRUE(Pad().OnPointerDown({100, 100}));
    Pad().OnDrag({150, 100});
    ExpectNear(Stick(), {1, 0});
    ExpectNear(KnobCentre(), {120, 100});
    Pad().OnDrag({110, 100});
    ExpectNear(Stick(), {0.5f, 0});
}

TEST_F(ScreenJoystick, APressAndDragThroughTheScreenInputMovesTheCamerasStick) {
    WidgetSystem widgets(World.Get());
    InputState& input = World->Input();
    input.MousePosition = {52, 48};  // on the knob: the pad takes it
    input.MousePressed = input.MouseHeld = true;
    World.Frames(1);
    EXPECT_TRUE(input.PointerOverWidget);
    input.BeginFrame();
    // The deflection counts from the knob's rest at (50, 50), not from the press at (52, 48),
    // which would leave a small sideways part in the vector.
    input.MousePosition = {50, 0};
    World.Frames(1);
    ExpectNear(Stick(), {0, 1});
    input.BeginFrame();
    input.MouseHeld = false;
    input.MouseReleased = true;
    World.Frames(1);
    ExpectNear(Stick(), {0, 0});
}

TEST_F(ScreenJoystick, HidingTheJoystickMidDragStopsTheStickAndDestroyingItUnregistersIt) {
    ASSERT_TRUE(Pad().OnPointerDown({50, 50}));
    Pad().OnDrag({50, 0});
    ExpectNear(Stick(), {0, 1});
    // No release arrives for a hidden pad, so hiding it must itself zero the stick and bring the
    // knob home.
    World->Find("pad")->SetActive(false);
    ExpectNear(Stick(), {0, 0});
    ExpectNear(KnobCentre(), {50, 50});

    // Hiding has already zeroed the value, so one is set by hand; otherwise the last check would
    // pass even if destroying the pad removed nothing.
    JoystickAndroidIosInput::SetJoystickVectorValue("Joystick1", {1, 0});
    World->Destroy(World->Find("pad", true));
    World.Frames(1);
    ExpectNear(Stick(), {0, 0});
}
