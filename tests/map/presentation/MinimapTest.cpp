#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "map/CameraMove1.h"
#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/FogOfWarObject.h"
#include "map/presentation/Minimap.h"
#include "platform/Settings.h"
#include "platform/Terrain.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

using namespace map_scenes;

namespace {

constexpr const char* ROAD_COLOR = "0.9 0.8 0.4 1";

// A 60 x 60 field, x east and z north, with a river along z = 50 and a road along z = 10, under a
// fog of war. The human player (blue) holds the castle "west" at (15, 30), lit, and the hero
// "knight" beside it; the computer player (red) the castle "east" at (50, 30) and the hero "orc" at
// (50, 20), both in the fog; an ownerless mine stands at (30, 5) in the fog too. The camera rig
// looks straight down from 40 units; the minimap fills a 240 x 240 square of the screen.
std::string MinimapScene() {
    std::string terrain = std::string(R"(
      <Object name="nav"><NavMeshSettings CellSize="0.5" CellHeight="0.1"/></Object>
      <Object name="ground" tag="Map"><Terrain Size="60 60" CellSize="1">
        <Rivers><River Points="-5 50; 65 50" Width="4" Depth="2.5"/></Rivers>
        <Roads><Road Points="-5 10; 65 10" Width="2" Color=")") +
                          ROAD_COLOR + R"("/></Roads>
      </Terrain></Object>
      <Object name="rig" position="30 40 30"><CameraMove1 startPoint="30 0 30" maxHeight="40" minHeight="40"/>
        <Object name="camera" tag="MainCamera" rotation="90 0 0"><Camera FieldOfView="40"/></Object>
      </Object>
      <Object name="fog" layer="8"><FogOfWar Size="60 60" CellSize="1"/><MeshRenderer Shape="Custom"/></Object>
      <Object name="minimapUi"><Minimap AnchorMin="0 0" AnchorMax="0 0" OffsetMin="0 0" OffsetMax="240 240" Color="0 0 0 1"/>
        <Object name="north"><Text Value="N"/></Object>
      </Object>
      <Object name="west" id="west" position="15 0 30"><MapCastle GarrisonPoint="#west-gate"/>
        <Object name="west-gate" id="west-gate" position="0 0 -3"/>
        <Object name="west-light" position="0 20 0"><FogOfWarObject Radius="12"/></Object></Object>
      <Object name="east" id="east" position="50 0 30"><MapCastle GarrisonPoint="#east-gate"/>
        <Object name="east-gate" id="east-gate" position="0 0 -3"/></Object>
      <Object name="mine" id="mine" position="30 0 5"><MapGoldMine/></Object>)";
    return Scene(
        std::string(MAIN_CONTROLLER) + SCREEN + terrain + Hero("knight", "18 0 30") + Hero("orc", "50 0 20") +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" Color="0 0 1 1" MapCastles="#west" MapHeroes="#knight"/></Object>
                    <Object name="enemy" id="enemy"><PlayerController Color="1 0 0 1" MapCastles="#east" MapHeroes="#orc"/></Object>)");
}

class MinimapField : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world->LoadSceneFromText(MinimapScene()));
        world.Advance(0.3);
        minimap = world->Find("minimapUi")->GetComponent<Minimap>();
        ASSERT_NE(minimap, nullptr);
        minimap->Refresh();
        ASSERT_FALSE(minimap->Picture().Empty());
    }
    const MinimapPicture& Picture() { return minimap->Picture(); }
    // The picture's cell that holds a world x z.
    glm::ivec2 CellOf(float x, float z) {
        glm::vec2 fraction = Picture().FractionOf({x, z});
        return {std::min(static_cast<int>(fraction.x * Picture().Columns()), Picture().Columns() - 1),
                std::min(static_cast<int>(fraction.y * Picture().Rows()), Picture().Rows() - 1)};
    }
    // The marks of a kind, as (x z, colour) pairs.
    std::vector<MinimapPicture::Mark> MarksOf(MinimapPicture::MarkKinds kind) {
        std::vector<MinimapPicture::Mark> found;
        for (const auto& mark : Picture().Marks())
            if (mark.Kind == kind) found.push_back(mark);
        return found;
    }
    // The window pixel of the minimap over a world x z.
    glm::vec2 ScreenPointOf(float x, float z) {
        UiRect rect = minimap->MapRect();
        glm::vec2 fraction = Picture().FractionOf({x, z});
        return {rect.X + fraction.x * rect.Width, rect.Y + fraction.y * rect.Height};
    }
    PlayerController* Human() { return world->Find("human")->GetComponent<PlayerController>(); }

    MapTestWorld world{MarkerTemplates()};
    Minimap* minimap = nullptr;
};

}  // namespace

TEST_F(MinimapField, ShowsWaterRoadsAndGroundNorthUpDarkUnderTheFog) {
    const Terrain* terrain = world->Find("ground")->GetComponent<Terrain>();
    struct Case {
        const char* what;
        glm::vec2 at;
        glm::vec4 ground;
    };
    const glm::vec4 road{0.9f, 0.8f, 0.4f, 1.0f};
    const Case cases[] = {
        {"the river in the north", {30, 50}, MinimapPicture::WATER_COLOR},
        {"the road in the south, narrower than a cell", {7, 10}, road},
        {"the road further east", {44, 10}, road},
        {"plain ground", {30, 30}, glm::vec4(glm::vec3(terrain->ColorAt(30, 30)), 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glm::ivec2 cell = CellOf(c.at.x, c.at.y);
        glm::vec4 ground = Picture().GroundColor(cell.x, cell.y);
        EXPECT_NEAR(ground.r, c.ground.r, 0.05f);
        EXPECT_NEAR(ground.g, c.ground.g, 0.05f);
        EXPECT_NEAR(ground.b, c.ground.b, 0.05f);
    }
    // North is up: the river (z = 50) lies in the upper rows, the road (z = 10) in the lower ones.
    EXPECT_LT(CellOf(30, 50).y, Picture().Rows() / 2);
    EXPECT_GT(CellOf(30, 10).y, Picture().Rows() / 2);

    // Around the lit castle the land shows as it is; far from it the fog darkens it.
    glm::ivec2 seen = CellOf(15, 30);
    EXPECT_EQ(Picture().CellColor(seen.x, seen.y), Picture().GroundColor(seen.x, seen.y));
    glm::ivec2 fogged = CellOf(55, 55);
    glm::vec4 dark = Picture().CellColor(fogged.x, fogged.y);
    glm::vec4 ground = Picture().GroundColor(fogged.x, fogged.y);
    EXPECT_LT(dark.r + dark.g + dark.b, 0.5f * (ground.r + ground.g + ground.b));
}

TEST_F(MinimapField, MarksOwnSitesAlwaysAndOthersOnlyWhereTheFogHasCleared) {
    auto castles = MarksOf(MinimapPicture::MarkKinds::Castle);
    ASSERT_EQ(castles.size(), 1u) << "the enemy castle lies in the fog";
    EXPECT_EQ(castles[0].At, glm::vec2(15, 30));
    EXPECT_EQ(castles[0].Color, glm::vec4(0, 0, 1, 1));
    EXPECT_TRUE(MarksOf(MinimapPicture::MarkKinds::Mine).empty());
    EXPECT_EQ(MarksOf(MinimapPicture::MarkKinds::Hero).size(), 1u) << "the knight; the orc is in the fog";

    // Selecting the knight marks it as the selected hero, drawn last.
    Human()->SetTargetMapHero(world->Find("knight")->GetComponent<DrawPath>());
    minimap->Refresh();
    ASSERT_FALSE(Picture().Marks().empty());
    EXPECT_EQ(Picture().Marks().back().Kind, MinimapPicture::MarkKinds::SelectedHero);
    EXPECT_EQ(Picture().Marks().back().At, glm::vec2(18, 30));

    // A light over the east clears the fog there: the enemy castle and hero and the mine show, in
    // their owners' colours (the mine, ownerless, in the neutral colour).
    FogOfWarObject* light = world->Find("west-light")->GetComponent<FogOfWarObject>();
    light->Radius = 60.0f;
    FogOfWar::Instance.Get()->SetLight();
    minimap->Refresh();
    castles = MarksOf(MinimapPicture::MarkKinds::Castle);
    ASSERT_EQ(castles.size(), 2u);
    EXPECT_EQ(castles[1].Color, glm::vec4(1, 0, 0, 1));
    auto mines = MarksOf(MinimapPicture::MarkKinds::Mine);
    ASSERT_EQ(mines.size(), 1u);
    EXPECT_EQ(mines[0].Color, MinimapPicture::NEUTRAL_COLOR);
    auto heroes = MarksOf(MinimapPicture::MarkKinds::Hero);
    ASSERT_EQ(heroes.size(), 1u);
    EXPECT_EQ(heroes[0].At, glm::vec2(50, 20));
    EXPECT_EQ(heroes[0].Color, glm::vec4(1, 0, 0, 1));
}

TEST_F(MinimapField, ATapMovesTheCameraThereAndTheViewFrameFollows) {
    CameraMove1* rig = world->Find("rig")->GetComponent<CameraMove1>();
    rig->SetTarget(world->Find("knight"));
    const auto& before = Picture().CameraView();
    ASSERT_TRUE(before.has_value());
    EXPECT_LE(before->Min.x, 30.0f);
    EXPECT_GE(before->Max.x, 30.0f);

    ASSERT_TRUE(minimap->OnPointerDown(ScreenPointOf(48, 12)));
    EXPECT_EQ(rig->Target(), nullptr) << "the camera no longer follows the hero";
    world.Frames(2);
    minimap->Refresh();
    const auto& view = Picture().CameraView();
    ASSERT_TRUE(view.has_value());
    // The camera looks straight down here, so the rig stands over the tapped point.
    EXPECT_NEAR(rig->GetTransform().Position().x, 48.0f, 1.0f);
    EXPECT_NEAR(rig->GetTransform().Position().z, 12.0f, 1.0f);
    // The frame (clamped to the map) holds the tapped point and no longer the knight's.
    EXPECT_LE(view->Min.x, 48.0f);
    EXPECT_GE(view->Max.x, 48.0f);
    EXPECT_LE(view->Min.y, 12.0f);
    EXPECT_GE(view->Max.y, 12.0f);
    EXPECT_GT(view->Min.x, 18.0f);

    minimap->OnDrag(ScreenPointOf(10, 50));
    world.Frames(2);
    minimap->Refresh();
    EXPECT_LE(Picture().CameraView()->Min.x, 10.0f);
    EXPECT_GE(Picture().CameraView()->Max.y, 50.0f);
}

TEST_F(MinimapField, TheToggleHidesItForGoodAndShowsItAgain) {
    UiDrawList shown;
    minimap->Paint(shown);
    EXPECT_GT(shown.Commands.size(), 10u) << "the cells and the marks";
    glm::vec2 middle = ScreenPointOf(30, 30);
    EXPECT_TRUE(minimap->HitTest(middle));

    minimap->Toggle();
    UiDrawList hidden;
    minimap->Paint(hidden);
    EXPECT_TRUE(hidden.Commands.empty());
    EXPECT_FALSE(minimap->HitTest(middle)) << "taps reach the map under it";
    EXPECT_FALSE(minimap->OnPointerDown(middle));
    EXPECT_FALSE(world->Find("north", true)->ActiveSelf()) << "the compass goes with it";
    EXPECT_EQ(Settings::GetInt(Minimap::SHOWN_SETTING, 1), 0);

    // A new map screen starts as the player left it.
    ASSERT_TRUE(world->LoadSceneFromText(MinimapScene()));
    world.Advance(0.3);
    Minimap* again = world->Find("minimapUi")->GetComponent<Minimap>();
    EXPECT_FALSE(again->Shown());
    again->Toggle();
    EXPECT_TRUE(again->Shown());
    EXPECT_TRUE(world->Find("north", true)->ActiveSelf());
    EXPECT_EQ(Settings::GetInt(Minimap::SHOWN_SETTING, 0), 1);
}

TEST(Minimap, ASceneWithoutGroundOrFogShowsNothing) {
    MapTestWorld world{MarkerTemplates()};
    ASSERT_TRUE(world->LoadSceneFromText(
        Scene(R"(<Object name="minimapUi"><Minimap OffsetMin="0 0" OffsetMax="240 240" Color="0 0 0 1"/></Object>)")));
    world.Advance(0.1);
    Minimap* minimap = world->Find("minimapUi")->GetComponent<Minimap>();
    minimap->Refresh();
    EXPECT_TRUE(minimap->Picture().Empty());
    minimap->MoveCameraTo({10, 10});  // nothing to move, nothing breaks
    UiDrawList list;
    minimap->Paint(list);
    EXPECT_LE(list.Commands.size(), 1u) << "the background at most";
}
