/*
 * Tests the map camera by setting its input, running long frames and comparing positions. Keys,
 * joystick and wheel are plain values that stay in force until a test changes them, so a single
 * setting can act over many frames. Keys move the camera along the rig's axes, a joystick that is
 * pushed takes their place, and either one drops the target the camera was following. The wheel
 * changes a goal height, and the real height approaches it over several frames.
 */
#include "support/TestWorld.h"

#include "map/CameraMove1.h"
#include "map/JoystickAndroidIosInput.h"
#include "platform/Transform.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {
constexpr double FRAME = 0.1;  // seconds; long frames make the moves easy to read

// The rig turned a quarter to the right: its forward is world +x, its right world -z.
const char* MAP = R"(<Scene name="map">
  <Object name="rig" rotation="0 90 0"><CameraMove1 startPoint="4 0 -6" Speed="10"/></Object>
  <Object name="hero" position="30 0 40"/>
</Scene>)";

class MapCamera : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(World->LoadSceneFromText(MAP));
        World.Frames(1, FRAME);  // starts at rest
    }
    // The joystick values are reached through static functions and not through the world, so they
    // would carry over into the next test.
    void TearDown() override { JoystickAndroidIosInput::RemoveJoystick("Joystick1"); }

    CameraMove1& Camera() { return *World->Find("rig")->GetComponent<CameraMove1>(); }
    glm::vec3 Position() { return World->Find("rig")->GetTransform().Position(); }
    SceneObject* Hero() { return World->Find("hero"); }
    // Replaces the whole set; the keys stay held over later frames until the next call, and an
    // empty set releases them.
    void Hold(std::set<std::string> keys) { World->Input().KeysHeld = std::move(keys); }

    TestWorld World;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& label = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << label;
}
}  // namespace

TEST_F(MapCamera, StartsAtTheStartPointHalfwayBetweenItsHeights) {
    // x and z come from the start point; y is the height, 10, halfway between the limits 5 and 15
    // that the wheel reaches in a later test.
    ExpectNear(Position(), {4.0f, 10.0f, -6.0f});
    EXPECT_FLOAT_EQ(Camera().height, 10.0f);
    EXPECT_FLOAT_EQ(Camera().tmpHeight, 10.0f);
    EXPECT_FLOAT_EQ(Camera().camRotation, 120.0f);
}

TEST_F(MapCamera, KeysMoveItAlongTheRigsOwnAxesAndTheLeftAndBackKeysWin) {
    struct Case {
        std::set<std::string> Keys;
        float H, V;
    };
    // Opposite keys do not cancel out: A with D gives -1. W with D moves by (1, 0, -1), a full
    // unit on both axes, so a diagonal move is longer than a straight one.
    const std::vector<Case> cases = {{{"A"}, -1, 0},     {{"D"}, 1, 0},  {{"A", "D"}, -1, 0},
                                     {{"W"}, 0, 1},      {{"S"}, 0, -1}, {{"W", "S"}, 0, -1},
                                     {{"W", "D"}, 1, 1}, {{}, 0, 0},     {{"Q"}, 0, 0}};
    for (const Case& move : cases) {
        std::string label;
        for (const auto& key : move.Keys) label += key + " ";
        Hold(move.Keys);
        glm::vec3 before = Position();
        World.Frames(1, FRAME);
        EXPECT_FLOAT_EQ(Camera().h, move.H) << label;
        EXPECT_FLOAT_EQ(Camera().v, move.V) << label;
        // Speed 10 for 0.1 s: one world unit per held direction; forward is +x, right is -z.
        ExpectNear(Position() - before, {move.V, 0.0f, -move.H}, label);
    }
}

TEST_F(MapCamera, FollowsItsTargetAtThreeTimesItsSpeedAndAnyKeyDropsIt) {
    Camera().SetTarget(Hero());
    // The camera stops above the hero and 25 units towards world -z, whichever way the rig is
    // turned: (30, 0, 40) gives the goal (30, 10, 15).
    glm::vec3 goal = Hero()->GetTransform().Position() + glm::vec3(0.0f, 10.0f, -25.0f);
    glm::vec3 before = Position();
    World.Frames(1, FRAME);
    EXPECT_NEAR(glm::length(Position() - before), 3.0f, 1e-3f);  // 10 x 3 x 0.1
    // The distance shrinks by the full step, so the move goes straight at the goal.
    EXPECT_NEAR(glm::length(goal - Position()), glm::length(goal - before) - 3.0f, 1e-3f);
    // The way from (4, 10, -6) is about 33.4 units, or 12 frames of 3 units; the frames left over
    // show that the camera stays at the goal.
    World.Frames(40, FRAME);
    ExpectNear(Position(), goal, "arrived");
    // One unit is less than a step of 3, so a single frame has to land on the new goal without
    // passing it.
    Hero()->GetTransform().SetPosition({31.0f, 0.0f, 40.0f});
    World.Frames(1, FRAME);
    ExpectNear(Position(), goal + glm::vec3(1.0f, 0.0f, 0.0f), "keeps up");

    Hold({"S"});
    World.Frames(1, FRAME);
    EXPECT_EQ(Camera().Target(), nullptr);
    Hold({});
    glm::vec3 stopped = Position();
    World.Frames(3, FRAME);
    ExpectNear(Position(), stopped, "free camera stands");
}

TEST_F(MapCamera, TheJoystickOverridesTheKeysAndDropsTheTarget) {
    Camera().SetTarget(Hero());
    Hold({"W"});
    // The expected move follows from the stick alone: -0.25 forward is -0.25 in x, and 0.5 to the
    // right is -0.5 in z. The held W would have given +1 in x.
    JoystickAndroidIosInput::SetJoystickVectorValue("Joystick1", {0.5f, -0.25f});
    glm::vec3 before = Position();
    World.Frames(1, FRAME);
    EXPECT_FLOAT_EQ(Camera().h, 0.5f);
    EXPECT_FLOAT_EQ(Camera().v, -0.25f);
    EXPECT_EQ(Camera().Target(), nullptr);
    ExpectNear(Position() - before, {-0.25f, 0.0f, -0.5f});

    // A centred stick counts as no input, so the W that is still held takes effect.
    JoystickAndroidIosInput::SetJoystickVectorValue("Joystick1", {0.0f, 0.0f});
    World.Frames(1, FRAME);
    EXPECT_FLOAT_EQ(Camera().v, 1.0f);  // the keys again

    Hold({});
    Camera().SetTarget(Hero());
    JoystickAndroidIosInput::SetJoystickVectorValue("Joystick2", {1.0f, 0.0f});  // another stick
    World.Frames(1, FRAME);
    EXPECT_EQ(Camera().Target(), Hero());
    // The fixture removes only "Joystick1" afterwards, so this one has to be removed here.
    JoystickAndroidIosInput::RemoveJoystick("Joystick2");
}

TEST_F(MapCamera, TheWheelMovesTheHeightByAFractionOfItPerStepWithinItsLimits) {
    // The value stays set, so the 60 frames further down go on zooming until the goal height stops
    // at its limit.
    World->Input().Wheel = 1.0f;
    World.Frames(1, FRAME);
    EXPECT_FLOAT_EQ(Camera().tmpHeight, 10.0f * (1.0f + CameraMove1::ZOOM_STEP));
    EXPECT_NEAR(Camera().height, 10.0f + 0.3f * 10.0f * CameraMove1::ZOOM_STEP, 1e-4f);  // blends 3 x 0.1 of the way
    EXPECT_NEAR(Position().y, Camera().height, 1e-4f);

    World.Frames(60, FRAME);  // keeps turning upward
    EXPECT_FLOAT_EQ(Camera().tmpHeight, 15.0f);
    EXPECT_NEAR(Camera().height, 15.0f, 1e-3f);

    World->Input().Wheel = -3.0f;  // three steps in one turn
    World.Frames(1, FRAME);
    // Three steps in one frame are taken as a single factor, 1 - 3 x ZOOM_STEP, not as three
    // factors applied in turn.
    EXPECT_FLOAT_EQ(Camera().tmpHeight, 15.0f * (1.0f - 3.0f * CameraMove1::ZOOM_STEP));
    World.Frames(60, FRAME);
    EXPECT_FLOAT_EQ(Camera().tmpHeight, 5.0f);
    EXPECT_NEAR(Camera().height, 5.0f, 1e-3f);
    World->Input().Wheel = 0.0f;
}

TEST_F(MapCamera, AtTheTopAScrollUpwardDoesNotRaiseTheGoal) {
    // Both heights are set to the upper limit, so no blending is left over that could move the
    // height during the frame.
    Camera().height = Camera().tmpHeight = 15.0f;
    World->Input().Wheel = 1.0f;
    World.Frames(1, FRAME);
    EXPECT_FLOAT_EQ(Camera().tmpHeight, 15.0f);
    EXPECT_FLOAT_EQ(Camera().height, 15.0f);
}
