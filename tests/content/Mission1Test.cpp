/*
 * Compares the first mission's scene with the rules of the map: heights against the terrain, sites
 * against the navigation mesh, routes against the water level and the bridge decks. SetUpTestSuite
 * fills static state (the world, the ground pointer, the deck bounds, the recorded problems) that
 * the fixture's tests share, and SetUp asserts the named objects that the lookup helpers
 * dereference. A change made to that world in one test, such as an opened screen, is still there
 * for the next. The Mission1Models tests instead build a fresh world per prefab and check its
 * parts, colliders and layers.
 */
#include "support/TestWorld.h"

#include "battle/presentation/UiUniteBattlePanel.h"
#include "battle/presentation/UiUniteIndication.h"
#include "map/MapGoldMine.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/MeshRenderer.h"
#include "platform/NavAgent.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Terrain.h"
#include "platform/Widget.h"
#include "screens/HeroPanelController.h"
#include "screens/TeamUnitesPanelController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr float ON_GROUND_TOLERANCE = 0.2f;  // world units between an object's foot and the ground
constexpr float ARRIVAL_TOLERANCE = 0.5f;    // a path ends this close to where it was sent
constexpr float MINE_REACH = MapGoldMine::REACH_DISTANCE;
constexpr float ON_MESH_TOLERANCE = 0.3f;  // horizontal distance that still counts as on the mesh

// Warnings and errors written to the diagnostic log while it lives.
class ProblemLog {
public:
    ProblemLog()
        : _id(Log::AddListener([this](Log::Levels level, const std::string& line) {
              // Info lines are dropped and all other levels are kept, so a test can turn each
              // stored line into a failure.
              if (level != Log::Levels::Info) Lines.push_back(line);
          })) {}
    ~ProblemLog() { Log::RemoveListener(_id); }
    // The listener captures this, and the destructor removes it by id. A copy would share the id
    // and unregister the original's listener.
    ProblemLog(const ProblemLog&) = delete;
    ProblemLog& operator=(const ProblemLog&) = delete;
    std::vector<std::string> Lines;

private:
    int _id;
};

// The first mission, loaded once: reading it and baking its navigation mesh is the slow part.
class Mission1 : public ::testing::Test {
protected:
    // The world is built before the log, so what is recorded comes from loading the scene and
    // running the first two frames, not from creating the world.
    static void SetUpTestSuite() {
        world = std::make_unique<TestWorld>();
        ProblemLog log;
        // The result is stored instead of asserted here, so that SetUp can fail each test with it.
        loaded = static_cast<bool>((*world)->LoadScene("Mission1"));
        world->Frames(2);
        // Lines are copied out because the log unregisters itself and goes away at the end of this
        // function, while the first test reads them later.
        problems = log.Lines;
        ground = (*world)->FindFirst<Terrain>();
        // Without a Bridges object the deck list stays empty and loading goes on; SetUp then
        // reports the missing name. A bridge without a Deck or a box collider adds no bounds, so
        // OnBridge is false on it.
        if (SceneObject* bridges = (*world)->Find("Bridges")) {
            for (const auto& bridge : bridges->Children()) {
                SceneObject* deck = bridge->FindChild("Deck");
                if (deck && deck->GetComponent<BoxCollider>())
                    decks.push_back(deck->GetComponent<BoxCollider>()->WorldBounds());
            }
        }
    }
    // The ground pointer refers to a component inside this world, so it must not be used after the
    // reset. The deck bounds are copies.
    static void TearDownTestSuite() { world.reset(); }
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, which keeps the helpers
        // below from dereferencing null.
        ASSERT_TRUE(loaded);
        ASSERT_NE(ground, nullptr);
        for (const char* name : {"Map", "Bridges", "Forests", "CastleHuman", "CastleEnemy", "GoldMineWest",
                                 "GoldMineEast", "HeroHuman1", "HeroHuman2", "HeroComputer1", "HeroComputer2"})
            ASSERT_NE(W().Find(name), nullptr) << "no object named " << name;
    }

    static World& W() { return world->Get(); }
    // A name used here or in At has to be in SetUp's list, since the result of Find is
    // dereferenced without a check.
    static SceneObject& Named(const std::string& name) { return *W().Find(name); }  // checked in SetUp
    static glm::vec3 At(const std::string& name) { return Named(name).GetTransform().Position(); }
    static glm::vec3 Garrison(const std::string& castle) {
        SceneObject* point = Named(castle).FindChild("GarrisonPoint");
        // ASSERT macros need a function returning void, so a missing point is reported with EXPECT
        // and the origin is returned to let the test run on.
        EXPECT_NE(point, nullptr) << castle;
        return point ? point->GetTransform().Position() : glm::vec3(0.0f);
    }
    // Horizontal distance from a point to the nearest walkable ground within `search` units.
    static float DistanceToWalkable(const glm::vec3& point, float search = 20.0f) {
        // The search reaches 4 units vertically, whatever the horizontal range. If nothing is
        // found the range itself is returned, so with the default 20 a "farther than 12" check
        // passes and a "closer than 0.3" check fails.
        auto nearest = W().GetNavigation().Mesh()->NearestPoint(point, glm::vec3(search, 4.0f, search));
        return nearest ? glm::distance(glm::vec2(nearest->x, nearest->z), glm::vec2(point.x, point.z)) : search;
    }
    static const Terrain& Ground() { return *ground; }
    // The point's own height is ignored, so a point on a deck above the river counts as over water
    // too. The path test relies on this and asks OnBridge separately.
    static bool OverWater(const glm::vec3& point) { return ground->HeightAt(point.x, point.z) < ground->WaterLevel; }
    // Over a bridge's deck (its collider's footprint).
    static bool OnBridge(const glm::vec3& point) {
        // Edges count as on the deck, and height is not compared.
        return std::any_of(decks.begin(), decks.end(), [&](const Bounds& deck) {
            return point.x >= deck.Min.x && point.x <= deck.Max.x && point.z >= deck.Min.z && point.z <= deck.Max.z;
        });
    }

    static inline std::unique_ptr<TestWorld> world;
    static inline std::vector<std::string> problems;  // warnings and errors while loading
    static inline bool loaded = false;
    static inline const Terrain* ground = nullptr;
    static inline std::vector<Bounds> decks;  // bridge decks
};

TEST_F(Mission1, LoadsWithoutContentErrorsAndWithItsGroundCameraAndNavigation) {
    for (const auto& line : problems) ADD_FAILURE() << line;
    SceneObject& map = Named("Map");
    EXPECT_EQ(map.Tag, "Map");
    EXPECT_EQ(map.Layer, 0);
    ASSERT_NE(map.GetComponent<Terrain>(), nullptr);
    Camera* camera = W().MainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Object().Name, "MainCamera");
    EXPECT_EQ(camera->Object().Tag, "MainCamera");
    ASSERT_NE(W().GetNavigation().Mesh(), nullptr);
    // A tap in the middle of the starting view lands on the ground near the human castle.
    W().SetScreenSize({1280, 720});
    // The screen was set to 1280 by 720, so 640, 360 is its exact centre. The mask has bit 0 set
    // for layer 0, the layer the map is asserted to be on above.
    auto hit = W().GetPhysics().Raycast(camera->ScreenPointToRay({640, 360}), 1u << 0);
    ASSERT_TRUE(hit);
    EXPECT_LT(glm::distance(glm::vec2(hit->Point.x, hit->Point.z), glm::vec2(At("CastleHuman").x, At("CastleHuman").z)),
              40.0f);
}

TEST_F(Mission1, HeroesCanWalkBetweenAllSitesAndCrossTheRiverOnlyOnBridges) {
    const NavMesh* mesh = W().GetNavigation().Mesh();
    ASSERT_NE(mesh, nullptr);
    struct Leg {
        std::string From;
        glm::vec3 Start;
        std::string To;
        glm::vec3 End;
        // Castle and hero legs must end within 0.5 units, while legs to a mine may stop as far
        // away as the mine's own reach distance.
        float Reach;  // how close the path must end to End
        bool CrossesRiver;
    };
    const glm::vec3 human = Garrison("CastleHuman"), enemy = Garrison("CastleEnemy");
    // The river flags follow from the sides: the human castle and the west mine share one bank,
    // the enemy castle and the east mine the other. A leg between banks is true, a leg within one
    // is false.
    const Leg legs[] = {
        {"human castle", human, "enemy castle", enemy, ARRIVAL_TOLERANCE, true},
        {"human castle", human, "west mine", At("GoldMineWest"), MINE_REACH, false},
        {"human castle", human, "east mine", At("GoldMineEast"), MINE_REACH, true},
        {"enemy castle", enemy, "west mine", At("GoldMineWest"), MINE_REACH, true},
        {"enemy castle", enemy, "east mine", At("GoldMineEast"), MINE_REACH, false},
        {"west mine", At("GoldMineWest"), "east mine", At("GoldMineEast"), MINE_REACH, true},
        {"hero_h1", At("HeroHuman1"), "enemy castle", enemy, ARRIVAL_TOLERANCE, true},
        {"hero_h2", At("HeroHuman2"), "hero_c2", At("HeroComputer2"), ARRIVAL_TOLERANCE, true},
        {"hero_c1", At("HeroComputer1"), "human castle", human, ARRIVAL_TOLERANCE, true},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.From + " -> " + leg.To);
        auto path = mesh->FindPath(leg.Start, leg.End);
        ASSERT_TRUE(path) << path.Error();
        // FindPath also succeeds with a partial path: the end must really be reached.
        EXPECT_LT(glm::distance(path->back(), leg.End), leg.Reach);
        int overWater = 0;
        for (std::size_t i = 0; i + 1 < path->size(); ++i) {
            glm::vec3 a = (*path)[i], b = (*path)[i + 1];
            float length = glm::distance(a, b);
            // Each segment is sampled every half unit: a length of 1.2 gives points at 0, 0.5 and
            // 1.0. A segment of zero length skips the loop, so the division by length cannot be by
            // zero.
            for (float t = 0.0f; t < length; t += 0.5f) {
                glm::vec3 point = a + (b - a) * (t / length);
                if (!OverWater(point)) continue;
                // Samples on a deck are counted as well, because the count shows below whether the
                // route crossed the river at all.
                ++overWater;
                EXPECT_TRUE(OnBridge(point)) << "wades through the river at " << point.x << " " << point.z;
            }
        }
        // This works both ways: a leg between banks needs at least one sample over water, and a
        // leg on one bank must have none.
        EXPECT_EQ(overWater > 0, leg.CrossesRiver);
    }
}

TEST_F(Mission1, SitesAndHeroesStandOnWalkableGround) {
    const NavMesh* mesh = W().GetNavigation().Mesh();
    ASSERT_NE(mesh, nullptr);
    const std::vector<std::pair<std::string, glm::vec3>> points = {
        {"human garrison point", Garrison("CastleHuman")},
        {"enemy garrison point", Garrison("CastleEnemy")},
        {"west mine", At("GoldMineWest")},
        {"east mine", At("GoldMineEast")},
        {"hero_h1", At("HeroHuman1")},
        {"hero_h2", At("HeroHuman2")},
        {"hero_c1", At("HeroComputer1")},
        {"hero_c2", At("HeroComputer2")},
    };
    for (const auto& [label, point] : points) {
        // The height is compared in both directions, so a site that floats fails just like one
        // that is sunk into the terrain.
        EXPECT_NEAR(point.y, Ground().HeightAt(point.x, point.z), ON_GROUND_TOLERANCE) << label;
        EXPECT_LT(DistanceToWalkable(point), ON_MESH_TOLERANCE) << label << " is not on walkable ground";
    }
    // Heroes cannot walk into the castles, only up to their gates.
    EXPECT_GT(DistanceToWalkable(At("CastleHuman")), 12.0f);
    EXPECT_GT(DistanceToWalkable(At("CastleEnemy")), 12.0f);
}

TEST_F(Mission1, EveryForestIsOneObstacleCoveringAllItsTrees) {
    SceneObject& forests = Named("Forests");
    ASSERT_GE(forests.Children().size(), 8u);
    ASSERT_NE(W().GetNavigation().Mesh(), nullptr);
    for (const auto& forest : forests.Children()) {
        SCOPED_TRACE(forest->Name);
        auto areas = forest->GetComponentsInChildren<NavObstacleArea>();
        ASSERT_EQ(areas.size(), 1u);
        ASSERT_EQ(areas[0]->Shape, NavObstacleArea::Shapes::Cylinder);
        glm::vec3 centre = areas[0]->GetTransform().Position();
        // Size.x is the cylinder's diameter. The navigation check at the end of the loop uses this
        // radius too.
        float radius = areas[0]->Size.x * 0.5f;
        int trees = 0;
        for (const auto& child : forest->Children()) {
            // Searching with rfind from position 0 tests for a prefix. Children with other names,
            // whatever they hold, are not counted as trees.
            if (child->Name.rfind("Tree", 0) != 0) continue;
            ++trees;
            glm::vec3 foot = child->GetTransform().Position();
            // The extra half unit keeps a margin around the tree's foot: with a radius of 5, a
            // tree 4.6 from the centre gives 5.1 and fails. Only x and z count.
            EXPECT_LT(glm::distance(glm::vec2(foot.x, foot.z), glm::vec2(centre.x, centre.z)) + 0.5f, radius)
                << child->Name;
            EXPECT_NEAR(foot.y, Ground().HeightAt(foot.x, foot.z), ON_GROUND_TOLERANCE) << child->Name;
            // The cylinder reaches from below the ground to above it.
            EXPECT_LT(centre.y, foot.y);
            // The height is added to the transform's position, so that position is taken as the
            // cylinder's base and not its middle.
            EXPECT_GT(centre.y + areas[0]->Size.y, foot.y);
        }
        EXPECT_GE(trees, 6);
        EXPECT_LE(trees, 12);
        // The middle of the forest must be almost a full radius away from walkable ground: for a
        // radius of 5, more than 4.7.
        EXPECT_GT(DistanceToWalkable(forest->GetTransform().Position()), radius - ON_MESH_TOLERANCE)
            << "heroes could walk into the forest";
    }
}

TEST_F(Mission1, BridgesMeetBothBanksWithinAStep) {
    SceneObject& bridges = Named("Bridges");
    ASSERT_EQ(bridges.Children().size(), 2u);
    // Greatest height difference allowed between the top of the deck and the bank at either end.
    constexpr float MAX_CLIMB = 0.9f;
    for (const auto& bridge : bridges.Children()) {
        SCOPED_TRACE(bridge->Name);
        SceneObject* deck = bridge->FindChild("Deck");
        ASSERT_NE(deck, nullptr);
        ASSERT_NE(deck->GetComponent<NavSurface>(), nullptr);
        Bounds bounds = deck->GetComponent<BoxCollider>()->WorldBounds();
        float middleZ = (bounds.Min.z + bounds.Max.z) * 0.5f;
        // The ends are taken at the smallest and largest x, so the check expects bridges that
        // cross the river along the x axis.
        for (float x : {bounds.Min.x, bounds.Max.x}) {
            float bank = Ground().HeightAt(x, middleZ);
            EXPECT_GE(bank, Ground().WaterLevel) << "an end of the deck stands in the water";
            EXPECT_LT(std::abs(bounds.Max.y - bank), MAX_CLIMB);
        }
        // OverWater reads only x and z, so the zero height passed here has no effect.
        EXPECT_TRUE(OverWater({(bounds.Min.x + bounds.Max.x) * 0.5f, 0.0f, middleZ})) << "the bridge spans no water";
    }
}

// Hero figures: the parts the Animator poses, the owner's flag, and what the map needs on the root.
TEST(Mission1Models, HeroFiguresHaveTheirPartsFlagColliderAndAgent) {
    for (const char* path :
         {"Prefabs/Heroes/Knight", "Prefabs/Heroes/Ranger", "Prefabs/Heroes/HordeWarlord", "Prefabs/Heroes/HordeShaman",
          "Prefabs/Heroes/UnholyNecromancer", "Prefabs/Heroes/Necromancer"}) {
        SCOPED_TRACE(path);
        TestWorld world;
        // Created after the world, so only messages from instantiating this hero can fail the
        // test.
        ProblemLog log;
        auto hero = world->Instantiate(path, nullptr);
        ASSERT_TRUE(hero) << hero.Error();
        for (const auto& line : log.Lines) ADD_FAILURE() << line;
        // The first star unwraps the result, the second dereferences the object pointer inside it.
        SceneObject& root = **hero;
        for (const char* part : {"LegL", "LegR", "ArmL", "ArmR", "Body", "Head"}) {
            SceneObject* found = root.FindChild(part);
            ASSERT_NE(found, nullptr) << part;
            // The part has to be an object of its own: if the lookup gave back the root, posing
            // one limb would move the whole figure.
            EXPECT_NE(found, &root);
            EXPECT_FALSE(found->GetComponentsInChildren<MeshRenderer>().empty()) << part << " shows nothing";
        }
        SceneObject* flag = root.FindChild("Flag");
        ASSERT_NE(flag, nullptr);
        EXPECT_FALSE(flag->GetComponentsInChildren<MeshRenderer>().empty());
        EXPECT_NE(root.GetComponent<Animator>(), nullptr);
        EXPECT_EQ(root.Layer, 0);
        auto* collider = root.GetComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->IsTrigger);
        Bounds bounds = collider->WorldBounds();
        // The figure is made without a parent or a position, so its box must begin at height zero:
        // the root's origin lies at the feet.
        EXPECT_NEAR(bounds.Min.y, 0.0f, 0.05f);
        EXPECT_GT(bounds.Max.y, 1.8f);
        auto* agent = root.GetComponent<NavAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_EQ(agent->Speed, 0.0f);
        // The figure (without its banner) is about two units tall, horns and headdresses included.
        float top = 0.0f;
        // Only meshes under the head are measured, which leaves the banner out. Each vertex is
        // moved to world space first, so that the offsets and scales of its parents count.
        for (MeshRenderer* mesh : root.FindChild("Head")->GetComponentsInChildren<MeshRenderer>())
            for (const auto& vertex : mesh->Mesh()->Vertices)
                top = std::max(top, (mesh->GetTransform().LocalToWorldMatrix() * glm::vec4(vertex.Position, 1.0f)).y);
        EXPECT_GT(top, 1.8f);
        EXPECT_LT(top, 2.6f);
    }
}

TEST(Mission1Models, SitesHaveAFlagATapColliderAndAnObstacle) {
    for (const char* path : {"Prefabs/Castles/Castle1", "Prefabs/Sites/GoldMine1"}) {
        SCOPED_TRACE(path);
        TestWorld world;
        auto site = world->Instantiate(path, nullptr);
        ASSERT_TRUE(site) << site.Error();
        SceneObject& root = **site;
        SceneObject* flag = root.FindChild("Flag");
        ASSERT_NE(flag, nullptr);
        EXPECT_FALSE(flag->GetComponentsInChildren<MeshRenderer>().empty());
        EXPECT_EQ(root.Layer, 0);
        auto* collider = root.GetComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->IsTrigger);
        EXPECT_EQ(root.GetComponentsInChildren<NavObstacleArea>().size(), 1u);
    }
}

// Path and dead-body markers lie on layer 2 without colliders, so taps pass through them.
TEST(Mission1Models, MarkersLetTapsThrough) {
    for (const char* path : {"Prefabs/Path/Point", "Prefabs/Path/Line", "Prefabs/Path/FinishDefault",
                             "Prefabs/Path/FinishAttack", "Prefabs/Path/FinishItem", "Prefabs/Path/FinishCastle",
                             "Prefabs/Path/FinishMine", "Prefabs/enviroment/coffin/Skull1"}) {
        SCOPED_TRACE(path);
        TestWorld world;
        auto marker = world->Instantiate(path, nullptr);
        ASSERT_TRUE(marker) << marker.Error();
        EXPECT_FALSE((*marker)->GetComponentsInChildren<MeshRenderer>().empty());
        // A path marker may carry a trigger (it meets contact spheres); nothing a tap's ray hits.
        for (Collider* collider : (*marker)->GetComponentsInChildren<Collider>()) EXPECT_TRUE(collider->IsTrigger);
        // The marker was made without a position, so a ray from 10 units above the origin straight
        // down goes through the spot where it lies.
        Ray down{glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f)};
        EXPECT_FALSE(world->GetPhysics().Raycast(down).has_value());
        (*marker)->Visit([](SceneObject& object) { EXPECT_EQ(object.Layer, 2) << object.Name; });
    }
}
}  // namespace

// The map's bag button opens the hero screen on the selected hero, whose squad grid shows every
// unit of the squad with its hit points.
TEST_F(Mission1, TheBagButtonOpensTheHeroScreenWithTheSquadAndItsHitPoints) {
    SceneObject* bagButton = W().Find("BagButton");
    ASSERT_NE(bagButton, nullptr);
    bagButton->GetComponent<Button>()->Click();
    HeroPanelController* screen = HeroPanelController::Current();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsOpen());
    TeamUnitesPanelController* grid = screen->TeamUnitePanelController.Get();
    ASSERT_NE(grid, nullptr);
    UniteSquad* squad = grid->UniteSquad.Get();
    ASSERT_NE(squad, nullptr);
    EXPECT_FALSE(squad->Unites.empty());
    for (const Ref<UniteProperties>& unit : squad->Unites) {
        SCOPED_TRACE(unit->Object().Name);
        // The cell is looked up by the unit's line and position and must point back to the same
        // unit, so a grid with two units swapped fails.
        UiUniteIndication* cell = grid->CellAt(unit->Line, unit->Position);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Unite.Get(), unit.Get());
        ASSERT_NE(cell->Panel(), nullptr);
        // The expected text joins both numbers with spaces around the slash: 35 of 40 hit points
        // read "35 / 40".
        EXPECT_EQ(cell->Panel()->HpText->Value, std::to_string(unit->Hp) + " / " + std::to_string(unit->MaxHp));
    }
    // The world is shared by the suite, so an open screen would stay open for the tests that
    // follow.
    screen->Close();
    EXPECT_FALSE(screen->IsOpen());
}
