#include "support/TestWorld.h"

#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Physics.h"
#include "platform/Terrain.h"

#include <gtest/gtest.h>

namespace {
class ContactCounter : public Component {
public:
    static constexpr const char* TYPE_NAME = "ContactCounter";
    int Enters = 0;
    int Exits = 0;
    std::string LastOther;
    void OnTriggerEnter(Collider& other) override {
        ++Enters;
        LastOther = other.Object().Name;
    }
    void OnTriggerExit(Collider&) override { ++Exits; }
    static void DescribeFields(FieldTable<ContactCounter>&) {}
};
BANNERET_COMPONENT(ContactCounter);
}  // namespace

TEST(RayCasts, HitTheNearestColliderOfTheMaskedLayersAndPassOverTriggers) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="rays">
        <Object name="trigger" position="0 0 2"><SphereCollider Radius="0.5" IsTrigger="true"/></Object>
        <Object name="near" position="0 0 5" layer="3"><BoxCollider Size="1 1 1"/></Object>
        <Object name="far" position="0 0 10"><SphereCollider Radius="1"/></Object>
      </Scene>)"));
    Physics& physics = world->GetPhysics();
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto all = physics.Raycast(ray);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Object->Name, "near");
    EXPECT_NEAR(all->Distance, 4.5f, 1e-3f);
    auto defaultLayer = physics.Raycast(ray, 1u << 0);
    ASSERT_TRUE(defaultLayer);
    EXPECT_EQ(defaultLayer->Object->Name, "far");
    EXPECT_NEAR(defaultLayer->Point.z, 9.0f, 1e-3f);
    EXPECT_FALSE(physics.Raycast(ray, 1u << 0, 5.0f));
    EXPECT_FALSE(physics.Raycast(Ray{{0, 0, 0}, {0, 1, 0}}));
}

TEST(RayCasts, FromAScreenPointThroughTheCameraReachTheGround) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="ground">
        <Object name="camera" tag="MainCamera" position="50 20 30" rotation="60 0 0"><Camera/></Object>
        <Object name="ground" tag="Map"><Terrain Size="100 100" CellSize="2">
          <Hills><Hill Center="50 50" Radius="20" Height="6"/></Hills></Terrain></Object>
      </Scene>)"));
    Camera* camera = world->MainCamera();
    ASSERT_NE(camera, nullptr);
    // The point the camera shows at a pixel is where a tap on that pixel lands.
    for (glm::vec3 target : {glm::vec3(50, 0, 40), glm::vec3(45, 0, 50), glm::vec3(60, 0, 45)}) {
        target.y = world->FindFirst<Terrain>()->HeightAt(target.x, target.z);
        glm::vec3 screen = camera->WorldToScreen(target);
        auto hit = world->GetPhysics().Raycast(camera->ScreenPointToRay(glm::vec2(screen)), 1u);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->Object->Tag, "Map");
        EXPECT_NEAR(glm::distance(hit->Point, target), 0.0f, 0.05f);
    }
}

TEST(TriggerContacts, EnterAndExitReachBothSidesOnceAndSwitchingOffEndsThem) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="contacts">
        <Object name="sensor"><SphereCollider Radius="2" IsTrigger="true"/><ContactCounter/></Object>
        <Object name="walker" position="10 0 0"><SphereCollider Radius="0.5"/><ContactCounter/></Object>
      </Scene>)"));
    SceneObject* walker = world->Find("walker");
    auto* sensor = world->Find("sensor")->GetComponent<ContactCounter>();
    auto* walkerCounter = walker->GetComponent<ContactCounter>();
    world.Frames(2);
    EXPECT_EQ(sensor->Enters, 0);
    walker->GetTransform().LocalPosition.x = 2.4f;  // spheres of 2 and 0.5 touch within 2.5
    world.Frames(3);
    EXPECT_EQ(sensor->Enters, 1);
    EXPECT_EQ(sensor->LastOther, "walker");
    EXPECT_EQ(walkerCounter->Enters, 1);
    walker->GetTransform().LocalPosition.x = 6.0f;
    world.Frames(1);
    EXPECT_EQ(sensor->Exits, 1);
    EXPECT_EQ(walkerCounter->Exits, 1);
    walker->GetTransform().LocalPosition.x = 0.0f;
    world.Frames(1);
    EXPECT_EQ(sensor->Enters, 2);
    world->Find("sensor")->GetComponent<SphereCollider>()->SetEnabled(false);
    world.Frames(1);
    EXPECT_EQ(sensor->Exits, 2);
    world->Find("sensor")->GetComponent<SphereCollider>()->SetEnabled(true);
    world.Frames(1);
    EXPECT_EQ(sensor->Enters, 3);
}
