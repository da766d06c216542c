/*
 * Checks that path markers are drawn over the fog of war. The first test runs the pass selection
 * alone through a table of cases. The second loads a map with fog and the game's own markers,
 * plans a path across it, and looks up the pass of each collected render item that belongs to a
 * marker or to the fog. Render items are told apart by their mesh pointers.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/PointIndicator.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderCollector.h"
#include "platform/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

using namespace map_scenes;

namespace {
// A file that cannot be opened gives an empty string and no error at this point.
std::string ShippedTemplate(const std::string& path) {
    std::ifstream file(std::string(BANNERET_CONTENT_DIR) + "/" + path + ".xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The markers the standard test hero uses, made of the game's own path markers.
std::map<std::string, std::string> ShippedMarkers() {
    // The keys are the paths the test hero asks for, so only the templates behind them change.
    // FinishAttack serves two of them, the squad and the foreign castle.
    return {{"map/Point", ShippedTemplate("Prefabs/Path/Point")},
            {"map/Line", ShippedTemplate("Prefabs/Path/Line")},
            {"map/Finish", ShippedTemplate("Prefabs/Path/FinishDefault")},
            {"map/MapUniteFinish", ShippedTemplate("Prefabs/Path/FinishAttack")},
            {"map/MyCastleFinish", ShippedTemplate("Prefabs/Path/FinishCastle")},
            {"map/ForeignCastleFinish", ShippedTemplate("Prefabs/Path/FinishAttack")},
            {"map/GoldMineFinish", ShippedTemplate("Prefabs/Path/FinishMine")}};
}

// One vertex below full alpha is enough to make the whole mesh blended; a mesh without vertices
// counts as solid.
bool MeshHasAlpha(const MeshData& mesh) {
    return std::any_of(mesh.Vertices.begin(), mesh.Vertices.end(),
                       [](const MeshVertex& vertex) { return vertex.Color.a < 1.0f; });
}
}  // namespace

TEST(RenderPasses, SolidThenBlendedThenTheVeilThenTheOverlay) {
    struct Case {
        float Alpha;
        bool MeshAlpha;
        DrawOrders Order;
        RenderPasses Pass;
    };
    // The draw order decides first: Veil and Overlay keep their pass whatever the alpha. Only
    // under Normal does transparency count, and either source is enough, so a tint of 0.5 on a
    // solid mesh and a tint of 1 on a mesh with alpha are both Translucent.
    const Case cases[] = {
        {1.0f, false, DrawOrders::Normal, RenderPasses::Opaque},
        {0.5f, false, DrawOrders::Normal, RenderPasses::Translucent},
        {1.0f, true, DrawOrders::Normal, RenderPasses::Translucent},
        {1.0f, false, DrawOrders::Veil, RenderPasses::Veil},  // dense fog is no solid item
        {0.5f, true, DrawOrders::Veil, RenderPasses::Veil},
        {1.0f, false, DrawOrders::Overlay, RenderPasses::Overlay},
        {0.5f, true, DrawOrders::Overlay, RenderPasses::Overlay},
    };
    for (const Case& c : cases) {
        RenderItem item;
        item.Tint.a = c.Alpha;
        item.DrawOrder = c.Order;
        EXPECT_EQ(PassOf(item, c.MeshAlpha), c.Pass)
            << c.Alpha << " " << c.MeshAlpha << " " << static_cast<int>(c.Order);
    }
    // The order of the enum values is itself under test, so a new pass has to be placed without
    // disturbing it.
    EXPECT_LT(RenderPasses::Translucent, RenderPasses::Veil) << "the fog covers blended things under it";
    EXPECT_LT(RenderPasses::Veil, RenderPasses::Overlay) << "path markers are drawn after the fog";
}

// A path planned into unexplored land: every part of every marker is drawn in the overlay pass,
// after the fog that covers the land.
TEST(PathAboveFog, APathPlannedIntoTheFogIsDrawnAfterIt) {
    MapTestWorld world{ShippedMarkers()};
    std::string body =
        std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero" TargetMapHero="#hero"/></Object>
                          <Object name="enemy"><PlayerController/></Object>
                          <Object name="fog" layer="8"><FogOfWar Size="60 60" CellSize="2" HeightAboveGround="3.5"/><MeshRenderer Shape="Custom"/></Object>)" +
        Hero("hero", "10 0 10");
    ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
    world.Advance(0.2);
    DrawPath* hero = world->Find("hero")->GetComponent<DrawPath>();
    // From 10, 10 to 50, 50 the way is about 57 units long, enough for the path to need several
    // markers.
    hero->SetDestination({50, 0, 50}, false);
    world.Frames(3);

    // The sets hold the meshes the renderers use at this moment, so they are filled after the path
    // is planned and with no frame run before the items are collected.
    std::set<const MeshData*> markerMeshes, fogMeshes;
    for (PointIndicator* marker : world->FindAll<PointIndicator>())
        for (MeshRenderer* part : marker->Object().GetComponentsInChildren<MeshRenderer>(false))
            markerMeshes.insert(part->Mesh().get());
    for (MeshRenderer* part : FogOfWar::Instance->Object().GetComponentsInChildren<MeshRenderer>(false))
        fogMeshes.insert(part->Mesh().get());
    // More than three markers must exist, or the loop below would say little about a whole path.
    ASSERT_GT(world->FindAll<PointIndicator>().size(), 3u) << "the path is drawn";
    ASSERT_FALSE(fogMeshes.empty());

    int markerItems = 0, fogItems = 0;
    // Items in neither set, such as the ground, are passed over. The mesh's alpha is worked out
    // from its vertices and handed to PassOf, so markers and fog are judged with their real
    // transparency.
    for (const RenderItem& item : RenderCollector::Collect(*world).Items) {
        if (markerMeshes.count(item.Mesh.get())) {
            ++markerItems;
            EXPECT_EQ(PassOf(item, MeshHasAlpha(*item.Mesh)), RenderPasses::Overlay);
        } else if (fogMeshes.count(item.Mesh.get())) {
            ++fogItems;
            EXPECT_EQ(PassOf(item, MeshHasAlpha(*item.Mesh)), RenderPasses::Veil) << "the fog is a veil, dense or thin";
        }
    }
    // Without these counts the test would pass if no marker or fog item had been collected at all.
    EXPECT_GT(markerItems, 0);
    EXPECT_GT(fogItems, 0);
}
