#include "InputScript.h"

#include "support/TestWorld.h"

#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
const char* GROUND_AND_CAMERA = R"(<Scene name="taps">
    <Object name="nav"><NavMeshSettings CellSize="1" CellHeight="0.2"/></Object>
    <Object name="camera" tag="MainCamera" position="30 40 -10" rotation="50 0 0"><Camera/></Object>
    <Object name="ground" tag="Map"><Terrain Size="60 60" CellSize="2"/></Object>
  </Scene>)";
}  // namespace

// Taps at huge coordinates or at numbers that are not finite are refused with a message, or land
// where the camera puts them; the ray cast from them ends, on the ground or nowhere.
TEST(DamagedTaps, HugeOrNotFiniteTapsAreRefusedOrEndOnTheGround) {
    struct Case {
        std::string Line;
        std::string Message;      // part of the parse error or of the warning; empty when the tap lands
        bool HitsGround = false;  // sure to: the tap is on the ground the camera shows
    };
    const Case cases[] = {
        {"1 tapworld nan 0 0", "the tapworld event is missing its values"},
        {"1 tapworld 1e39 0 0", "the tapworld event is missing its values"},
        {"1 tap inf 10", "the tap event is missing its values"},
        {"1 tapworld 3e38 3e38 3e38", "the camera shows the world tap nowhere on screen"},
        {"1 tapworld 1e30 0 1e30", ""},
        {"1 tapworld -1e9 0 1e9", ""},
        {"1 tap 1e38 -1e38", ""},
        {"1 tap 640 360", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        TestWorld world;
        ASSERT_TRUE(world->LoadSceneFromText(GROUND_AND_CAMERA));
        LogRecorder log;
        auto script = InputScript::Parse(c.Line, "s");
        if (!script) {
            EXPECT_NE(script.Error().find(c.Message), std::string::npos) << script.Error();
            EXPECT_FALSE(c.Message.empty());
            continue;
        }
        world->Input().BeginFrame();
        script->Apply(1, *world);
        if (!c.Message.empty()) {
            EXPECT_TRUE(log.Contains(c.Message));
            EXPECT_TRUE(world->Input().Touches.empty());
            continue;
        }
        ASSERT_EQ(world->Input().Touches.size(), 1u);
        const Ray ray = world->MainCamera()->ScreenPointToRay(world->Input().Touches[0].Position);
        auto hit = world->GetPhysics().Raycast(ray);
        EXPECT_TRUE(hit || !c.HitsGround);
        if (hit) {
            EXPECT_EQ(hit->Object->Name, "ground");
            EXPECT_GE(hit->Point.x, 0.0f);
            EXPECT_LE(hit->Point.x, 60.0f);
            EXPECT_NEAR(hit->Point.y, 0.0f, 1e-3f);
        }
        world->Frame(1.0 / 60.0);  // the frame that takes the tap ends too
    }
}
