#include "support/TestWorld.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/UiScaleSetting.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {
struct ScaleCase {
    glm::ivec2 Window;
    float Factor;
    float Scale;  // window pixels per reference unit
};

// A screen laid out on the reference screen: a panel of 1120 x 640 in the middle and a button of
// 64 x 64 in the top right corner.
const char* SCREEN = R"(<Scene name="screen">
  <Object name="hud"><Widget Color="0 0 0 0"/>
    <Object name="panel"><Widget AnchorMin="0.5 0.5" AnchorMax="0.5 0.5" OffsetMin="-560 -320" OffsetMax="560 320" Color="0 0 0 1"/>
      <Object name="label"><Text OffsetMin="10 10" OffsetMax="-10 -10" FontSize="20" Value="Hero's bag"/></Object>
    </Object>
    <Object name="corner"><Button AnchorMin="1 0" AnchorMax="1 0" OffsetMin="-74 10" OffsetMax="-10 74" Color="0 0 0 1"/></Object>
  </Object>
</Scene>)";

void PressKeys(TestWorld& world, std::initializer_list<const char*> held, const char* pressed) {
    world->Input().BeginFrame();
    for (const char* key : held) world->Input().KeysHeld.insert(key);
    world->Input().KeysHeld.insert(pressed);
    world->Input().KeysPressed.insert(pressed);
    world.Frames(1);
    world->Input().BeginFrame();
    world->Input().KeysHeld.clear();
}
}  // namespace

TEST(UiScale, TheReferenceScreenFitsEveryWindowTimesThePlayersFactor) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ScaleCase cases[] = {
        {{800, 600}, 1.0f, 0.625f},   // width decides: the reference screen is 1280 wide
        {{1280, 720}, 1.0f, 1.0f},    // the reference screen itself
        {{1920, 1080}, 1.0f, 1.5f},   //
        {{2560, 1440}, 1.0f, 2.0f},   //
        {{3840, 2160}, 1.0f, 3.0f},   //
        {{1024, 768}, 1.0f, 0.8f},    // 4:3 again
        {{2560, 1080}, 1.0f, 1.5f},   // a wide window: height decides
        {{1280, 720}, 0.75f, 0.75f},  // a smaller interface
        {{3840, 2160}, 1.5f, 4.5f},   // a larger one on a dense screen
        {{1280, 720}, 5.0f, 2.0f},    // factors stop at the largest size
        {{1280, 720}, 0.1f, 0.75f},   // and at the smallest
        {{1280, 720}, nan, 1.0f},     // a broken factor is the normal size
        {{0, 0}, 1.0f, 1.0f},         // no window yet
    };
    for (const ScaleCase& c : cases)
        EXPECT_FLOAT_EQ(UiScaleSetting::ScaleFor(c.Window, c.Factor), c.Scale)
            << c.Window.x << " x " << c.Window.y << " at " << c.Factor;
}

TEST(UiScale, PanelsStayInsideTheWindowAndKeepTheirShape) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(SCREEN));
    for (glm::ivec2 size : {glm::ivec2{800, 600}, glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}, glm::ivec2{2560, 1440},
                            glm::ivec2{3840, 2160}}) {
        world->SetScreenSize(size);
        const float scale = UiScaleSetting::ScaleFor(size, 1.0f);
        for (const char* name : {"panel", "corner", "label"}) {
            UiRect rect = world->Find(name)->GetComponent<Widget>()->ScreenRect();
            EXPECT_GE(rect.X, 0.0f) << name << " at " << size.x;
            EXPECT_GE(rect.Y, 0.0f) << name << " at " << size.x;
            EXPECT_LE(rect.X + rect.Width, static_cast<float>(size.x) + 0.01f) << name << " at " << size.x;
            EXPECT_LE(rect.Y + rect.Height, static_cast<float>(size.y) + 0.01f) << name << " at " << size.x;
        }
        UiRect panel = world->Find("panel")->GetComponent<Widget>()->ScreenRect();
        EXPECT_FLOAT_EQ(panel.Width, 1120.0f * scale) << size.x;
        EXPECT_FLOAT_EQ(panel.Height, 640.0f * scale) << size.x;
        UiRect corner = world->Find("corner")->GetComponent<Widget>()->ScreenRect();
        EXPECT_FLOAT_EQ(corner.X + corner.Width, static_cast<float>(size.x) - 10.0f * scale) << "anchored right";
        // Text grows with its panel, so it is rasterised at its drawn size, never stretched.
        UiDrawList list;
        world->Find("label")->GetComponent<Text>()->Paint(list);
        ASSERT_FALSE(list.Commands.empty());
        EXPECT_FLOAT_EQ(list.Commands.back().FontSize, 20.0f * scale) << size.x;
    }
}

TEST(UiScale, TheStoredFactorIsReadWithinItsRangeAndChangesTheLayoutAtOnce) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(SCREEN));
    world->SetScreenSize({1280, 720});
    Widget* panel = world->Find("panel")->GetComponent<Widget>();
    EXPECT_FLOAT_EQ(UiScaleSetting::Value(), 1.0f) << "an empty store";
    EXPECT_FLOAT_EQ(panel->ScreenRect().Width, 1120.0f);

    struct Stored {
        const char* Text;
        float Value;
        bool Warned;
    };
    for (const Stored& stored : {Stored{"1.25", 1.25f, false}, Stored{"0.8", 0.8f, false}, Stored{"9", 2.0f, false},
                                 Stored{"-3", 0.75f, false}, Stored{"large", 1.0f, true}, Stored{"1.5x", 1.0f, true},
                                 Stored{"nan", 1.0f, true}, Stored{"inf", 1.0f, true}}) {
        LogRecorder log;
        Settings::SetString(UiScaleSetting::KEY, stored.Text);
        EXPECT_FLOAT_EQ(UiScaleSetting::Value(), stored.Value) << stored.Text;
        // Above 1.125 the panel would leave the window (720 / 640); it stops there.
        EXPECT_FLOAT_EQ(panel->ScreenRect().Width, 1120.0f * std::min(stored.Value, 1.125f)) << stored.Text;
        EXPECT_EQ(log.Contains("UiScale"), stored.Warned) << stored.Text;
    }

    EXPECT_FLOAT_EQ(UiScaleSetting::SetValue(1.5f), 1.5f);
    EXPECT_EQ(Settings::GetString(UiScaleSetting::KEY), "1.5") << "kept in the settings file";
    Settings::Reload();
    EXPECT_FLOAT_EQ(UiScaleSetting::Value(), 1.5f) << "read back after a restart";
    EXPECT_FLOAT_EQ(UiScaleSetting::SetValue(3.0f), UiScaleSetting::MAX);
}

TEST(UiScale, CtrlPlusAndMinusStepTheInterfaceSizeWithinItsRange) {
    TestWorld world;
    WidgetSystem widgets(*world);
    ASSERT_TRUE(world->LoadSceneFromText(SCREEN));
    PressKeys(world, {"Left Ctrl"}, "=");
    EXPECT_FLOAT_EQ(UiScaleSetting::Value(), 1.125f);
    PressKeys(world, {"Right Ctrl"}, "Keypad +");
    EXPECT_FLOAT_EQ(UiScaleSetting::Value(), 1.25f);
    PressKeys(world, {}, "-");
    EXPECT_FLOAT_EQ(UiScaleSetting::Value(), 1.25f) << "minus alone is a plain key";
    for (int i = 0; i < 10; ++i) PressKeys(world, {"Left Ctrl"}, "-");
    EXPECT_FLOAT_EQ(UiScaleSetting::Value(), UiScaleSetting::MIN) << "stops at the smallest size";
    for (int i = 0; i < 20; ++i) PressKeys(world, {"Left Ctrl"}, "Keypad +");
    EXPECT_FLOAT_EQ(UiScaleSetting::Value(), UiScaleSetting::MAX) << "stops at the largest size";
    // A hand-written value between steps goes to the next step.
    Settings::SetString(UiScaleSetting::KEY, "1.3");
    PressKeys(world, {"Left Ctrl"}, "-");
    EXPECT_FLOAT_EQ(UiScaleSetting::Value(), 1.25f);
}

TEST(UiScale, ALargerInterfaceGrowsEachPanelOnlyAsFarAsTheWindowHoldsIt) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(SCREEN));
    world->SetScreenSize({1280, 720});
    UiScaleSetting::SetValue(2.0f);
    // The 1120 x 640 panel in the middle fills the window's height at 720 / 640 = 1.125 ...
    UiRect panel = world->Find("panel")->GetComponent<Widget>()->ScreenRect();
    EXPECT_FLOAT_EQ(panel.Height, 720.0f);
    EXPECT_FLOAT_EQ(panel.Width, 1120.0f * 1.125f);
    EXPECT_FLOAT_EQ(panel.X, (1280.0f - panel.Width) / 2.0f);
    // ... and what is on it grows with it, text included.
    UiRect label = world->Find("label")->GetComponent<Widget>()->ScreenRect();
    EXPECT_FLOAT_EQ(label.X, panel.X + 10.0f * 1.125f);
    UiDrawList list;
    world->Find("label")->GetComponent<Text>()->Paint(list);
    ASSERT_FALSE(list.Commands.empty());
    EXPECT_FLOAT_EQ(list.Commands.back().FontSize, 20.0f * 1.125f);
    // The small corner button has room to take the whole factor.
    UiRect corner = world->Find("corner")->GetComponent<Widget>()->ScreenRect();
    EXPECT_FLOAT_EQ(corner.Width, 128.0f);
    EXPECT_FLOAT_EQ(corner.X + corner.Width, 1280.0f - 20.0f);
    // At the normal size nothing changes.
    UiScaleSetting::SetValue(1.0f);
    EXPECT_FLOAT_EQ(world->Find("panel")->GetComponent<Widget>()->ScreenRect().Width, 1120.0f);
}
