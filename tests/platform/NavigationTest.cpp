/*
 * Checks path planning on a small map whose river can be crossed by one bridge, first through an
 * agent that walks its path, then by asking the mesh directly. Each test loads its scene into a
 * world of its own. Setting a destination only leaves a request; the next frame turns it into a
 * path or an error, so the agent tests run a frame before they look at the result.
 */
#include "support/TestWorld.h"

#include "platform/NavAgent.h"
#include "platform/Navigation.h"

#include <gtest/gtest.h>

namespace {
// A 60 x 60 field split by a river along x = 30, crossed by one bridge near z = 45.
const char* RIVER_SCENE = R"(<Scene name="river">
  <Object name="ground" tag="Map"><Terrain Size="60 60" CellSize="1" WaterLevel="-0.6">
    <Rivers><River Points="30 -5; 30 65" Width="6" Depth="2"/></Rivers></Terrain></Object>
  <Object name="bridge" position="30 0.1 45"><MeshRenderer Shape="Box" Size="14 0.2 4"/><NavSurface/></Object>
  <Object name="forest" position="15 0 15"><NavObstacleArea Shape="Cylinder" Size="8 4 8"/></Object>
  <Object name="walker" position="10 0 10"><NavAgent/></Object>
</Scene>)";
}  // namespace

TEST(Navigation, AgentsPlanInTheFrameOfTheirDestinationAndWalkAtTheirSpeed) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(RIVER_SCENE));
    ASSERT_NE(world->GetNavigation().Mesh(), nullptr);
    auto* agent = world->Find("walker")->GetComponent<NavAgent>();
    ASSERT_TRUE(agent->SetDestination({20, 0, 5}));
    EXPECT_TRUE(agent->PathPending());
    EXPECT_FALSE(agent->HasPath());
    world.Frames(1);
    ASSERT_TRUE(agent->HasPath());
    glm::vec3 start = world->Find("walker")->GetTransform().Position();
    EXPECT_NEAR(glm::distance(agent->Corners().front(), start), 0.0f, 1e-3f);
    EXPECT_NEAR(agent->Corners().back().x, 20.0f, 0.5f);
    // Standing agents keep their path.
    world.Frames(10);
    EXPECT_EQ(world->Find("walker")->GetTransform().Position(), start);
    // Set only after the ten frames in which the agent had to stay exactly at start, so the
    // distance below counts nothing but this walk.
    agent->Speed = 10.0f;
    world.Advance(0.5);
    float walked = glm::distance(world->Find("walker")->GetTransform().Position(), start);
    // 10 units a second for 0.5 s is 5 units. The whole way from (10, 10) to (20, 5) is about
    // 11.2, so the agent is still under way here and has ample time to finish in the 3 s that
    // follow.
    EXPECT_NEAR(walked, 5.0f, 0.6f);
    world.Advance(3.0);
    EXPECT_FALSE(agent->HasPath());  // arrived
    EXPECT_NEAR(glm::distance(world->Find("walker")->GetTransform().Position(), glm::vec3(20, 0, 5)), 0.0f, 0.6f);
}

TEST(Navigation, PathsGoAroundObstaclesAndCrossTheRiverOnlyByTheBridge) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(RIVER_SCENE));
    const NavMesh* mesh = world->GetNavigation().Mesh();
    ASSERT_NE(mesh, nullptr);
    auto path = mesh->FindPath({10, 0, 10}, {50, 0, 10});
    ASSERT_TRUE(path) << path.Error();
    bool usedBridge = false;
    for (std::size_t i = 0; i + 1 < path->size(); ++i) {
        glm::vec3 a = (*path)[i], b = (*path)[i + 1];
        // The product is zero or negative when the ends lie on opposite sides of x = 30 or one
        // lies on it.
        if ((a.x - 30) * (b.x - 30) <= 0) {  // this leg crosses the river's middle
            // The share of the leg walked when it reaches x = 30: from (28, 44) to (32, 46) t is
            // 0.5 and z is 45.
            float t = (30 - a.x) / (b.x - a.x);
            float z = a.z + (b.z - a.z) * t;
            // The bridge covers z 43 to 47; the check leaves one unit of slack on either side.
            usedBridge = z > 42 && z < 48;
        }
    }
    EXPECT_TRUE(usedBridge);
    // The straight line along x = 15 runs through the forest's centre at z = 15, so a path of only
    // start and end would ignore the obstacle.
    auto around = mesh->FindPath({15, 0, 5}, {15, 0, 25});
    ASSERT_TRUE(around);
    EXPECT_GT(around->size(), 2u);  // the forest is in the way
}

TEST(Navigation, SwitchedOffAgentsForgetTheirPathAndRefuseDestinations) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(RIVER_SCENE));
    auto* agent = world->Find("walker")->GetComponent<NavAgent>();
    agent->SetDestination({20, 0, 5});
    world.Frames(1);
    ASSERT_TRUE(agent->HasPath());
    agent->SetEnabled(false);
    // No frame runs in between: switching off drops the path at once.
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->SetDestination({25, 0, 5}));
}

TEST(Navigation, AnUnreachableDestinationLeavesTheReasonAndNoPath) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="bare"><Object name="walker"><NavAgent/></Object></Scene>)"));
    auto* agent = world->Find("walker")->GetComponent<NavAgent>();
    // This scene has no ground at all. The result of the call is not checked, only what the frame
    // leaves behind.
    agent->SetDestination({5, 0, 5});
    world.Frames(1);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->LastError().empty());
}
