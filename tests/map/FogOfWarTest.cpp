/*
 * Builds small scenes as text, loads them into a test world and reads back the alpha of the fog's
 * vertices, where 1 is dense and 0 is clear. Most tests go through FogField::Load, which puts two
 * players and a fog on a flat field and lets the scene run briefly; the test then moves lights,
 * changes owners or loads saved alphas, and compares snapshots. SetLight is the central call: it
 * lowers alphas around the listed lights and leaves the rest as they are, so comparing two ways of
 * clearing needs a dense fog before each. The last test loads a mission scene instead and checks
 * the fog's shape against its models.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/FogOfWarObject.h"
#include "map/MapCastle.h"
#include "map/MapUnite.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/NavAgent.h"
#include "platform/Terrain.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace map_scenes;

namespace {
constexpr float FOG_HEIGHT = 3.5f;  // the fog's HeightAboveGround in these scenes; the field is flat

// A castle at the position with a fog light of the given radius 20 units above it, owned by
// whoever lists it; no models, so the fog over it stays flat.
std::string LitCastle(const std::string& id, const std::string& position, float radius) {
    // The id is used three times: for the castle, for the gate that GarrisonPoint refers to as
    // "#id-gate", and for the name of the light. Two castles in one scene therefore need different
    // ids. The light is a child at height 20, so moving the castle moves its light too.
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position +
           "\">"
           "<MapCastle GarrisonPoint=\"#" +
           id +
           "-gate\"/>"
           "<Object name=\"" +
           id + "-gate\" id=\"" + id +
           "-gate\" position=\"0 0 -3\"/>"
           "<Object name=\"" +
           id + "-light\" position=\"0 20 0\"><FogOfWarObject Radius=\"" + std::to_string(radius) +
           "\"/></Object></Object>";
}

// A hero with a radius-30 light 20 units above it.
std::string LitHero(const std::string& id, const std::string& position) {
    // The light has to become a child of the hero, so its text goes in just before the closing
    // tag. This relies on Hero ending its text with exactly "</Object>", with nothing after it.
    std::string hero = Hero(id, position);
    const std::string light =
        "<Object name=\"" + id + "-light\" position=\"0 20 0\"><FogOfWarObject Radius=\"30\"/></Object>";
    return hero.insert(hero.size() - std::string("</Object>").size(), light);
}

// The attributes come after Size and HeightAboveGround in the same tag. The grid size test passes
// a second Size here and counts on it replacing the 60 by 60 one.
std::string FogObject(const std::string& attributes = "") {
    return "<Object name=\"fog\" layer=\"8\"><FogOfWar Size=\"60 60\" HeightAboveGround=\"" +
           std::to_string(FOG_HEIGHT) + "\" " + attributes + "/><MeshRenderer Shape=\"Custom\"/></Object>";
}

// The human player "human" (castles and heroes as listed) and the computer player "enemy" on the
// flat 60 x 60 field, with a fog of war over it; extra goes into the scene as it stands.
class FogField : public ::testing::Test {
protected:
    // Both attribute strings land inside the PlayerController tags, so they can list castles and
    // heroes by "#id". A test may call this several times; each call loads a new scene, so
    // pointers taken from the scene before it must not be kept. A failed ASSERT in here ends this
    // method but not the test that called it.
    void Load(const std::string& humanAttributes, const std::string& enemyAttributes, const std::string& extra,
              const std::string& fogAttributes = "CellSize=\"2\"") {
        std::string body = std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true" Color="0 0 1 1" )" +
                           humanAttributes +
                           R"(/></Object><Object name="enemy" id="enemy"><PlayerController Color="1 0 0 1" )" +
                           enemyAttributes + "/></Object>" + FogObject(fogAttributes) + extra;
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        // Gives the scene time to start, so that the fog has built its grid and cleared around its
        // first lights before a test looks at it.
        world.Advance(0.2);
        ASSERT_NE(Fog(), nullptr);
    }
    // Looked up afresh at each call because Load replaces the scene. Null when the scene has no
    // fog.
    FogOfWar* Fog() { return FogOfWar::Instance.Get(); }
    PlayerController* Human() { return world->Find("human")->GetComponent<PlayerController>(); }
    PlayerController* Enemy() { return world->Find("enemy")->GetComponent<PlayerController>(); }
    MapCastle* Castle(const std::string& name) { return world->Find(name, true)->GetComponent<MapCastle>(); }
    FogOfWarObject* LightOf(const std::string& name) {
        return world->Find(name, true)->GetComponentInChildren<FogOfWarObject>(true);
    }
    // Compares by identity with the fog's own list. It tells whether the light is registered, not
    // whether it has cleared anything: a light whose ray misses the fog still counts as lit.
    bool Lit(const std::string& name) {
        FogOfWarObject* light = LightOf(name);
        for (const auto& entry : Fog()->LightObjects)
            if (entry.Get() == light) return true;
        return false;
    }
    // Returns a copy, so a test can hold the state from before a change and compare it with the
    // state after, even once another scene is loaded.
    std::vector<float> Alphas() {
        std::vector<float> alphas;
        for (const glm::vec4& color : Fog()->GetColors()) alphas.push_back(color.a);
        return alphas;
    }
    // The alpha of the grid point nearest to a world x z.
    float AlphaAt(float x, float z) {
        // Points are stored row by row along z, with one more point than cells in a row. With a
        // step of 2 on the 60 unit field, (15, 15) gives 7.5, rounded to column 8 and row 8, so
        // index 8 * 31 + 8 = 256, the point at (16, 16). The position counts from the fog's own
        // corner and isn't range checked, so use it with a fog at the origin and points on the
        // field.
        FogOfWar* fog = Fog();
        int column = static_cast<int>(std::lround(x / fog->GridStep()));
        int row = static_cast<int>(std::lround(z / fog->GridStep()));
        return fog->GetColors()[static_cast<std::size_t>(row * (fog->Columns() + 1) + column)].a;
    }
    // Grows whenever a drawn part of the fog is built again.
    std::uint64_t MeshVersion() {
        // Adding up the versions of all tiles is enough to notice one rebuilt tile, since a
        // version counts upwards and no other tile can cancel it out.
        std::uint64_t version = 0;
        for (MeshRenderer* renderer : Fog()->Object().GetComponentsInChildren<MeshRenderer>(true))
            version += renderer->Mesh()->Version;
        return version;
    }

    MapTestWorld world{MarkerTemplates()};
};
}  // namespace

TEST_F(FogField, StartsDenseAndAlphaFollowsTheSquaredDistanceFromTheLight) {
    // Grid points every unit; the light's ray meets the flat fog right above the castle at (20, 20).
    Load(R"(MapCastles="#c1")", "", LitCastle("c1", "20 0 20", 30), R"(CellSize="1")");
    struct Case {
        float Distance;
        float Alpha;
    };
    // Inside the radius the alpha is the squared distance over the squared radius, less 0.5 and
    // not below 0. At 21 units 441 / 900 = 0.49 still gives 0, while at 22 units 484 / 900 - 0.5
    // gives about 0.038. At 29 units it is about 0.43, and past 30 the fog stays at 1, so the edge
    // is a jump and not a smooth fade.
    for (Case c : {Case{0, 0}, Case{20, 0}, Case{21, 0}, Case{22, 22.0f * 22 / 900 - 0.5f},
                   Case{25, 25.0f * 25 / 900 - 0.5f}, Case{29, 29.0f * 29 / 900 - 0.5f}, Case{31, 1}, Case{39, 1}}) {
        SCOPED_TRACE("distance " + std::to_string(c.Distance));
        EXPECT_NEAR(AlphaAt(20 + c.Distance, 20), c.Alpha, 1e-4f);
    }
    // The point is 15 units off in x and 20 in z, and 225 + 400 = 625 is 25 squared. A rule that
    // measured along one axis would give another alpha here.
    EXPECT_NEAR(AlphaAt(35, 40), 25.0f * 25 / 900 - 0.5f, 1e-4f) << "25 units off along both axes";
    // Far corners stay dense; the colour is the fog's grey.
    EXPECT_EQ(AlphaAt(60, 60), 1.0f);
    // The expected colour borrows the point's own alpha, so this checks the grey alone.
    EXPECT_EQ(Fog()->GetColors().front(), glm::vec4(0.5f, 0.5f, 0.5f, Fog()->GetColors().front().a));
    EXPECT_EQ(Fog()->GetColors().size(), 61u * 61u);
}

TEST_F(FogField, FastSetLightGivesExactlyThePlainRulesAlphas) {
    // Clears says whether the lights should lower any alpha at all. Without it a layout in which
    // both methods do nothing would pass unnoticed.
    struct Layout {
        std::string Label;
        std::vector<std::pair<std::string, float>> Lights;  // castle position, radius
        std::string FogAttributes;
        bool Clears;
    };
    // The layouts aim at the limits of a search area cut to the grid: corners, edges, lights
    // between points and a radius larger than the map. The tiny light at (31, 31) reaches 0.4
    // units, but the nearest points are about 1.41 away. The lights of radius 0 and -5 stand right
    // on grid points, so squaring the radius without looking at its sign would wrongly clear
    // there.
    const std::vector<Layout> layouts = {
        {"one light in the middle", {{"30 0 30", 30}}, R"(CellSize="2")", true},
        {"a light on the corner", {{"0 0 0", 12}}, R"(CellSize="2")", true},
        {"a light on the far edge", {{"60 0 31", 10}}, R"(CellSize="2")", true},
        {"a light off the grid points", {{"13.7 0 41.3", 7.3f}}, R"(CellSize="1.5")", true},
        {"overlapping lights", {{"20 0 20", 15}, {"26 0 22", 15}, {"24 0 28", 8}}, R"(CellSize="1.5")", true},
        {"a light wider than the map", {{"10 0 50", 200}}, R"(CellSize="2")", true},
        {"a light beyond the map and one inside", {{"-8 0 30", 20}, {"45 0 45", 9}}, R"(CellSize="2")", true},
        {"a tiny light between grid points", {{"31 0 31", 0.4f}}, R"(CellSize="2")", false},
        {"lights of no radius", {{"30 0 30", 0}, {"20 0 20", -5}}, R"(CellSize="2")", false},
        {"a fog moved off the origin", {{"12 0 18", 11}, {"50 0 5", 14}}, R"(CellSize="1.7")", true},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.Label);
        std::string castles, ids;
        // Lists the castles as "#c0;#c1;...", with a semicolon before each id but the first, as
        // MapCastles takes them.
        for (std::size_t i = 0; i < layout.Lights.size(); ++i) {
            const std::string id = "c" + std::to_string(i);
            castles += LitCastle(id, layout.Lights[i].first, layout.Lights[i].second);
            ids += (ids.empty() ? "#" : ";#") + id;
        }
        Load("MapCastles=\"" + ids + "\"", "", castles, layout.FogAttributes);
        // Moved after loading, so the lights' world positions no longer match the fog's own
        // coordinates and both methods have to allow for the offset. What was cleared at the old
        // place is wiped by the dense load below.
        if (layout.Label == "a fog moved off the origin")
            Fog()->Object().GetTransform().LocalPosition = glm::vec3(3.3f, 0.0f, -2.9f);
        // Makes sure that each castle's light is registered, also those that clear nothing, before
        // the two methods are compared.
        ASSERT_EQ(Fog()->LightObjects.size(), layout.Lights.size());
        const std::vector<float> dense(Fog()->GetColors().size(), 1.0f);
        // Load runs Init, which clears around the lights, and then sets every alpha back.
        Fog()->Load(dense);
        ASSERT_EQ(Alphas(), dense);
        Fog()->SetLight();
        const std::vector<float> fast = Alphas();
        // Back to dense before the second method runs. Alphas only go down in SetLight, so
        // starting from the first result would hide points that the fast method cleared and the
        // plain one would not.
        Fog()->Load(dense);
        ASSERT_EQ(Alphas(), dense);
        Fog()->SetLightEveryVertex();
        const std::vector<float> plain = Alphas();
        ASSERT_EQ(fast.size(), plain.size());
        int differing = 0, cleared = 0;
        for (std::size_t i = 0; i < fast.size(); ++i) {
            // The floats are compared exactly, on purpose: the fast method may skip points out of
            // reach, but must compute the same value for those it does touch.
            differing += fast[i] != plain[i] ? 1 : 0;
            cleared += plain[i] < 1.0f ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(cleared > 0, layout.Clears) << cleared << " vertices cleared";
    }
}

TEST_F(FogField, ClearedFogNeverReturnsAndRepeatingChangesNothing) {
    Load(R"(MapCastles="#c1")", "", LitCastle("c1", "15 0 15", 12));
    const std::vector<float> first = Alphas();
    // Taken before a SetLight that finds nothing new to clear, to show that the tiles are left
    // alone as well as the alphas.
    const std::uint64_t version = MeshVersion();
    Fog()->SetLight();
    EXPECT_EQ(Alphas(), first);
    EXPECT_EQ(MeshVersion(), version) << "nothing changed, so nothing is uploaded again";
    // The castle moves away: its old land stays clear, the new land clears, nothing grows denser.
    world->Find("c1")->GetTransform().LocalPosition = glm::vec3(40, 0, 40);
    Fog()->SetLight();
    const std::vector<float> second = Alphas();
    // Compares point by point: an alpha may stay or fall, but a single one that rises means fog
    // has come back.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_LE(second[i], first[i]) << "vertex " << i;
    EXPECT_EQ(AlphaAt(15, 15), 0.0f);
    EXPECT_EQ(AlphaAt(40, 40), 0.0f);
    EXPECT_GT(MeshVersion(), version);
    // A light grown wider clears further from where it stands.
    ASSERT_EQ(AlphaAt(40, 56), 1.0f);
    // The point is 16 units from the castle at (40, 40), beyond the old radius of 12. With a
    // radius of 20 its alpha becomes 256 / 400 - 0.5 = 0.14.
    LightOf("c1")->Radius = 20;
    Fog()->SetLight();
    EXPECT_LT(AlphaAt(40, 56), 1.0f);
    const std::vector<float> wider = Alphas();
    // Losing the castle stops its light but brings no fog back.
    Human()->RemoveCastle(Castle("c1"));
    EXPECT_FALSE(Lit("c1"));
    // Puts the lost castle over land that is still dense, more than 30 units from both earlier
    // places. If its light were still in use, the next SetLight would clear there and the alphas
    // would differ.
    world->Find("c1")->GetTransform().LocalPosition = glm::vec3(50, 0, 10);
    Fog()->SetLight();
    world.Frames(3);
    EXPECT_EQ(Alphas(), wider);
}

// What the tiles draw, in child order: each corner's position and colour.
std::vector<glm::vec4> DrawnFog(FogOfWar& fog) {
    // Flattens the drawn meshes into one list that can be compared with ==. Each mesh starts with
    // its vertex count, repeated in all four components, so vertices that shift from one tile to
    // the next show up as a difference.
    std::vector<glm::vec4> drawn;
    for (MeshRenderer* renderer : fog.Object().GetComponentsInChildren<MeshRenderer>(true)) {
        drawn.emplace_back(static_cast<float>(renderer->Mesh()->Vertices.size()));
        for (const MeshVertex& vertex : renderer->Mesh()->Vertices) {
            drawn.emplace_back(vertex.Position, 0.0f);
            drawn.push_back(vertex.Color);
        }
    }
    return drawn;
}

TEST_F(FogField, TilesRebuiltAroundTheLightsDrawWhatRebuildingEveryTileDraws) {
    struct Walk {
        std::string Label;
        std::vector<glm::vec3> Stops;
    };
    // The tile edges lie at 20 and 40, and the walking light has a radius of 6. At x = 27.2 it
    // reaches 21.2, so column 22 is the last to clear; at 26.9 it reaches 20.9 and column 21
    // clears too, with 5.9 squared over 36, less 0.5, or about 0.47. The walks from the left and
    // from above do the same for column 19 and row 41.
    const std::vector<Walk> walks = {
        {"across tile edges and grid edges",
         {{3, 0, 3},
          {19.5f, 0, 4},
          {20, 0, 20},
          {21, 0, 39.7f},
          {40, 0, 40},
          {59, 0, 59},
          {60, 0, 30},
          {0, 0, 58},
          {30, 0, 0.5f},
          {41, 0, 19}}},
        // The last step clears points next to column 20, whose blend reaches into the tile across it.
        {"up to a tile edge from the right", {{35, 0, 10}, {27.2f, 0, 10}, {26.9f, 0, 10}}},
        {"up to a tile edge from the left", {{5, 0, 10}, {12.8f, 0, 10}, {13.1f, 0, 10}}},
        {"up to a tile edge from above", {{10, 0, 55}, {10, 0, 46.9f}}},
    };
    // One grid point a unit: three by three tiles of 20 cells.
    const std::string fogAttributes = R"(CellSize="1")";
    for (const Walk& walk : walks) {
        // Replays the walk from a fresh scene for each number of stops, so the drawing is checked
        // after every leg and the trace names the leg at which a tile was left out of date.
        for (std::size_t stops = 2; stops <= walk.Stops.size(); ++stops) {
            SCOPED_TRACE(walk.Label + ", " + std::to_string(stops) + " stops");
            const glm::vec3 start = walk.Stops.front();
            // The second castle stands still, so the light that moves is always handled next to
            // one that has nothing new to clear.
            Load(R"(MapCastles="#c1;#c2")", "",
                 LitCastle("c1", std::to_string(start.x) + " 0 " + std::to_string(start.z), 6) +
                     LitCastle("c2", "50 0 50", 3),
                 fogAttributes);
            SceneObject* walker = world->Find("c1");
            for (std::size_t i = 1; i < stops; ++i)
                // Small steps from one stop to the next, each clearing a little.
                for (int step = 1; step <= 8; ++step) {
                    // At the eighth step the mix gives the stop itself, so the next leg starts
                    // exactly there and the alpha at the last stop can be checked below.
                    walker->GetTransform().LocalPosition = glm::mix(walk.Stops[i - 1], walk.Stops[i], step / 8.0f);
                    Fog()->SetLight();
                }
            const glm::vec3 last = walk.Stops[stops - 1];
            ASSERT_EQ(AlphaAt(last.x, last.z), 0.0f);
            // Both the alphas and the drawing are copied now, since the Load below replaces this
            // fog with a new one.
            const std::vector<float> alphas = Alphas();
            const std::vector<glm::vec4> drawn = DrawnFog(*Fog());
            // The same alphas given at once to a dense fog: every tile showing any clearing is built anew.
            Load("", "", "", fogAttributes);
            Fog()->Load(alphas);
            ASSERT_EQ(Alphas(), alphas);
            EXPECT_EQ(drawn, DrawnFog(*Fog()));
        }
    }
}

TEST_F(FogField, InitLightsTheHumanPlayersHeroesAndCastlesAndNeutralSquads) {
    // The lights of one scene, one for each kind of owner: the human player, the enemy, nobody,
    // and a squad that belongs to no player. The object "loose" has a light but neither a castle,
    // a hero nor a squad above it.
    Load(
        R"(MapCastles="#c1" MapHeroes="#h1" TargetMapHero="#h1")",
        R"(MapCastles="#c2" MapHeroes="#h2" TargetMapHero="#h2")",
        LitCastle("c1", "10 0 50", 8) + LitCastle("c2", "50 0 50", 8) + LitCastle("c3", "50 0 30", 8) +
            LitHero("h1", "10 0 10") + LitHero("h2", "50 0 10") +
            R"(<Object name="loose" position="30 0 5"><Object name="light" position="0 20 0"><FogOfWarObject/></Object></Object>)"
            R"(<Object name="neutral" position="30 0 56"><MapUnite/><Object name="light" position="0 20 0"><FogOfWarObject Radius="4"/></Object></Object>)");
    EXPECT_TRUE(Lit("c1"));
    EXPECT_TRUE(Lit("h1"));
    EXPECT_FALSE(Lit("c2"));
    EXPECT_FALSE(Lit("c3")) << "an ownerless castle";
    EXPECT_FALSE(Lit("h2"));
    EXPECT_FALSE(Lit("loose"));
    EXPECT_TRUE(Lit("neutral")) << "a neutral squad's light clears for everyone";
    // The count is the castle c1, the hero h1 and the neutral squad, so no light is listed twice.
    EXPECT_EQ(Fog()->LightObjects.size(), 3u);
    EXPECT_EQ(AlphaAt(30, 56), 0.0f);
    EXPECT_EQ(AlphaAt(10, 50), 0.0f);
    EXPECT_EQ(AlphaAt(10, 10), 0.0f);
    // These three points lie outside the lights in use, so their fog shows that the other owners'
    // lights are idle. The nearest large light is that of h1, with a radius of 30, and (50, 10) is
    // 40 units from it.
    EXPECT_EQ(AlphaAt(50, 50), 1.0f);
    EXPECT_EQ(AlphaAt(50, 30), 1.0f);
    EXPECT_EQ(AlphaAt(50, 10), 1.0f);
}

TEST_F(FogField, CastlesTakenAndLostByTheHumanPlayerAddAndRemoveTheirLights) {
    // Neither player lists a castle, so the fog starts with no lights and what clears later comes
    // from the calls below.
    Load("", "", LitCastle("c1", "15 0 15", 8) + LitCastle("c2", "45 0 45", 8));
    ASSERT_TRUE(Fog()->LightObjects.empty());
    ASSERT_EQ(AlphaAt(15, 15), 1.0f);
    // Taking a castle matters to the fog only when the human player does it, though both players
    // go through the same method.
    Enemy()->AddNewMapCastle(Castle("c2"));
    EXPECT_FALSE(Lit("c2"));
    EXPECT_EQ(AlphaAt(45, 45), 1.0f);
    Human()->AddNewMapCastle(Castle("c1"));
    EXPECT_TRUE(Lit("c1"));
    EXPECT_EQ(AlphaAt(15, 15), 0.0f) << "cleared at once";
    // Taking a castle twice must not list its light twice, or the single removal below would leave
    // one behind.
    Human()->AddNewMapCastle(Castle("c1"));
    EXPECT_EQ(Fog()->LightObjects.size(), 1u);
    Human()->RemoveCastle(Castle("c1"));
    EXPECT_FALSE(Lit("c1"));
    EXPECT_EQ(AlphaAt(15, 15), 0.0f);
}

TEST_F(FogField, FogFollowsARunningHeroEveryFrameAndStopsWithIt) {
    Load(R"(MapHeroes="#h1" TargetMapHero="#h1" MapCastles="#c1")", "",
         LitHero("h1", "10 0 10") + LitCastle("c1", "10 0 50", 6));
    DrawPath* hero = world->Find("h1")->GetComponent<DrawPath>();
    // The goal is 40 units from the start and the hero's light reaches 30, so this point can clear
    // only if the light moves along with the hero.
    ASSERT_EQ(AlphaAt(50, 10), 1.0f);
    // Tap twice on the same spot: the hero walks 40 units east.
    hero->SetDestination({50, 0, 10}, false);
    world.Frames(2);
    hero->SetDestination({50, 0, 10}, false);
    ASSERT_TRUE(hero->IsRunnig());
    EXPECT_TRUE(Fog()->IsUpdate);
    ASSERT_TRUE(world.RunUntil([&] { return world->Find("h1")->GetTransform().Position().x > 30; }, 10.0));
    EXPECT_EQ(AlphaAt(world->Find("h1")->GetTransform().Position().x, 10), 0.0f) << "cleared where the hero is now";
    ASSERT_TRUE(world.RunUntil([&] { return !hero->IsRunnig(); }, 20.0));
    EXPECT_FALSE(Fog()->IsUpdate);
    EXPECT_EQ(AlphaAt(50, 10), 0.0f);
    // While no hero runs, a moved light clears nothing; the next run clears around it.
    world->Find("c1")->GetTransform().LocalPosition = glm::vec3(40, 0, 45);
    world.Frames(5);
    // The hero stands at (50, 10), about 36.4 units away, so its own radius of 30 can't clear this
    // point. When it does clear below, that is the work of the castle's light, which is handled
    // together with the hero's.
    EXPECT_EQ(AlphaAt(40, 45), 1.0f);
    hero->SetDestination({50, 0, 30}, false);
    world.Frames(2);
    hero->SetDestination({50, 0, 30}, false);
    world.Frames(1);
    EXPECT_EQ(AlphaAt(40, 45), 0.0f);
    // Stopping by hand has to switch the updates off at once, with no frame in between, just as
    // arriving does.
    hero->StopMove(false);
    EXPECT_FALSE(Fog()->IsUpdate);
}

TEST_F(FogField, LoadSetsTheSavedAlphasAndTheLightsClearAgainAfterwards) {
    Load(R"(MapCastles="#c1")", "", LitCastle("c1", "15 0 15", 10));
    const std::size_t count = Fog()->GetColors().size();
    std::vector<float> saved(count, 1.0f);
    // The last point is the far corner, out of the castle's reach, so its 0.25 can only come from
    // the saved list.
    saved[count - 1] = 0.25f;
    Fog()->WaitAndLoad(saved);
    world.Frames(1);
    EXPECT_EQ(AlphaAt(15, 15), 0.0f) << "not yet loaded";
    // WaitAndLoad applies the list after LOAD_DELAY; the small extra makes sure that the moment
    // has passed.
    world.Advance(FogOfWar::LOAD_DELAY + 0.05);
    EXPECT_EQ(Alphas(), saved) << "the saved alphas win over the lights' clearing";
    // A short list sets only the vertices it has; the rest keep what the lights give them.
    Fog()->Load({0.75f, 0.5f});
    EXPECT_EQ(Fog()->GetColors()[0].a, 0.75f);
    EXPECT_EQ(Fog()->GetColors()[1].a, 0.5f);
    EXPECT_EQ(AlphaAt(15, 15), 0.0f);
    EXPECT_EQ(Fog()->GetColors()[count - 1].a, 0.25f);
    // A full list makes the land around the castle dense again, which SetLight by itself never
    // does. The lights clear it at the next SetLight.
    Fog()->Load(saved);
    Fog()->SetLight();
    EXPECT_EQ(AlphaAt(15, 15), 0.0f);
    // Damaged values stay within what the fog can show.
    Fog()->Load({std::nanf(""), -3.0f, 7.0f});
    EXPECT_EQ(Fog()->GetColors()[0].a, 1.0f);
    EXPECT_EQ(Fog()->GetColors()[1].a, 0.0f);
    EXPECT_EQ(Fog()->GetColors()[2].a, 1.0f);
}

TEST_F(FogField, LightsWhoseRayFindsNoFogClearNothingAndTheOthersStillClear) {
    // The light of c2 shows that the ray decides and not the distance alone. The corner (60, 60)
    // is about 28.3 units from (80, 80), within the radius of 30, and would clear if the hit on
    // the fog were not required. The light of c3 has no position of its own, so it sits on its
    // castle and there is no direction to cast along.
    Load(
        R"(MapCastles="#c1;#c2;#c3")", "",
        LitCastle("c1", "15 0 15", 8) + LitCastle("c2", "80 0 80", 30) +
            R"(<Object name="c3" id="c3" position="45 0 45"><MapCastle/><Object name="onItsParent"><FogOfWarObject Radius="30"/></Object></Object>)");
    // Lights that hit nothing stay listed, since they may reach the fog once they are moved.
    EXPECT_EQ(Fog()->LightObjects.size(), 3u);
    EXPECT_EQ(AlphaAt(15, 15), 0.0f);
    EXPECT_EQ(AlphaAt(59, 59), 1.0f) << "the light beyond the map reaches no fog";
    EXPECT_EQ(AlphaAt(45, 45), 1.0f) << "a light standing on its castle casts no ray";
    EXPECT_FALSE(Fog()->LightHitPoint(*LightOf("c2")));
    EXPECT_FALSE(Fog()->LightHitPoint(*LightOf("c3")));
    auto hit = Fog()->LightHitPoint(*LightOf("c1"));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(glm::distance(*hit, glm::vec3(15, FOG_HEIGHT, 15)), 0.0f, 1e-3f);
}

TEST_F(FogField, DrapesOverModelsSoTheyStayHidden) {
    Load("", "", R"(<Object name="tower" position="30 0 30"><MeshRenderer Shape="Box" Size="4 12 4"/></Object>)");
    // The box is 12 high and centred at height 0, so its top is at 6 and the fog must pass at 9.5
    // or higher. It spans 28 to 32 on both axes, which makes (32, 32) its corner.
    const float top = 6.0f;  // the box is centred on its object
    EXPECT_GE(Fog()->ClosestPoint({30, 50, 30}).y, top + FOG_HEIGHT - 1e-3f);
    EXPECT_GE(Fog()->ClosestPoint({32, 50, 32}).y, top + FOG_HEIGHT - 1e-3f) << "over the tower's corner";
    EXPECT_NEAR(Fog()->ClosestPoint({8, 50, 8}).y, FOG_HEIGHT, 1e-3f) << "plain ground far from it";
}

TEST_F(FogField, SceneWithoutFogTakesCastlesAndRunsHeroesAsBefore) {
    // Builds the scene by hand, because the fixture's Load adds a fog and fails without one.
    // Taking and losing a castle and running a hero all reach for the fog, and must do without it
    // here.
    std::string body =
        std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#h1" TargetMapHero="#h1"/></Object>)" +
        LitHero("h1", "10 0 10") + LitCastle("c1", "40 0 40", 8);
    ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
    world.Advance(0.2);
    EXPECT_EQ(FogOfWar::Instance.Get(), nullptr);
    Human()->AddNewMapCastle(Castle("c1"));
    Human()->RemoveCastle(Castle("c1"));
    DrawPath* hero = world->Find("h1")->GetComponent<DrawPath>();
    hero->SetDestination({20, 0, 10}, false);
    world.Frames(2);
    hero->SetDestination({20, 0, 10}, false);
    EXPECT_TRUE(hero->IsRunnig());
    EXPECT_TRUE(world.RunUntil([&] { return !hero->IsRunnig(); }, 10.0));
}

TEST_F(FogField, GridSizesOutOfReasonAreCutOrFallBackWithoutFailing) {
    std::vector<std::string> warnings;
    // The listener writes into the local list above, so it has to be removed before the test
    // returns. The test body uses EXPECT and no ASSERT, so a failed check doesn't skip the removal
    // at the end.
    const int listener = Log::AddListener([&](Log::Levels level, const std::string& line) {
        if (level == Log::Levels::Warning && line.find("FogOfWar") != std::string::npos) warnings.push_back(line);
    });
    // A CellSize too fine for the Size is coarsened, as the terrain's, so the fog still covers the
    // whole Size within MAX_CELLS_PER_SIDE cells a side (a CellSize of 0.00001 once cost 0.62 GB).
    struct Case {
        const char* Attributes;
        int Columns;
        int Rows;
        float Step;
        bool Coarsened;  // with a warning
    };
    // The longer side sets the step and the other side follows from it. For 320 by 160 the step is
    // 320 / 512 = 0.625 and there are 160 / 0.625 = 256 rows. For 100000 by 60 the step is about
    // 195.3, wider than the whole short side, which still gets one row.
    const Case cases[] = {
        {R"(CellSize="2" Size="100000 60")", FogOfWar::MAX_CELLS_PER_SIDE, 1, 100000.0f / FogOfWar::MAX_CELLS_PER_SIDE,
         true},
        {R"(CellSize="0.00001" Size="320 320")", FogOfWar::MAX_CELLS_PER_SIDE, FogOfWar::MAX_CELLS_PER_SIDE, 0.625f,
         true},
        {R"(CellSize="0.00001" Size="320 160")", FogOfWar::MAX_CELLS_PER_SIDE, 256, 0.625f, true},
        {R"(CellSize="0.625" Size="320 320")", 512, 512, 0.625f, false},  // exactly at the cap: kept
        {R"(CellSize="2")", 30, 30, 2.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Attributes);
        warnings.clear();
        Load(R"(MapCastles="#c1")", "", LitCastle("c1", "15 0 15", 10), c.Attributes);
        EXPECT_EQ(Fog()->Columns(), c.Columns);
        EXPECT_EQ(Fog()->Rows(), c.Rows);
        EXPECT_FLOAT_EQ(Fog()->GridStep(), c.Step);
        // The last vertex is the far corner, so this shows that a coarsened grid still spans the
        // full width and isn't cut short.
        EXPECT_FLOAT_EQ(Fog()->Vertices().back().x, c.Columns * c.Step);
        EXPECT_EQ(Fog()->Vertices().size(), static_cast<std::size_t>((c.Columns + 1) * (c.Rows + 1)));
        EXPECT_EQ(warnings.size(), c.Coarsened ? 1u : 0u);
    }
    // A step of 0 can't divide the Size, so the fog falls back to a single cell with four corner
    // points.
    Load(R"(MapCastles="#c1")", "", LitCastle("c1", "15 0 15", 10), R"(CellSize="0")");
    EXPECT_EQ(Fog()->Columns(), 1);
    EXPECT_EQ(Fog()->GetColors().size(), 4u);
    Log::RemoveListener(listener);
}

// A ray from far away (a tap at a huge coordinate) or made of numbers that are not finite ends at
// once: on the fog's sheet, or with no hit.
TEST_F(FogField, RaysFromFarAwayOrNotFiniteEnd) {
    Load(R"(MapCastles="#c1")", "", LitCastle("c1", "15 0 15", 10));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Runs down at an angle across both axes. The ray's origin is worked out backwards from a
    // point on the sheet, so the expected hit is known in advance.
    const glm::vec3 slant = glm::normalize(glm::vec3(1, -1, 1));
    const glm::vec3 onSheet(30, FOG_HEIGHT, 30);
    struct Case {
        std::string Label;
        Ray Cast;
        bool Hits;
        float Tolerance;  // a float holds a billion to 64 units, a hundred million to 8
    };
    const Case cases[] = {
        {"straight down from a billion units up", {{30, 1e9f, 30}, {0, -1, 0}}, true, 64},
        {"slanting down from a hundred million units away", {onSheet - slant * 1e8f, slant}, true, 16},
        {"from 1e30 away, pointing off", {{1e30f, 5, 30}, {1, 0, 0}}, false, 0},
        {"from a point that is not a number", {{nan, 10, 30}, {0, -1, 0}}, false, 0},
        {"towards a direction that is not a number", {{30, 10, 30}, {0, nan, 0}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // The search has no upper limit on distance, so it must come to an end by itself.
        auto distance = Fog()->Raycast(c.Cast, std::numeric_limits<float>::infinity());
        ASSERT_EQ(distance.has_value(), c.Hits);
        // A miss leaves no distance to read, and the case has already passed by the check above.
        if (!distance) continue;
        const glm::vec3 point = c.Cast.Origin + c.Cast.Direction * *distance;
        EXPECT_LE(std::abs(point.y - FOG_HEIGHT), c.Tolerance);
        EXPECT_LE(glm::distance(glm::vec2(point.x, point.z), glm::vec2(30, 30)), c.Tolerance);
    }
}

TEST(FogOfWarMission1, CoversTheMapAndHidesEveryModelUnderIt) {
    MapTestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    world.Frames(2);
    FogOfWar* fog = FogOfWar::Instance.Get();
    ASSERT_NE(fog, nullptr);
    // The fog has to cover the whole 320 by 320 map, or models near the rim would show.
    const Bounds bounds = fog->WorldBounds();
    EXPECT_LE(bounds.Min.x, 0.0f);
    EXPECT_LE(bounds.Min.z, 0.0f);
    EXPECT_GE(bounds.Max.x, 320.0f);
    EXPECT_GE(bounds.Max.z, 320.0f);
    const Terrain* ground = world->FindFirst<Terrain>();
    ASSERT_NE(ground, nullptr);
    int models = 0;
    for (MeshRenderer* renderer : world->FindAll<MeshRenderer>()) {
        // The ground and the fog's own tiles are left out; what remains is what the fog is meant
        // to hide.
        if (renderer->GetComponent<Terrain>() || renderer->GetComponentInParent<FogOfWar>()) continue;
        auto mesh = renderer->Mesh();
        if (!mesh || mesh->Vertices.empty()) continue;
        const glm::mat4 toWorld = renderer->GetTransform().LocalToWorldMatrix();
        for (const MeshVertex& vertex : mesh->Vertices) {
            const glm::vec3 point(toWorld * glm::vec4(vertex.Position, 1.0f));
            // Points beyond the map are skipped, since the fog is only required to cover the map.
            if (point.x < 0 || point.z < 0 || point.x > 320 || point.z > 320) continue;
            ++models;
            // Asks for the fog's height from 100 units above the vertex and wants it strictly
            // higher than the vertex itself.
            ASSERT_GT(fog->ClosestPoint({point.x, point.y + 100, point.z}).y, point.y)
                << renderer->Object().Name << " pokes through the fog at " << point.x << " " << point.y << " "
                << point.z;
        }
    }
    // The counter goes up for each vertex checked, not for each model. The lower bound keeps the
    // test from passing on a scene in which hardly anything was looked at.
    EXPECT_GT(models, 1000);
}
