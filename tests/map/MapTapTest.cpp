#include "map/MapEventRecorder.h"
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "map/CameraMove1.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapInput.h"
#include "platform/Camera.h"
#include "platform/NavAgent.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

using namespace map_scenes;

namespace {
// The map seen from the south at a slant, through a camera rig that follows a target. The human
// player's hero "hero" stands at (30,0,8); its castles are "westholm", a large castle at (30,0,40)
// whose gate stand lies 15 units south of it (its walls rise 13 units, as the game's castles), and
// "eastwatch" at (50,0,15); a gold mine "mine" lies at (30,0,24).
std::string TapGame() {
    const std::string westholm = R"(<Object name="westholm" id="westholm" position="30 0 40">
      <MapCastle GarrisonPoint="#westholm-gate" SpritePath="Prefabs/UI/castles/westholm"/>
      <BoxCollider Center="0 6.5 0" Size="24.6 13 24.6"/>
      <Object name="westholm-gate" id="westholm-gate" position="0 0 -15"/>
      <Object name="Flag" active="false" position="0 3 0"><MeshRenderer Shape="Box"/></Object></Object>)";
    return Scene(MAIN_CONTROLLER + std::string(SLANTED_FIELD) + SCREEN +
                 R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero"
                        TargetMapHero="#hero" MapCastles="#westholm;#eastwatch" TargetMapCastle="#westholm"/></Object>)" +
                 Hero("hero", "30 0 8") + westholm + Castle("eastwatch", "50 0 15") + Mine("mine", "30 0 24"));
}

class MapTaps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world->LoadSceneFromText(TapGame()));
        MainController::CurrentMainController->SetPresenter(&recorder);
        world.Advance(0.5);
        recorder.Clear();
    }
    PlayerController* Human() { return world->Find("human")->GetComponent<PlayerController>(); }
    DrawPath* Hero() { return world->Find("hero", true)->GetComponent<DrawPath>(); }
    MapCastle* CastleNamed(const std::string& name) { return world->Find(name)->GetComponent<MapCastle>(); }
    CameraMove1* Rig() { return world->Find("rig")->GetComponent<CameraMove1>(); }
    // The player has moved the camera away from the hero (a key or the joystick drops the target).
    void CameraMovedAway(const glm::vec3& to) {
        Rig()->SetTarget(nullptr);
        Rig()->GetTransform().SetPosition(to);
    }
    // The hero's path to the ground point, drawn.
    void PlanPathTo(const glm::vec3& point) {
        Hero()->GoToGround(point);
        ASSERT_TRUE(world.RunUntil([&] { return Hero()->PathEnd().has_value(); }, 2.0));
    }

    MapEventRecorder recorder;  // outlives the world it is attached to
    MapTestWorld world{MarkerTemplates()};
};
}  // namespace

// Choosing a destination, on the ground or at a castle, never moves the camera: the second tap
// lands where the first one did.
TEST_F(MapTaps, ChoosingADestinationLeavesTheCameraWhereThePlayerPutIt) {
    const glm::vec3 away{34, 20, -4};
    CameraMovedAway(away);
    const glm::vec3 taps[] = {{20, 0, 14}, {50, 1, 15}, {30, 0, 22}};
    for (const glm::vec3& tap : taps) {
        SCOPED_TRACE(tap.x + tap.z);
        world.ClickAt(tap);
        world.Advance(0.5);
        EXPECT_EQ(Rig()->Target(), nullptr);
        EXPECT_EQ(Rig()->GetTransform().Position(), away);
    }
    EXPECT_EQ(Human()->TargetMapCastle.Get(), CastleNamed("eastwatch")) << "the tapped castle is still selected";
}

// The second tap on the finish marker walks the path, wherever the camera has gone and whatever
// stands in front of the marker on the screen.
TEST_F(MapTaps, ATapOnTheFinishMarkerWalksThePathWhereverTheCameraWent) {
    struct Case {
        const char* Name;
        glm::vec3 End;     // the planned path's end
        glm::vec3 Camera;  // where the camera is at the second tap
    };
    const Case cases[] = {
        {"the camera moved after the first tap", {18, 0, 16}, {22, 20, 0}},
        {"the marker behind the mine on the screen", {30, 0, 26.4f}, {30, 20, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        PlanPathTo(c.End);
        ASSERT_LT(glm::distance(*Hero()->PathEnd(), c.End), 1.0f);
        CameraMovedAway(c.Camera);
        world.Frames(1);
        world.ClickAt(*Hero()->PathEnd());
        world.Frames(2);
        EXPECT_TRUE(Hero()->IsRunnig());
        EXPECT_LT(glm::distance(Hero()->Agent->Destination(), c.End), 1.0f) << "the same path, not a new one";
    }
}

// While the hero stands in Westholm, taps on the castle's walls close by its stand before the gate
// plan a way out; a tap on the castle further in opens the castle screen.
TEST_F(MapTaps, TapsCloseByAHeroStandingInACastlePlanAWayOut) {
    MapCastle* westholm = CastleNamed("westholm");
    Hero()->GetTransform().SetPosition({30, 0, 25});
    Hero()->HeroToGarrison(westholm);
    ASSERT_EQ(Hero()->StationedCastle(), westholm);
    CameraMovedAway({30, 20, 5});
    world.Frames(1);

    const glm::vec3 nearby{31, 0, 28.5f};  // the walls stand in front of this ground point
    world.ClickAt(nearby);
    world.Frames(2);
    EXPECT_EQ(recorder.Starting("OpenCastle"), std::vector<std::string>{});
    EXPECT_LT(glm::distance(Hero()->Agent->Destination(), nearby), 1.0f) << "a way out is planned";

    world.ClickAt({30, 13, 40});
    world.Frames(1);
    EXPECT_EQ(recorder.Starting("OpenCastle"), std::vector<std::string>{"OpenCastle westholm"});
}

// The castle picture opens the castle the selected hero stands in, whichever castle was selected.
TEST_F(MapTaps, TheCastlePictureOpensTheCastleTheSelectedHeroStandsIn) {
    MapCastle* eastwatch = CastleNamed("eastwatch");
    Human()->SetTargetMapCastle(CastleNamed("westholm"));
    Hero()->GetTransform().SetPosition({50, 0, 12});
    Hero()->HeroToGarrison(eastwatch);
    MainController::CurrentMainController->OpenCastle();
    EXPECT_EQ(recorder.Starting("OpenCastle"), std::vector<std::string>{"OpenCastle eastwatch"});
    EXPECT_EQ(Human()->TargetMapCastle.Get(), eastwatch);

    // Once the hero has left, the picture opens the selected castle again.
    recorder.Clear();
    Human()->SetTargetMapCastle(CastleNamed("westholm"));
    Hero()->Run();
    MainController::CurrentMainController->OpenCastle();
    EXPECT_EQ(recorder.Starting("OpenCastle"), std::vector<std::string>{"OpenCastle westholm"});
}

// The hero panel names the selected hero: its map name, else its hero unit's; "Heroes" with none.
TEST_F(MapTaps, TheHeroPanelNamesTheSelectedHero) {
    DrawPath* hero = Hero();
    hero->CurrentUniteSquad()->Hero->Name = "Knight";
    Human()->SetTargetMapHero(hero);
    EXPECT_EQ(recorder.Starting("HeroNameShown"), std::vector<std::string>{"HeroNameShown Knight"});
    hero->Name = "Sir Roland";
    Human()->SetTargetMapHero(hero);
    Human()->SetTargetMapHero(nullptr);
    EXPECT_EQ(recorder.Starting("HeroNameShown"),
              (std::vector<std::string>{"HeroNameShown Knight", "HeroNameShown Sir Roland", "HeroNameShown "}));
}
