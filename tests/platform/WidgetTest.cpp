/*
 * Drives widgets as a player would: each test loads a small scene from text, writes mouse or key
 * state into the world's input and runs frames so that the WidgetSystem reacts. The WidgetSystem
 * is created on the world before the scene is loaded. Effects are read back from screen
 * rectangles, the draw list, the log, or the Counter component, which stands in for the game and
 * records what reached it.
 */
#include "support/TestComponentEnvironment.h"
#include "support/TestWorld.h"

#include "platform/Widget.h"
#include "platform/WidgetSystem.h"

#include <gtest/gtest.h>

namespace {
// Plays the game's part: its action is what buttons run, and its tick notes whether the input
// reported the pointer over a widget.
class Counter : public Component {
public:
    // Has to match the Counter element in the scene texts and the part before the dot in
    // Action="Counter.Press".
    static constexpr const char* TYPE_NAME = "Counter";
    int Presses = 0;
    int Ticks = 0;
    bool SawWidget = false;
    void Press() { ++Presses; }
    void Tick(float) override {
        ++Ticks;
        // Overwritten on each tick, so it tells about the latest frame and a test must run a frame
        // after moving the pointer.
        SawWidget = GetWorld().Input().PointerOverWidget;
    }
    // Publishes Press under the name that a button's Action gives after the dot.
    static void DescribeFields(FieldTable<Counter>& table) { table.Action("Press", &Counter::Press); }
};
BANNERET_TEST_COMPONENT(Counter);

const char* SCREEN = R"(<Scene name="screen">
  <Object name="game" id="game"><Counter/></Object>
  <Object name="hud"><Widget AnchorMin="0 0" AnchorMax="1 1" Color="0 0 0 0"/>
    <Object name="panel"><Widget AnchorMin="0 0.5" AnchorMax="0.5 1" Color="0 0 0 0.8"/>
      <Object name="button"><Button AnchorMin="0.5 0.5" AnchorMax="0.5 0.5" OffsetMin="-50 -20" OffsetMax="50 20"
          Color="0.2 0.4 0.2 1" Target="#game" Action="Counter.Press"/>
        <Object name="label"><Text Value="End turn" Align="Center"/></Object></Object>
    </Object>
  </Object>
</Scene>)";

// Feeds the press and the release in two separate frames at the same point, since a click needs
// both on the same button. The held flag is set by hand to agree with each half.
void Click(TestWorld& world, glm::vec2 at) {
    world->Input().BeginFrame();
    world->Input().MousePosition = at;
    world->Input().MousePressed = true;
    world->Input().MouseHeld = true;
    world.Frames(1);
    world->Input().BeginFrame();
    world->Input().MouseHeld = false;
    world->Input().MouseReleased = true;
    world.Frames(1);
    // Starts a fresh input frame so that the release does not carry over into whatever the caller
    // does next.
    world->Input().BeginFrame();
}
}  // namespace

TEST(Widgets, RectanglesFollowAnchorsAndScaleWithTheWindow) {
    TestWorld world;
    WidgetSystem widgets(*world);
    ASSERT_TRUE(world->LoadSceneFromText(SCREEN));
    world->SetScreenSize({1280, 720});
    UiRect button = world->Find("button")->GetComponent<Button>()->ScreenRect();
    // The panel is the lower left quarter; the button sits in its middle, 100 x 40.
    EXPECT_FLOAT_EQ(button.X, 320 - 50);
    // The panel covers y 360 to 720, so its middle is 540, and the button reaches 20 above it.
    EXPECT_FLOAT_EQ(button.Y, 540 - 20);
    EXPECT_FLOAT_EQ(button.Width, 100);
    // Doubling the window doubles the offsets as well as the anchored positions: the width goes
    // from 100 to 200, and the left edge is the new middle 640 less 100.
    world->SetScreenSize({2560, 1440});
    button = world->Find("button")->GetComponent<Button>()->ScreenRect();
    EXPECT_FLOAT_EQ(button.Width, 200);
    EXPECT_FLOAT_EQ(button.X, 640 - 100);
}

TEST(Widgets, AClickRunsTheButtonActionAndTheGameSeesThePointerOverAWidget) {
    TestWorld world;
    WidgetSystem widgets(*world);
    ASSERT_TRUE(world->LoadSceneFromText(SCREEN));
    auto* counter = world->Find("game")->GetComponent<Counter>();
    // The middle of the button: half of the panel's 640 width, and halfway between y 360 and 720.
    Click(world, {320, 540});
    EXPECT_EQ(counter->Presses, 1);
    // Over the panel's background but beside the button: nothing runs, the map is still shielded.
    world->Input().MousePosition = {100, 400};
    world.Frames(1);
    EXPECT_TRUE(counter->SawWidget);
    Click(world, {100, 400});
    // Still the one press from the first click; the panel's background has no action.
    EXPECT_EQ(counter->Presses, 1);
    // The transparent full-screen root does not shield the map.
    world->Input().MousePosition = {1000, 100};
    world.Frames(1);
    EXPECT_FALSE(counter->SawWidget);
}

TEST(Widgets, HiddenPanelsNeitherDrawNorTakeTaps) {
    TestWorld world;
    WidgetSystem widgets(*world);
    ASSERT_TRUE(world->LoadSceneFromText(SCREEN));
    auto* counter = world->Find("game")->GetComponent<Counter>();
    // Painted once while the panel is shown, so that the label's absence later on can be put down
    // to hiding the panel.
    UiDrawList shown = widgets.Paint();
    bool hasLabel = false;
    for (const auto& command : shown.Commands) hasLabel |= command.Text == "End turn";
    EXPECT_TRUE(hasLabel);
    // The button and its label are children of the panel and go with it, although their own active
    // flags are not touched.
    world->Find("panel")->SetActive(false);
    Click(world, {320, 540});
    EXPECT_EQ(counter->Presses, 0);
    for (const auto& command : widgets.Paint().Commands) EXPECT_NE(command.Text, "End turn");
}

TEST(Widgets, AReleaseOutsideThePressedButtonDoesNotClickIt) {
    TestWorld world;
    WidgetSystem widgets(*world);
    ASSERT_TRUE(world->LoadSceneFromText(SCREEN));
    auto* counter = world->Find("game")->GetComponent<Counter>();
    world->Input().MousePosition = {320, 540};
    // The press lands on the middle of the button, so what keeps the action from running is the
    // place of the release.
    world->Input().MousePressed = world->Input().MouseHeld = true;
    world.Frames(1);
    world->Input().BeginFrame();
    // The pointer moves in the same frame as the release, to a point outside both the button and
    // the panel.
    world->Input().MousePosition = {900, 100};
    world->Input().MouseReleased = true;
    world->Input().MouseHeld = false;
    world.Frames(1);
    EXPECT_EQ(counter->Presses, 0);
}

TEST(Widgets, AButtonWithoutTargetRunsTheFirstComponentOfItsTypeAndAKeyTogglesAPanel) {
    TestWorld world;
    WidgetSystem widgets(*world);
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="s">
        <Object name="game"><Counter/></Object>
        <Object name="log" id="log" active="false"/>
        <Object name="keys"><KeyToggle Key="F1" Target="#log"/></Object>
        <Object name="go"><Button AnchorMin="0 0" AnchorMax="0 0" OffsetMin="0 0" OffsetMax="50 50" Action="Counter.Press"/></Object>
        <Object name="odd"><Button AnchorMin="0 0" AnchorMax="0 0" OffsetMin="60 0" OffsetMax="90 50" Action="Nobody.Press"/></Object>
      </Scene>)"));
    // Listens from here on, so the message checked below comes from the clicks and not from
    // loading the scene.
    LogRecorder log;
    // The middle of the "go" button, which fills 0 to 50 both ways. It has no Target, so the
    // Counter is found by the type name in its Action.
    Click(world, {25, 25});
    EXPECT_EQ(world->Find("game")->GetComponent<Counter>()->Presses, 1);
    // Falls on the "odd" button, x 60 to 90, whose Action names a type that does not exist: the
    // click is reported in the log.
    Click(world, {70, 25});
    EXPECT_TRUE(log.Contains("names no component type"));
    world->Input().KeysPressed.insert("F1");
    world.Frames(1);
    // The log object starts inactive, so the first key press shows it. The lookup passes true in
    // order to find it in either state.
    EXPECT_TRUE(world->Find("log", true)->ActiveSelf());
    // A new input frame makes the second F1 a press of its own, and that one hides the object
    // again.
    world->Input().BeginFrame();
    world->Input().KeysPressed.insert("F1");
    world.Frames(1);
    EXPECT_FALSE(world->Find("log", true)->ActiveSelf());
}

TEST(Widgets, AShownModalScreenIsReportedToTheGame) {
    TestWorld world;
    WidgetSystem widgets(*world);
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="s">
        <Object name="shop" active="false"><Widget Modal="true" Color="0 0 0 0.5"/></Object>
        <Object name="hud"><Widget Color="0 0 0 0"/></Object>
      </Scene>)"));
    // The hud is shown throughout and is not modal, so a widget being visible is not enough to
    // raise the flag.
    world.Frames(1);
    EXPECT_FALSE(world->Input().ModalOpen);
    // The flag is read after a frame has run, both for showing and for hiding the shop.
    world->Find("shop", true)->SetActive(true);
    world.Frames(1);
    EXPECT_TRUE(world->Input().ModalOpen);
    world->Find("shop")->SetActive(false);
    world.Frames(1);
    EXPECT_FALSE(world->Input().ModalOpen);
}
