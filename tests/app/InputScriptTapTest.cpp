#include "InputScript.h"

#include "map/MapScenes.h"
#include "map/MapTestWorld.h"
#include "support/TestWorld.h"

#include "map/CameraMove1.h"
#include "map/DrawPath.h"
#include "platform/NavAgent.h"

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

namespace {
// A hero "hero" of the human player at (30,0,8) and its castle "keep" at (30,0,40), seen from the
// south through a camera rig that follows the selected hero; W/A/S/D move it away.
std::string ScriptedMap() {
    return map_scenes::Scene(std::string(map_scenes::MAIN_CONTROLLER) + map_scenes::SLANTED_FIELD + map_scenes::SCREEN +
                             R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero"
                                    TargetMapHero="#hero" MapCastles="#keep"/></Object>)" +
                             map_scenes::Hero("hero", "30 0 8") + map_scenes::Castle("keep", "30 0 40"));
}

// Plays the script frame by frame, as the window does.
void Play(World& world, const InputScript& script) {
    for (int frame = 1; frame <= script.LastFrame(); ++frame) {
        world.Input().BeginFrame();
        script.Apply(frame, world);
        world.Frame(1.0 / 60.0);
    }
}
}  // namespace

// Two taps walk the hero: on the same pixel of a castle (the first tap must leave the camera
// where it is, or the second lands elsewhere), or on the end marker after the player moved the
// camera away with the keys.
TEST(InputScriptTaps, TheSecondTapWalksThePathWhereverTheFirstOneLeftTheCamera) {
    struct Case {
        const char* Name;
        std::string Script;  // "{castle}" stands for the castle's pixel at the start
        glm::vec3 End;       // where the path ends
    };
    const Case cases[] = {
        {"the same pixel of the castle twice", "1 tap {castle}\n40 tap {castle}\n", {30, 0, 37}},
        {"the end marker after the camera moved",
         "1 tapworld 22 0 20\n10 key D 30\n50 tapworld 22 0 20\n",
         {22, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MapTestWorld world{map_scenes::MarkerTemplates()};
        ASSERT_TRUE(world->LoadSceneFromText(ScriptedMap()));
        world.Advance(1.0);
        std::string text = c.Script;
        const glm::vec2 castle = world.ScreenPointOf({30, 1, 40});
        const std::string pixel =
            std::to_string(static_cast<int>(castle.x)) + " " + std::to_string(static_cast<int>(castle.y));
        for (auto at = text.find("{castle}"); at != std::string::npos; at = text.find("{castle}"))
            text.replace(at, 8, pixel);
        auto script = InputScript::Parse(text, "walk");
        ASSERT_TRUE(script) << script.Error();
        DrawPath* hero = world->Find("hero", true)->GetComponent<DrawPath>();
        CameraMove1* rig = world->Find("rig")->GetComponent<CameraMove1>();
        Play(*world, *script);
        world.Frames(2);
        EXPECT_TRUE(hero->IsRunnig());
        EXPECT_LT(glm::distance(hero->Agent->Destination(), c.End), 1.0f);
        EXPECT_EQ(rig->Target(), &hero->Object()) << "the camera follows the walking hero";
    }
}
