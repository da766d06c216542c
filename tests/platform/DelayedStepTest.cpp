/*
 * Pins down when a delayed step runs and when it is dropped. A test schedules lambdas with After
 * against an owner object, moves time on with Frames or Advance, and compares what the lambdas
 * recorded in local variables. After itself must not run a step, even one with no delay.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DelayedSteps, ZeroDelayResumesInTheNextFrameNotTheCurrentOne) {
    TestWorld world;
    SceneObject* owner = world->CreateObject("owner");
    int runs = 0;
    world->After(*owner, 0.0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    world.Frames(1);
    EXPECT_EQ(runs, 1);
    world.Frames(3);
    EXPECT_EQ(runs, 1);
}

TEST(DelayedSteps, RunInOrderOfDueTime) {
    TestWorld world;
    SceneObject* owner = world->CreateObject("owner");
    std::vector<std::string> order;
    world->After(*owner, 0.3, [&] { order.push_back("late"); });
    world->After(*owner, 0.1, [&] { order.push_back("early"); });
    // Has the same delay as the step before it; such ties run in the order they were added.
    world->After(*owner, 0.1, [&] { order.push_back("early too"); });
    world.Advance(0.05);
    EXPECT_TRUE(order.empty());
    world.Advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "early too", "late"}));
}

TEST(DelayedSteps, AreDroppedWhenTheirOwnerIsDestroyedOrHidden) {
    TestWorld world;
    SceneObject* destroyed = world->CreateObject("destroyed");
    SceneObject* hidden = world->CreateObject("hidden");
    SceneObject* kept = world->CreateObject("kept");
    std::vector<std::string> ran;
    world->After(*destroyed, 0.2, [&] { ran.push_back("destroyed"); });
    world->After(*hidden, 0.2, [&] { ran.push_back("hidden"); });
    world->After(*kept, 0.2, [&] { ran.push_back("kept"); });
    world->Destroy(destroyed);
    // The step is already waiting when its owner is hidden, and it still must not run.
    hidden->SetActive(false);
    world.Advance(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST(DelayedSteps, AStepAddedByAStepWaitsForItsOwnTime) {
    TestWorld world;
    SceneObject* owner = world->CreateObject("owner");
    int inner = 0;
    // The first frame runs the outer step, which adds the inner one; its zero delay again means
    // the next frame, so inner rises in the second.
    world->After(*owner, 0.0, [&] { world->After(*owner, 0.0, [&] { ++inner; }); });
    world.Frames(1);
    EXPECT_EQ(inner, 0);
    world.Frames(1);
    EXPECT_EQ(inner, 1);
}

TEST(DelayedSteps, FastForwardReportsTheNextDueStep) {
    TestWorld world;
    SceneObject* owner = world->CreateObject("owner");
    // With nothing waiting, the argument comes back as the limit; a step due in 2 shortens the
    // answer.
    EXPECT_DOUBLE_EQ(world->TimeToNextStep(5.0), 5.0);
    world->After(*owner, 2.0, [] {});
    EXPECT_NEAR(world->TimeToNextStep(5.0), 2.0, 1e-9);
}
