#include "support/TestWorld.h"

#include "map/Rotation.h"
#include "platform/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

TEST(Spinner, TurnsAboutItsOwnAxesByItsRatesInDegreesPerSecond) {
    TestWorld world;
    // Tipped over a quarter about z, so its own y axis lies along world -x.
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="map">
      <Object name="mill" rotation="0 0 90"><Rotation/></Object>
      <Object name="flag"><Rotation XSpeed="0" YSpeed="0" ZSpeed="-45"/></Object>
    </Scene>)"));
    world.Advance(2.0, 0.1);
    SceneObject* mill = world->Find("mill");
    glm::quat expected = Transform::FromEulerDegrees({0, 0, 90}) * Transform::FromEulerDegrees({0, 20.0f * 2.0f, 0});
    EXPECT_NEAR(glm::dot(mill->GetTransform().Rotation(), expected), 1.0f, 1e-4f);
    glm::vec3 up = mill->GetTransform().Up();
    EXPECT_NEAR(up.x, -1.0f, 1e-4f);  // turning about its own y keeps that axis where it was
    glm::vec3 flagRight = world->Find("flag")->GetTransform().Right();
    float turned = glm::degrees(std::atan2(flagRight.y, flagRight.x));
    EXPECT_NEAR(turned, -45.0f * 2.0f, 1e-2f);
}
