/*
 * Checks the pulse that ButtonMeasure runs on a button's opacity, using a small scene with one
 * object that has an Image and one that has only a Button. Each test steps the world by hand
 * between StartMeasure and EndMeasure and reads the colour back from the component that pulses.
 * The colour held before the start is what EndMeasure has to put back.
 */
#include "map/MapTestWorld.h"

#include "platform/Widget.h"
#include "screens/ButtonMeasure.h"

#include <gtest/gtest.h>

namespace {
const char* BUTTONS = R"(<Scene name="buttons">
  <Object name="tinted" id="tinted"><Image Tint="0.2 0.4 0.6 0.25"/><ButtonMeasure/></Object>
  <Object name="plain" id="plain"><Button Color="1 0.5 0 0.5"/><ButtonMeasure/></Object>
</Scene>)";
}  // namespace

TEST(EndTurnButtonPulse, BlendsToFullOpacityAndBackEveryTwoSecondsAndEndsOnItsStartColour) {
    MapTestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(BUTTONS));
    world->Frame(0.0);
    auto* measure = world->Find("tinted")->GetComponent<ButtonMeasure>();
    auto* image = world->Find("tinted")->GetComponent<Image>();
    measure->StartMeasure();
    struct Sample {
        double Time;  // seconds since the world started
        float Alpha;
    };
    // The alpha moves linearly between 0.25 and 1 and back: halfway up is 0.25 + 0.75 * 0.5 =
    // 0.625, and a quarter second into the second cycle gives 0.25 + 0.75 * 0.25 = 0.4375.
    for (Sample sample :
         {Sample{0.5, 0.625f}, Sample{1.0, 1.0f}, Sample{1.5, 0.625f}, Sample{2.0, 0.25f}, Sample{2.25, 0.4375f}}) {
        // Frame takes a step, not a time, so the clock is subtracted.
        world->Frame(sample.Time - world->Time());
        EXPECT_NEAR(image->Tint.a, sample.Alpha, 1e-4f) << "at " << sample.Time << " s";
        EXPECT_NEAR(image->Tint.r, 0.2f, 1e-6f) << "only the opacity pulses";
    }
    measure->EndMeasure();
    EXPECT_EQ(image->Tint, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
    world->Frame(0.5);
    EXPECT_EQ(image->Tint, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f)) << "no pulse after the end";
}

TEST(EndTurnButtonPulse, ButtonWithoutImagePulsesItsBackground) {
    MapTestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(BUTTONS));
    world->Frame(0.0);
    auto* measure = world->Find("plain")->GetComponent<ButtonMeasure>();
    auto* button = world->Find("plain")->GetComponent<Button>();
    measure->StartMeasure();
    world->Frame(1.0);
    EXPECT_NEAR(button->Color.a, 1.0f, 1e-4f);
    measure->EndMeasure();
    EXPECT_NEAR(button->Color.a, 0.5f, 1e-6f);
}
