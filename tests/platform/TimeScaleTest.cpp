/*
 * Checks that ticks, delayed steps and world time all follow the scaled clock, and that unusable
 * scales fall back to 1.
 */
#include "support/TestWorld.h"

#include "platform/Component.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
// Adds up the frame times its ticks see.
class TickClock : public Component {
public:
    static constexpr const char* TYPE_NAME = "TickClock";
    double Seen = 0.0;
    void Tick(float dt) override { Seen += dt; }
};
}  // namespace

TEST(TimeScale, TicksDelayedStepsAndTheFastForwardRunOnTheScaledClock) {
    TestWorld world;
    SceneObject* owner = world->CreateObject("owner");
    auto* clock = owner->AddComponent<TickClock>();
    world.Frames(1);
    // Drops what the first, unscaled frame added.
    clock->Seen = 0.0;
    world->SetTimeScale(2.0);
    bool ran = false;
    world->After(*owner, 1.0, [&] { ran = true; });
    // One scaled second at 2x is due after 1.0 / 2 = 0.5 real seconds, well below the 5.0 passed
    // in.
    EXPECT_NEAR(world->TimeToNextStep(5.0), 0.5, 1e-9) << "half a second to hand to the frames";
    const double start = world->Time();
    int frames = 0;
    // The limit ends the loop if the step never runs.
    while (!ran && frames < 1000) {
        world->Frame(1.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(frames, 30) << "a one-second wait takes 30 frames of 1/60 s at 2x";
    EXPECT_NEAR(world->Time() - start, 1.0, 1e-5);
    EXPECT_NEAR(clock->Seen, 1.0, 1e-5) << "ticks see the scaled frame time";

    world->SetTimeScale(1.0);
    world->Frame(0.25);
    EXPECT_NEAR(world->Time() - start, 1.25, 1e-5);
}

TEST(TimeScale, AScaleThatIsNoPositiveNumberMeansOne) {
    TestWorld world;
    for (double bad : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // Starts from 4, so a bad value that was merely ignored would leave 4 and fail.
        world->SetTimeScale(4.0);
        world->SetTimeScale(bad);
        EXPECT_EQ(world->TimeScale(), 1.0) << bad;
    }
}
