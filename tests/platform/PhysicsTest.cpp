/*
 * Loads small scenes from text and checks what rays hit and which trigger contacts are told. The
 * ray tests query the physics right after loading, without running a frame. The contact tests move
 * or switch colliders, run frames so that the contacts are brought up to date, and then read the
 * counts kept by a small component that sits beside the colliders in the scene.
 */
#include "support/TestComponentEnvironment.h"
#include "support/TestWorld.h"

#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Physics.h"
#include "platform/Terrain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Records the contacts told to the object it sits on, so each side of a contact can be checked on
// its own. The counts are never reset, so the tests compare running totals.
class ContactCounter : public Component {
public:
    static constexpr const char* TYPE_NAME = "ContactCounter";
    int Enters = 0;
    int Exits = 0;
    std::string LastOther;
    std::vector<std::string> Told;  // "+other" for each enter, "-other" for each exit, in order
    void OnTriggerEnter(Collider& other) override {
        ++Enters;
        LastOther = other.Object().Name;
        Told.push_back("+" + LastOther);
    }
    void OnTriggerExit(Collider& other) override {
        ++Exits;
        Told.push_back("-" + other.Object().Name);
    }
    static void DescribeFields(FieldTable<ContactCounter>&) {}
};
BANNERET_TEST_COMPONENT(ContactCounter);
}  // namespace

// The trigger at z = 2 is nearest but is passed over. The box at z = 5 has its near face at 5 -
// 0.5 = 4.5, and the sphere at z = 10 begins at 10 - 1 = 9.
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
    // Bit 0 lets in only layer 0, where objects without a layer attribute are, so the box on layer
    // 3 no longer hides the sphere.
    auto defaultLayer = physics.Raycast(ray, 1u << 0);
    ASSERT_TRUE(defaultLayer);
    EXPECT_EQ(defaultLayer->Object->Name, "far");
    EXPECT_NEAR(defaultLayer->Point.z, 9.0f, 1e-3f);
    // The sphere is in the mask, but its 9 units lie beyond the limit of 5.
    EXPECT_FALSE(physics.Raycast(ray, 1u << 0, 5.0f));
    EXPECT_FALSE(physics.Raycast(Ray{{0, 0, 0}, {0, 1, 0}}));
}

// The far sphere comes first in the scene, so the order of the result has to come from the
// distances. The box "aside" covers x = 3.5 to 4.5 and is missed by a ray along x = 0.
TEST(RayCasts, AllHitsComeNearestFirstWithTheSameMaskAndTriggerRules) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="rays">
        <Object name="far" position="0 0 10"><SphereCollider Radius="1"/></Object>
        <Object name="trigger" position="0 0 2"><SphereCollider Radius="0.5" IsTrigger="true"/></Object>
        <Object name="near" position="0 0 5" layer="3"><BoxCollider Size="1 1 1"/></Object>
        <Object name="aside" position="4 0 5"><BoxCollider Size="1 1 1"/></Object>
      </Scene>)"));
    Physics& physics = world->GetPhysics();
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& hit : hits) out.push_back(hit.Object->Name);
        return out;
    };
    std::vector<RaycastHit> all = physics.RaycastAll(ray);
    EXPECT_EQ(names(all), (std::vector<std::string>{"near", "far"})) << "scene order is not distance order";
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NEAR(all[0].Distance, 4.5f, 1e-3f);
    EXPECT_NEAR(all[1].Distance, 9.0f, 1e-3f);
    EXPECT_EQ(names(physics.RaycastAll(ray, 1u << 0)), (std::vector<std::string>{"far"}));
    EXPECT_EQ(names(physics.RaycastAll(ray, ~0u, 5.0f)), (std::vector<std::string>{"near"}));
    EXPECT_TRUE(physics.RaycastAll(Ray{{0, 0, 0}, {0, 0, 0}}).empty()) << "no direction, no hits";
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
        // All three targets lie within the hill's radius of 20, so their height is taken from the
        // terrain; a target left at y = 0 would not lie on the slope the ray meets.
        target.y = world->FindFirst<Terrain>()->HeightAt(target.x, target.z);
        glm::vec3 screen = camera->WorldToScreen(target);
        // Only x and y of the screen position go into the ray, so the distance has to come from
        // the hit.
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
    // Three frames in touch still give one enter: a lasting contact is not told again.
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
    // The walker still sits at the sensor's centre, so only the switch can end this contact, and
    // switching back on begins a new one.
    world->Find("sensor")->GetComponent<SphereCollider>()->SetEnabled(false);
    world.Frames(1);
    EXPECT_EQ(sensor->Exits, 2);
    world->Find("sensor")->GetComponent<SphereCollider>()->SetEnabled(true);
    world.Frames(1);
    EXPECT_EQ(sensor->Enters, 3);
}

// A long trigger wall along x, path-marker-like trigger spheres strung along it and past its end,
// solid boxes that only touch each other: every pair with a trigger that touches is one contact,
// whatever the order along x; two solids never make one.
TEST(TriggerContacts, EachTouchingPairWithATriggerIsOneContactWhereverItLiesAlongX) {
    TestWorld world;
    // The wall covers x = 0 to 100 and z = -1 to 1. The rocks overlap each other from x = 20 to 22
    // but start at z = 8, clear of the wall.
    std::string objects =
        R"(<Object name="wall" position="50 0 0"><BoxCollider Size="100 2 2" IsTrigger="true"/><ContactCounter/></Object>)"
        R"(<Object name="rockA" position="20 0 10"><BoxCollider Size="4 2 4"/><ContactCounter/></Object>)"
        R"(<Object name="rockB" position="22 0 10"><BoxCollider Size="4 2 4"/><ContactCounter/></Object>)";
    for (int i = 0; i < 12; ++i)  // markers 0.4 apart touch their neighbours; the last three lie past the wall
        objects += "<Object name=\"m" + std::to_string(i) + "\" position=\"" + std::to_string(96.0f + 0.4f * i) +
                   " 0 0\"><SphereCollider Radius=\"0.3\" IsTrigger=\"true\"/><ContactCounter/></Object>";
    ASSERT_TRUE(world->LoadSceneFromText("<Scene name=\"sweep\">" + objects + "</Scene>"));
    world.Frames(2);
    // The wall ends at x = 100: markers up to 100.3 touch it (m0..m10 start at 96 .. 100).
    int touchingWall = 0;
    // Marker m10 stands at 100 and reaches back to 99.7, within the wall; m11 at 100.4 reaches
    // back only to 100.1. That gives 11.
    for (int i = 0; i < 12; ++i)
        if (96.0f + 0.4f * i - 0.3f <= 100.0f) ++touchingWall;
    // Two radii add up to 0.6: neighbours 0.4 apart touch, markers two places apart at 0.8 do not.
    // Twelve in a row make 11 pairs, and with the wall's 11 there are 22 contacts.
    const int neighbourPairs = 11;
    EXPECT_EQ(world->GetPhysics().ContactCount(), static_cast<std::size_t>(touchingWall + neighbourPairs));
    EXPECT_EQ(world->Find("wall")->GetComponent<ContactCounter>()->Enters, touchingWall);
    EXPECT_EQ(world->Find("m0")->GetComponent<ContactCounter>()->Enters, 2) << "the wall and m1";
    EXPECT_EQ(world->Find("m11")->GetComponent<ContactCounter>()->Enters, 1) << "only m10";
    EXPECT_EQ(world->Find("rockA")->GetComponent<ContactCounter>()->Enters, 0) << "two solids make no contact";
}

// Contacts that begin (or end) in the same frame are told in scene order, whatever handle numbers
// the colliders got: a world loaded afresh numbers its objects otherwise than one that has played
// on, and the computer player's sight lists fill in the order they are told.
TEST(TriggerContacts, ContactsOfOneFrameAreToldInSceneOrderNotInHandleOrder) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(R"(<Scene name="order">
        <Object name="sensor"><SphereCollider Radius="5" IsTrigger="true"/><ContactCounter/></Object>
        <Object name="first"/>
        <Object name="second"/>
      </Scene>)"));
    world.Frames(2);
    // Objects are made at x = 20, beyond the 5.5 at which the sensor's sphere touches one of
    // radius 0.5, so no contact begins before the test moves them. A failed instantiation gives
    // null, which the ASSERT after the two calls catches.
    auto made = [&world](const char* name) {
        auto object = world->InstantiateText(std::string("<Object name=\"") + name +
                                             "\" position=\"20 0 0\"><SphereCollider Radius=\"0.5\"/></Object>");
        EXPECT_TRUE(object) << object.Error();
        return object ? *object : nullptr;
    };
    SceneObject* a = made("a");
    SceneObject* b = made("b");
    ASSERT_TRUE(a && b);
    // The object with the higher handle number goes first in the scene, so that the two orders part.
    bool aFirst =
        a->GetComponent<SphereCollider>()->GetHandle().Slot > b->GetComponent<SphereCollider>()->GetHandle().Slot;
    // If a has the higher slot, a goes under "first" and b under "second"; telling contacts by
    // rising slot would then name b first and fail the last check.
    SceneObject* early = aFirst ? a : b;
    SceneObject* late = aFirst ? b : a;
    early->SetParent(world->Find("first"));
    late->SetParent(world->Find("second"));
    world.Frames(2);
    auto* sensor = world->Find("sensor")->GetComponent<ContactCounter>();
    EXPECT_TRUE(sensor->Told.empty());
    // Both move before the one frame runs, so both enters, and later both exits, fall in the same
    // frame and their order is put to the test.
    for (SceneObject* object : {a, b}) object->GetTransform().SetPosition(glm::vec3(1.0f, 0.0f, 0.0f));
    world.Frames(1);
    for (SceneObject* object : {a, b}) object->GetTransform().SetPosition(glm::vec3(20.0f, 0.0f, 0.0f));
    world.Frames(1);
    const std::string e = early->Name, l = late->Name;
    EXPECT_EQ(sensor->Told, (std::vector<std::string>{"+" + e, "+" + l, "-" + e, "-" + l}));
}
