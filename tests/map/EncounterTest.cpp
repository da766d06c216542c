/*
 * Turns meetings on a map into battles and checks what each meeting costs, shows and leaves
 * behind. Encounters builds one small world per test or case and hands out heroes, squads and
 * places by name. A test then starts a battle directly, through StartAttack or CreateBattle, or
 * sends a hero walking into another object's volume. Tests that need an outcome arm one side's
 * leader, run until the battle state reaches End, and inspect the map, the records and the camera.
 * The battle controller holds the shared state: teams, last scene, last camera and records.
 */
#include "map/MapEventRecorder.h"
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "battle/BattleController.h"
#include "battle/BattleFixture.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/AiHeroController.h"
#include "map/DrawPath.h"
#include "map/MapBattle.h"
#include "map/MapCastle.h"
#include "map/MapCatacombs.h"
#include "map/MapUnite.h"
#include "map/PointIndicator.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/MeshRenderer.h"
#include "platform/NavMesh.h"
#include "platform/Navigation.h"
#include "platform/Random.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/Attack.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <functional>
#include <memory>
#include <optional>

using battle_fixture::RecordingPresenter;
using namespace map_scenes;

namespace {
// Same value as the RedMaterial given to the markers below, so a dash's colour can be compared
// exactly.
const glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};

// The root object carries the given name, and SceneName() later reads it back. That is how a test
// tells which template a battle was built from: "battles/Camp" yields a root called "Camp". The
// camera child gives each scene a view of its own to switch to.
std::string SceneTemplate(const std::string& name) {
    return "<Template><Object name=\"" + name + "\"><Object name=\"" + name +
           "-camera\" tag=\"MainCamera\"><Camera/></Object></Object></Template>";
}
// A path marker that meets contact spheres.
std::string TouchingMarker(const std::string& name) {
    return "<Template><Object name=\"" + name +
           "\"><PointIndicator RedMaterial=\"1 0 0 1\"/>"
           "<SphereCollider IsTrigger=\"true\" Radius=\"0.3\"/>"
           "<MeshRenderer Shape=\"Sphere\" Size=\"0.3 0.3 0.3\" Material=\"0 1 0 1\"/></Object></Template>";
}
// Starts from the shared marker templates and puts touching versions under the keys map/Point,
// map/Line and map/Finish, replacing whatever those keys held. The five battle scenes are added
// under battles/, the prefix used by the scene paths in the fixture and in the test cases.
std::map<std::string, std::string> Templates() {
    auto templates = MarkerTemplates();
    for (const char* name : {"Point", "Line", "Finish"}) templates["map/" + std::string(name)] = TouchingMarker(name);
    for (const char* name : {"Camp", "Duel", "Walls", "Gates", "Crypt"})
        templates["battles/" + std::string(name)] = SceneTemplate(name);
    return templates;
}

// The human player's heroes h1 (selected) and h3, the computer player's hero h2, the neutral
// squad "wolves", the castle "keep" with a garrison, the catacombs "crypt" with guards, and a
// battle controller; every squad of one unit. Walking heroes carry a body that enters spheres.
class Encounters {
public:
    // humanAttributes is pasted unchanged into the human player's PlayerController element, so it
    // must be well-formed attribute text such as AIExceptions="#wolves". Left empty, it adds
    // nothing.
    explicit Encounters(const std::string& humanAttributes = "") {
        // Many tests do arithmetic on these positions. h1 at (10, 0, 10) and h2 at (30, 0, 10)
        // stand 20 apart along x, and the wolves at (10, 0, 30) stand 20 from h1 along z with a
        // trigger of radius 2. Moving one of them changes where contacts happen and which dashes
        // turn red.
        std::string body =
            std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
            R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#h1;#h3" TargetMapHero="#h1" )" +
            humanAttributes + "/></Object>" +
            R"(<Object name="enemy" id="enemy"><PlayerController MapHeroes="#h2"/></Object>)" + Hero("h1", "10 0 10") +
            Hero("h3", "50 0 50") + Hero("h2", "30 0 10") +
            R"(<Object name="wolves" id="wolves" position="10 0 30"><MapUnite Name="Wolves"/><Inventory/>)"
            R"(<SphereCollider IsTrigger="true" Radius="2"/>)"
            R"(<Object name="bone-charm"><ItemInventory ItemType="Artifact"/></Object>)"
            R"(<Object name="pack"><UniteSquad/><Object name="wolf"><UniteProperties Hp="1" MaxHp="1"/></Object></Object></Object>)"
            R"(<Object name="keep" id="keep" position="45 0 25"><MapCastle Name="Keep" GarrisonPoint="#keep-gate" )"
            R"(GatesBattleScenePrefab="battles/Gates" CastleBattleScenePrefab="battles/Walls"/>)"
            R"(<Object name="keep-gate" id="keep-gate" position="0 0 -3"/>)"
            R"(<Object name="garrison"><UniteSquad InCastle="true"/><Object name="guard"><UniteProperties Hp="1" MaxHp="1"/></Object></Object></Object>)"
            R"(<Object name="crypt" position="20 0 45"><MapCatacombs Name="Crypt" GatesPoint="#crypt-gate" BattleScenePrefab="battles/Crypt"/>)"
            R"(<Object name="crypt-gate" id="crypt-gate" position="0 0 -2"/>)"
            R"(<Object name="guards"><UniteSquad/><Object name="ghoul"><UniteProperties Hp="1" MaxHp="1"/></Object></Object></Object>)"
            R"(<Object name="battle"><BattleController/></Object>)";
        auto loaded = world->LoadSceneFromText(Scene(body));
        // A fatal ASSERT cannot be used in a constructor, so a failed load is only reported here
        // and the lookups below still run.
        EXPECT_TRUE(loaded) << loaded.Error();
        world.Advance(0.2);
        battle = world->FindFirst<BattleController>(true);
        mapCamera = world->Find("camera")->GetComponent<Camera>();
        for (const char* name : {"h1", "h2", "h3"}) world->Find(name)->AddComponent<BoxCollider>();
    }
    // The second argument of Find includes deactivated objects, which matters once a beaten hero
    // has left the map. The result is dereferenced unchecked, so a hero that may already be
    // destroyed has to be looked up through the world instead.
    DrawPath* HeroNamed(const std::string& name) { return world->Find(name, true)->GetComponent<DrawPath>(); }
    // Goes through the hero rather than an object name, so it gives the squad the hero holds at
    // the moment of the call.
    UniteSquad* SquadOf(const std::string& hero) { return HeroNamed(hero)->CurrentUniteSquad(); }
    UniteSquad* Squad(const std::string& name) { return world->Find(name, true)->GetComponent<UniteSquad>(); }
    // Beaten wolves are deactivated rather than destroyed at once, hence the lookup that includes
    // inactive objects.
    MapUnite* Wolves() { return world->Find("wolves", true)->GetComponent<MapUnite>(); }
    MapCastle* Keep() { return world->Find("keep")->GetComponent<MapCastle>(); }
    MapCatacombs* Crypt() { return world->Find("crypt")->GetComponent<MapCatacombs>(); }
    // The placeholder lets a comparison fail with readable text when no scene exists, instead of
    // dereferencing null.
    std::string SceneName() {
        SceneObject* scene = battle->LastBattleScene.Get();
        return scene ? scene->Name : "(none)";
    }
    // Gives a unit a strike it never misses with.
    void Arm(const std::string& unitName, int damage) {
        // The sword must be attached and given its damage before InitAttacks runs, which is why
        // that call comes last. The tests pass 500 damage, far more than the single hit point of
        // the wolf, the guard or the ghoul.
        UniteProperties* unit = world->Find(unitName, true)->GetComponent<UniteProperties>();
        Attack* sword = unit->Object().CreateChild("sword")->AddComponent<Attack>();
        sword->Damage = damage;
        unit->Accuracy = 95;
        unit->InitAttacks();
    }
    void Weaken(const std::string& unitName) {
        UniteProperties* unit = world->Find(unitName, true)->GetComponent<UniteProperties>();
        unit->Hp = 1;
        unit->MaxHp = 1;
    }
    // Returns false if the battle has not reached End within the limit of 30, so callers assert
    // the result before looking at a winner.
    bool FightToTheEnd() {
        return world.RunUntil([&] { return battle->BattleState == BattleController::BattleStates::End; }, 30.0);
    }
    // Compares by distance with a tolerance of 0.01, because positions are floats. An empty list
    // gives false.
    bool IsIn(const std::vector<glm::vec3>& bodies, const glm::vec3& at) {
        for (const glm::vec3& body : bodies)
            if (glm::distance(body, at) < 0.01f) return true;
        return false;
    }

    // The world owns the objects. The two pointers below only borrow from it, and are filled in by
    // the constructor once the scene is loaded.
    MapTestWorld world{Templates()};
    BattleController* battle = nullptr;
    Camera* mapCamera = nullptr;
};
}  // namespace

// Each row sets up its own variation in Start and returns whether the battle was accepted. The
// checks after it are the same for every kind of defender: teams, scene, cost and camera.
TEST(Encounter, EachKindOfEncounterStartsItsBattleInItsSceneAndCostsTheAttacker25) {
    struct Case {
        const char* Name;
        std::function<bool(Encounters&)> Start;
        const char* Scene;
        const char* Defender;  // squad object
    };
    const std::vector<Case> cases = {
        {"neutral squad, no scene of its own", [](Encounters& e) { return e.Wolves()->StartAttack(e.HeroNamed("h1")); },
         "RoadBattleScene1", "pack"},
        {"neutral squad with a scene path",
         [](Encounters& e) {
             // Both the path and the template are set, to different scenes. Camp is expected, so
             // BattleScenePath takes precedence over BattleScenePrefab.
             e.Wolves()->BattleScenePath = "battles/Camp";
             e.Wolves()->BattleScenePrefab.Path = "battles/Crypt";
             return e.Wolves()->StartAttack(e.HeroNamed("h1"));
         },
         "Camp", "pack"},
        {"neutral squad with a scene template",
         [](Encounters& e) {
             e.Wolves()->BattleScenePrefab.Path = "battles/Camp";
             return e.Wolves()->StartAttack(e.HeroNamed("h1"));
         },
         "Camp", "pack"},
        {"enemy hero, the defender's scene",
         [](Encounters& e) {
             // Both heroes name a scene here and Duel is expected, so the defender's choice wins.
             // CreateBattle is called on the defender and takes the attacker's squad.
             e.HeroNamed("h1")->BattleScenePath = "battles/Crypt";
             e.HeroNamed("h2")->BattleScenePath = "battles/Duel";
             return e.HeroNamed("h2")->CreateBattle(e.SquadOf("h1"), true);
         },
         "Duel", "h2-squad"},
        {"enemy hero without a scene, the attacker's",
         [](Encounters& e) {
             e.HeroNamed("h1")->BattleScenePath = "battles/Camp";
             // Clearing the defender's path leaves only the attacker's Camp to fall back on.
             e.HeroNamed("h2")->BattleScenePath.clear();
             return e.HeroNamed("h2")->CreateBattle(e.SquadOf("h1"), true);
         },
         "Camp", "h2-squad"},
        {"castle garrison", [](Encounters& e) { return e.Keep()->StartAttack(e.HeroNamed("h1")); }, "Walls",
         "garrison"},
        {"hero garrisoned in a castle",
         [](Encounters& e) {
             // With h2 inside, the castle is defended by h2's squad in the Gates scene, while the
             // garrison alone fights in Walls. The garrison squad is still alive but is not the
             // one put in Team2.
             e.HeroNamed("h2")->HeroToGarrison(e.Keep());
             return e.Keep()->StartAttack(e.HeroNamed("h1"));
         },
         "Gates", "h2-squad"},
        {"guarded catacombs", [](Encounters& e) { return e.Crypt()->StartAttack(e.HeroNamed("h1")); }, "Crypt",
         "guards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh world for each row keeps one battle's state, such as a running fight that would
        // refuse the next, out of the following row.
        auto e = std::make_unique<Encounters>();
        DrawPath* attacker = e->HeroNamed("h1");
        // 60 is well above the cost, so the exact charge shows: 60 - 25 = 35. A starting value
        // below 25 would end at zero and hide it.
        attacker->CurrentStrokeRange = 60.0f;
        ASSERT_TRUE(c.Start(*e));
        EXPECT_EQ(e->battle->BattleState, BattleController::BattleStates::Battle);
        EXPECT_EQ(e->SceneName(), c.Scene);
        EXPECT_EQ(e->battle->Team1.Get(), e->SquadOf("h1"));
        EXPECT_EQ(e->battle->Team2.Get(), e->Squad(c.Defender));
        EXPECT_FLOAT_EQ(attacker->CurrentStrokeRange, 35.0f);
        EXPECT_TRUE(attacker->InBattle);
        // The human player's hero attacks: the view is in the battle scene.
        EXPECT_FALSE(e->mapCamera->Enabled());
        ASSERT_NE(e->battle->LastBattleCamera.Get(), nullptr);
        EXPECT_TRUE(e->battle->LastBattleCamera->Enabled());
        // (30, 0, 30) lies in the midst of the objects the fixture places, so the scene's root has
        // to be more than 500 units away from them.
        EXPECT_GT(glm::distance(e->battle->LastBattleScene->GetTransform().Position(), glm::vec3(30.0f, 0.0f, 30.0f)),
                  500.0f)
            << "the battle is built away from the map";
    }
}

TEST(Encounter, ABattleStartStepsTheAttackerBackAndNeverTakesTheAllowanceBelowZero) {
    struct Case {
        float Allowance;
        glm::vec3 TargetOffset;  // from the attacker; none: no target
        bool WithTarget;
        float AllowanceAfter;
        glm::vec3 Step;
    };
    // The hero moves 2 units away from the target on each axis where the offset is large, and not
    // at all where it is only 0.5: offset (-5, 0, 0.5) gives step (2, 0, 0), while (5, 0, 5) moves
    // it on both axes. Without a target it steps to -2 on x. The allowance drops by 25 with a
    // floor of zero, so 10 becomes 0 and 30 becomes 5.
    const std::vector<Case> cases = {
        {10.0f, {5.0f, 0.0f, 5.0f}, true, 0.0f, {-2.0f, 0.0f, -2.0f}},
        {60.0f, {-5.0f, 0.0f, 0.5f}, true, 35.0f, {2.0f, 0.0f, 0.0f}},
        {25.0f, {0.5f, 0.0f, -3.0f}, true, 0.0f, {0.0f, 0.0f, 2.0f}},
        {30.0f, {}, false, 5.0f, {-2.0f, 0.0f, 0.0f}},
    };
    Encounters e;
    DrawPath* hero = e.HeroNamed("h1");
    SceneObject* target = e.world->CreateObject("target");
    for (const Case& c : cases) {
        // One hero serves all rows, and the previous row left InBattle set. Without the reset, the
        // check after the call would pass on the old value.
        hero->InBattle = false;
        hero->CurrentStrokeRange = c.Allowance;
        // The hero's position carries over from row to row, so the target is placed and the step
        // measured relative to wherever the hero stands now.
        glm::vec3 start = hero->GetTransform().Position();
        target->GetTransform().SetPosition(start + c.TargetOffset);
        hero->ProcessBattleStart(c.WithTarget ? target : nullptr);
        EXPECT_TRUE(hero->InBattle);
        EXPECT_FLOAT_EQ(hero->CurrentStrokeRange, c.AllowanceAfter);
        glm::vec3 step = hero->GetTransform().Position() - start;
        EXPECT_NEAR(glm::distance(step, c.Step), 0.0f, 1e-4f) << step.x << " " << step.z;
    }
}

// By the edge of the walkable ground the step back stops where the ground ends: the attacker is
// never put where no path starts from (it would stand off the mesh for the rest of the game).
TEST(Encounter, ABattleStartStepsTheAttackerBackNoFartherThanTheWalkableGround) {
    struct Case {
        glm::vec3 Start;
        glm::vec3 TargetOffset;
    };
    // A full step of 2 would carry the hero from x 2.5 to x 0.5, from z 57.5 to z 59.5, or to
    // (0.5, 0.5) in the corner. The step has to be cut short where that lies beyond the mesh.
    const std::vector<Case> cases = {
        {{2.5f, 0.0f, 30.0f}, {5.0f, 0.0f, 0.0f}},    // the west edge behind it
        {{30.0f, 0.0f, 57.5f}, {0.0f, 0.0f, -5.0f}},  // the north edge behind it
        {{2.5f, 0.0f, 2.5f}, {5.0f, 0.0f, 5.0f}},     // a corner behind it
    };
    Encounters e;
    const NavMesh* mesh = e.world->GetNavigation().Mesh();
    ASSERT_NE(mesh, nullptr);
    DrawPath* hero = e.HeroNamed("h1");
    SceneObject* target = e.world->CreateObject("target");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Start.x) + " " + std::to_string(c.Start.z));
        hero->InBattle = false;
        hero->GetTransform().SetPosition(c.Start);
        target->GetTransform().SetPosition(c.Start + c.TargetOffset);
        hero->ProcessBattleStart(target);
        glm::vec3 at = hero->GetTransform().Position();
        // A point on the mesh is its own nearest point, so the gap must be close to zero. Only x
        // and z are compared, which leaves differences in height out of it.
        std::optional<glm::vec3> nearest = mesh->NearestPoint(at);
        ASSERT_TRUE(nearest.has_value());
        EXPECT_LT(std::hypot(nearest->x - at.x, nearest->z - at.z), 0.01f) << at.x << " " << at.z;
        // It still steps away from the target as far as the ground lets it.
        EXPECT_GT(glm::distance(at, target->GetTransform().Position()), glm::length(c.TargetOffset));
    }
}

// The first world tries two more battles while h1 fights the wolves, and the running battle must
// keep its team, its scene and everyone's allowance. The second world has no battle running but
// removes the wolves' squad, so the refusal there can only come from the lack of a defender.
TEST(Encounter, ABattleIsRefusedWhileAnotherRunsAndWithoutADefendingSquad) {
    Encounters e;
    ASSERT_TRUE(e.Wolves()->StartAttack(e.HeroNamed("h1")));
    SceneObject* scene = e.battle->LastBattleScene.Get();
    // Read before the refused attempts, so that a charge made by a failed start would show as a
    // difference.
    float allowance = e.HeroNamed("h2")->CurrentStrokeRange;
    EXPECT_FALSE(e.Crypt()->StartAttack(e.HeroNamed("h2")));
    EXPECT_FALSE(e.HeroNamed("h3")->CreateBattle(e.SquadOf("h2"), false));
    EXPECT_EQ(e.battle->Team1.Get(), e.SquadOf("h1"));
    EXPECT_EQ(e.battle->LastBattleScene.Get(), scene);
    EXPECT_FLOAT_EQ(e.HeroNamed("h2")->CurrentStrokeRange, allowance) << "a refused battle costs nothing";
    EXPECT_FALSE(e.HeroNamed("h3")->InBattle);

    Encounters empty;
    // Only the squad object goes. The wolves object and its MapUnite stay, and a frame passes
    // before the attack is tried.
    empty.world->Destroy(empty.world->Find("pack"));
    empty.world.Frames(1);
    EXPECT_FALSE(empty.Wolves()->StartAttack(empty.HeroNamed("h1")));
    EXPECT_NE(empty.battle->BattleState, BattleController::BattleStates::Battle);
}

// The distance is judged when the runner enters the sphere. From x 10 towards x 27, it meets a
// sphere of radius 7 around x 30 at roughly x 23, about 7 away, and the battle starts. With radius
// 9 it enters at about x 21, which is too far, and walking on to 3 units from h2 does not start
// one later.
TEST(Encounter, ARunningHeroMeetsAStandingEnemyInsideItsSphereOnlyWhenCloserThan8) {
    struct Case {
        float Radius;
        bool Battle;
    };
    for (const Case& c : std::vector<Case>{{7.0f, true}, {9.0f, false}}) {
        SCOPED_TRACE(c.Radius);
        Encounters e;
        DrawPath* runner = e.HeroNamed("h1");
        DrawPath* standing = e.HeroNamed("h2");
        // These two checks guard the setup: the contact under test is with the standing hero's
        // sphere, not one carried by the runner.
        ASSERT_TRUE(standing->SphereCollider->Enabled()) << "another player's hero carries an enabled sphere";
        ASSERT_FALSE(runner->SphereCollider->Enabled()) << "the acting player's heroes do not";
        standing->SphereCollider->Radius = c.Radius;
        // Passing true sends the hero walking, while false, as in the path test further down, only
        // plans the route.
        runner->SetDestination({27.0f, 0.0f, 10.0f}, true);
        // The result is not asserted, because running into the time limit is the expected outcome
        // for radius 9.
        e.world.RunUntil([&] { return e.battle->BattleState == BattleController::BattleStates::Battle; }, 5.0);
        if (c.Battle) {
            ASSERT_EQ(e.battle->BattleState, BattleController::BattleStates::Battle);
            EXPECT_EQ(e.battle->Team1.Get(), e.SquadOf("h1"));
            EXPECT_EQ(e.battle->Team2.Get(), e.SquadOf("h2"));
            EXPECT_FALSE(runner->IsRunnig());
            EXPECT_TRUE(standing->InBattle);
            EXPECT_FALSE(e.mapCamera->Enabled()) << "the human player watches";
        } else {
            EXPECT_NE(e.battle->BattleState, BattleController::BattleStates::Battle)
                << "entered at more than 8 units; staying inside tests nothing more";
        }
    }
}

// The wolves' volume reaches from z 28 to z 32 on the hero's line, so a destination of z 29 lies
// inside it and the hero must enter. The excepted run takes the same walk, which makes the
// player's AIExceptions entry the only difference.
TEST(Encounter, ARunningHeroEnteringANeutralSquadsVolumeAttacksItUnlessItIsAnAIException) {
    for (bool exception : {false, true}) {
        SCOPED_TRACE(exception);
        Encounters e(exception ? R"(AIExceptions="#wolves")" : "");
        DrawPath* hero = e.HeroNamed("h1");
        hero->SetDestination({10.0f, 0.0f, 29.0f}, true);
        e.world.RunUntil([&] { return e.battle->BattleState == BattleController::BattleStates::Battle; }, 5.0);
        if (exception) {
            EXPECT_NE(e.battle->BattleState, BattleController::BattleStates::Battle);
            // The checks below describe a battle that took place, so the excepted run ends here.
            continue;
        }
        ASSERT_EQ(e.battle->BattleState, BattleController::BattleStates::Battle);
        EXPECT_EQ(e.battle->Team1.Get(), e.SquadOf("h1"));
        EXPECT_EQ(e.battle->Team2.Get(), e.Squad("pack"));
        EXPECT_EQ(e.Wolves()->LastDrawPath(), hero);
    }
}

// A hero's vision volume (a child object reaching far out) sees other heroes by their own bodies:
// another hero's vision volume overlapping it is no hero seen.
TEST(Encounter, AHerosVisionVolumeSeesAnotherPlayersHeroByItsBodyNotByItsVisionVolume) {
    // Two volumes of radius 12 overlap when their centres are 20 apart, since 12 + 12 = 24, yet
    // each hero's body is 20 from the other's centre and so outside. Moving h2 to x 18 brings the
    // distance down to 8, and each body is then inside the other's volume.
    Encounters e;
    auto addVision = [&e](const std::string& name) {
        SceneObject* vision = e.world->Find(name)->CreateChild(name + "-vision");
        AiHeroController* seen = vision->AddComponent<AiHeroController>();
        ::SphereCollider* sphere = vision->AddComponent<::SphereCollider>();
        sphere->IsTrigger = true;
        sphere->Radius = 12.0f;
        return seen;
    };
    // The enemy's hero 20 units from h1: their volumes overlap, their bodies stay out of them.
    e.HeroNamed("h1")->GetTransform().SetPosition({10.0f, 0.0f, 10.0f});
    e.HeroNamed("h2")->GetTransform().SetPosition({30.0f, 0.0f, 10.0f});
    AiHeroController* vision = addVision("h1");
    AiHeroController* other = addVision("h2");
    // Contacts are found while the world runs, so a few frames must pass after the volumes are
    // added, and again after h2 is moved, before the lists are read.
    e.world.Frames(3);
    EXPECT_TRUE(vision->Heroes.empty()) << "h2's vision volume counted as h2";
    EXPECT_TRUE(other->Heroes.empty()) << "h1's vision volume counted as h1";
    // h2 itself comes within sight of h1 (and h1 of h2).
    e.HeroNamed("h2")->GetTransform().SetPosition({18.0f, 0.0f, 10.0f});
    e.world.Frames(3);
    // The size is asserted first because indexing an empty list would be undefined behaviour.
    ASSERT_EQ(vision->Heroes.size(), 1u);
    EXPECT_EQ(vision->Heroes[0].Get(), e.HeroNamed("h2"));
    ASSERT_EQ(other->Heroes.size(), 1u);
    EXPECT_EQ(other->Heroes[0].Get(), e.HeroNamed("h1"));
}

// A hero's vision volume only sees a neutral squad: the battle starts when the hero's own body
// meets the squad's volume, not when the volume reaching far out touches it.
TEST(Encounter, AHerosVisionVolumeSeesANeutralSquadAndOnlyTheHeroItselfMeetsIt) {
    Encounters e;
    SceneObject* object = e.world->Find("h1")->CreateChild("h1-vision");
    AiHeroController* vision = object->AddComponent<AiHeroController>();
    ::SphereCollider* sphere = object->AddComponent<::SphereCollider>();
    sphere->IsTrigger = true;
    sphere->Radius = 12.0f;
    DrawPath* hero = e.HeroNamed("h1");
    hero->SetDestination({10.0f, 0.0f, 29.0f}, true);
    bool sawFirst = false;
    // A distance cannot be negative, so -1 marks that no battle has started yet.
    float metAt = -1.0f;
    e.world.RunUntil(
        [&] {
            bool fighting = e.battle->BattleState == BattleController::BattleStates::Battle;
            // Sight counts only while no battle is running. Otherwise wolves noticed in the very
            // frame of the battle start would pass as seen beforehand.
            if (!fighting) sawFirst |= !vision->MapUnites.empty();
            // Measured as soon as the battle is noticed, when the attacker has already stepped
            // back. A body contact gives about 2 + 2 plus the size of the body, under 5. A start
            // from the vision volume would come at about 12 + 2 = 14 units, before any step back.
            if (fighting && metAt < 0.0f)
                metAt = glm::distance(hero->GetTransform().Position(), e.Wolves()->GetTransform().Position());
            return fighting;
        },
        5.0);
    ASSERT_GE(metAt, 0.0f) << "the hero never met the wolves";
    EXPECT_TRUE(sawFirst) << "the volume sees the wolves before the hero meets them";
    // The wolves' volume has a radius of 2 and the attacker steps back 2 at the battle start.
    EXPECT_LT(metAt, 5.0f) << "the battle started when only the vision volume touched the wolves";
}

// The route runs straight along z 10 from x 10 to x 45, through h2's sphere, which covers x 28 to
// x 32. The allowance of 24 is set below the 35 units of the route, so the far end can lie out of
// reach.
TEST(Encounter, ThePlannedPathTurnsRedFromTheFirstMarkerInsideAnEnemySphereButNotBeyondTheAllowance) {
    Encounters e;
    DrawPath* hero = e.HeroNamed("h1");
    e.HeroNamed("h2")->SphereCollider->Radius = 2.0f;
    hero->CurrentStrokeRange = 24.0f;
    hero->SetDestination({45.0f, 0.0f, 10.0f}, false);
    e.world.Frames(3);
    ASSERT_GT(hero->Points().size(), 1u);
    ASSERT_GT(hero->Lines().size(), 10u);
    // Works as a latch: -1 until the first red dash, then that dash's index. It relies on Lines()
    // running from the hero towards the destination.
    int firstRed = -1;
    int reds = 0;
    for (const auto& dash : hero->Lines()) {
        PointIndicator* marker = dash->GetComponent<PointIndicator>();
        bool red = dash->GetComponent<MeshRenderer>()->SharedMaterial.Color == RED;
        float x = dash->GetTransform().Position().x;
        if (red && firstRed < 0) firstRed = marker->LineIndex;
        reds += red ? 1 : 0;
        if (marker->NoStepsForThis) {
            EXPECT_FALSE(red) << "beyond the allowance stays white";
        }
        // A marker's own sphere has a radius of 0.3, so the first contact comes near x 27.7. The
        // bound of 27 leaves some slack for the spacing of the dashes.
        if (x < 27.0f) {
            EXPECT_FALSE(red) << "before the sphere: dash at x " << x;
        }
        // Red does not end where the path leaves the sphere at x 32. It goes on for as long as the
        // allowance reaches.
        if (firstRed >= 0 && !marker->NoStepsForThis) {
            EXPECT_TRUE(red) << "after the first touch: dash at x " << x;
        }
    }
    // The rule about dashes after the first touch is never applied if nothing turns red, so this
    // keeps the loop from passing without testing it.
    EXPECT_GT(reds, 0);
    // An own hero's sphere never marks the path.
    Encounters own;
    // h3 takes the place h2 had on the route, and h2 is moved to z 50, well clear of it. The only
    // sphere left for the markers to touch there belongs to a hero of the same player.
    DrawPath* friendly = own.HeroNamed("h3");
    friendly->GetTransform().SetPosition({30.0f, 0.0f, 10.0f});
    own.HeroNamed("h2")->GetTransform().SetPosition({30.0f, 0.0f, 50.0f});
    // Heroes of the acting player have their sphere disabled, as the running-hero test asserts. It
    // is switched on here so that the path stays unmarked because of ownership and not because
    // there is nothing to touch.
    friendly->SphereCollider->SetEnabled(true);
    friendly->SphereCollider->Radius = 2.0f;
    own.HeroNamed("h1")->SetDestination({45.0f, 0.0f, 10.0f}, false);
    own.world.Frames(3);
    for (const auto& dash : own.HeroNamed("h1")->Lines())
        EXPECT_NE(dash->GetComponent<MeshRenderer>()->SharedMaterial.Color, RED);
}

// The bag is added before the fight so that the winner has somewhere to receive the loot.
// bone-charm begins as a child of the wolves and must end up as a child of the object holding the
// bag, as well as being listed in it.
TEST(Encounter, ABeatenNeutralSquadLeavesItsLootAndADeadBodyAndTheMapComesBack) {
    Encounters e;
    Inventory* bag = e.world->Find("h1")->AddComponent<Inventory>();
    e.Arm("h1-leader", 500);
    glm::vec3 camp = e.world->Find("wolves")->GetTransform().Position();
    ASSERT_TRUE(e.Wolves()->StartAttack(e.HeroNamed("h1")));
    SceneObject* scene = e.battle->LastBattleScene.Get();
    ASSERT_TRUE(e.FightToTheEnd());
    // The return to the map, with the scene removed and the camera switched back, is checked a
    // couple of frames after the battle reaches End.
    e.world.Frames(2);
    EXPECT_EQ(e.battle->LastResult().Winner, e.SquadOf("h1"));
    EXPECT_FALSE(e.world->Find("wolves", true)->ActiveSelf());
    EXPECT_TRUE(e.IsIn(MainController::CurrentMainController->DeadBodies, camp));
    ASSERT_EQ(bag->Items.size(), 1u) << "the loot goes to the winner";
    EXPECT_EQ(e.world->Find("bone-charm", true)->Parent(), &bag->Object());
    EXPECT_TRUE(e.mapCamera->Enabled()) << "back to the map";
    EXPECT_EQ(e.battle->LastBattleScene.Get(), nullptr);
    EXPECT_EQ(e.world->Find(scene ? "RoadBattleScene1" : "-", true), nullptr) << "the battle scene is gone";
    EXPECT_FALSE(e.HeroNamed("h1")->InBattle);
    ASSERT_EQ(e.battle->BattleRecords.size(), 1u);
    // The record uses the display name from MapUnite, "Wolves", and not the object's name
    // "wolves".
    EXPECT_EQ(e.battle->BattleRecords[0].Defender, "Wolves");
    EXPECT_EQ(e.battle->BattleRecords[0].Winner, e.battle->BattleRecords[0].Attacker);
}

// The hoard is built by hand: the relic is both a child of the crypt and an entry in its Items.
// Winning has to move it on both counts, leaving the old list empty. Unlike the wolves, the crypt
// stays active and adds no dead body at its position.
TEST(Encounter, BeatenCatacombGuardsGiveUpTheHoardAndTheCatacombsStayExploredWithoutABody) {
    Encounters e;
    Inventory* bag = e.world->Find("h1")->AddComponent<Inventory>();
    SceneObject* crypt = e.world->Find("crypt");
    Inventory* hoard = crypt->AddComponent<Inventory>();
    ItemInventory* relic = crypt->CreateChild("relic")->AddComponent<ItemInventory>();
    hoard->Items.emplace_back(relic);
    e.Arm("h1-leader", 500);
    ASSERT_TRUE(e.Crypt()->CreateBattle(e.SquadOf("h1"), true));
    ASSERT_TRUE(e.FightToTheEnd());
    e.world.Frames(2);
    EXPECT_EQ(e.battle->LastResult().Winner, e.SquadOf("h1"));
    ASSERT_EQ(bag->Items.size(), 1u) << "the hoard goes to the winner";
    EXPECT_EQ(bag->Items[0].Get(), relic);
    EXPECT_EQ(relic->Object().Parent(), &bag->Object());
    EXPECT_TRUE(hoard->Items.empty());
    EXPECT_TRUE(crypt->ActiveSelf()) << "catacombs stay on the map";
    EXPECT_FALSE(e.Crypt()->IsGuarded());
    EXPECT_FALSE(e.IsIn(MainController::CurrentMainController->DeadBodies, crypt->GetTransform().Position()));
    EXPECT_FALSE(e.Crypt()->ReachTo(e.HeroNamed("h1"), e.world->Find("crypt-gate")))
        << "explored catacombs start no second battle";
}

// h1 is the defender here, since CreateBattle is called on it with h2's squad, and h2's armed
// leader beats it. Its position is noted beforehand, because that is where the body must lie.
TEST(Encounter, ABeatenHeroLeavesTheMapWithADeadBodyAndItsPlayerSelectsTheNextHero) {
    Encounters e;
    e.Arm("h2-leader", 500);
    DrawPath* beaten = e.HeroNamed("h1");
    glm::vec3 at = beaten->GetTransform().Position();
    ASSERT_TRUE(beaten->CreateBattle(e.SquadOf("h2"), false));
    ASSERT_TRUE(e.FightToTheEnd());
    PlayerController* human = MainController::CurrentUserPlayer();
    ASSERT_EQ(human->MapHeroes.size(), 1u);
    EXPECT_EQ(human->MapHeroes[0].Get(), e.HeroNamed("h3"));
    EXPECT_EQ(human->TargetMapHero.Get(), e.HeroNamed("h3"));
    // Removal has two stages: the beaten hero is deactivated first, and the object is destroyed
    // only after REMOVE_DELAY. From then on the pointer taken at the start no longer points to a
    // live object.
    EXPECT_FALSE(e.world->Find("h1", true)->ActiveSelf());
    EXPECT_TRUE(e.IsIn(MainController::CurrentMainController->DeadBodies, at));
    e.world.Advance(MapBattle::REMOVE_DELAY + 0.5);
    EXPECT_EQ(e.world->Find("h1", true), nullptr) << "the hero object goes after a while";
}

TEST(Encounter, TheMapComesBackWhenTheResultIsConfirmedAfterTheBeatenDefenderHasGone) {
    Encounters e;
    RecordingPresenter presenter;
    // With a presenter attached, the human player's battle waits for input and its result stays
    // open until CloseResult. That leaves time for the defender's object to be destroyed while the
    // result is still on show.
    e.battle->SetPresenter(&presenter);
    e.Arm("h1-leader", 500);
    ASSERT_TRUE(e.HeroNamed("h2")->CreateBattle(e.SquadOf("h1"), true));
    SceneObject* scene = e.battle->LastBattleScene.Get();
    ASSERT_NE(scene, nullptr);
    // The name is copied because the scene object will have been destroyed by the time it is
    // searched for.
    std::string sceneName = scene->Name;
    ASSERT_FALSE(e.mapCamera->Enabled()) << "the battle has its own camera";
    // The player's turn does not come at once. The loop gives it up to 20 frames, and the
    // assertion after it catches a battle that never asks for input.
    for (int i = 0; i < 20 && !e.battle->IsWaitingForPlayer(); ++i) e.world.Frames(1);
    ASSERT_TRUE(e.battle->IsWaitingForPlayer());
    // The forced random values must be in place before the action is given, so that the outcome of
    // the strike does not change from run to run.
    Random::Force({0, 99});
    e.battle->SetBattlePositionForAction(e.world->Find("h2-leader", true)->GetComponent<UniteProperties>());
    ASSERT_TRUE(e.FightToTheEnd());
    e.world.Advance(MapBattle::REMOVE_DELAY + 1.0);  // the player reads the result for a while
    ASSERT_EQ(e.world->Find("h2", true), nullptr) << "the beaten defender is gone";
    e.battle->CloseResult();
    e.world.Frames(2);
    EXPECT_TRUE(e.mapCamera->Enabled()) << "back to the map";
    EXPECT_EQ(e.world->Find(sceneName, true), nullptr) << "the battle scene is gone";
    EXPECT_FALSE(e.HeroNamed("h1")->InBattle);
    // The presenter is declared after e and so is destroyed before it. Detaching it keeps the
    // battle controller from holding a dangling pointer while the world is torn down.
    e.battle->SetPresenter(nullptr);
}

// The castle changes hands only when nobody is left to defend it. Beating a garrisoned hero is
// enough if the guard is already dead. With the guard alive, the same victory leaves both the
// ownership and the hero's place unchanged.
TEST(Encounter, ACastleWhoseDefenceIsBeatenGoesToTheWinnerWhoMovesIn) {
    struct Case {
        const char* Name;
        bool HeroDefends;
        bool GarrisonAlive;
        bool Taken;
    };
    for (const Case& c : std::vector<Case>{{"garrison beaten", false, true, true},
                                           {"garrisoned hero beaten, empty garrison", true, false, true},
                                           {"garrisoned hero beaten, garrison stands", true, true, false}}) {
        SCOPED_TRACE(c.Name);
        Encounters e;
        MapCastle* keep = e.Keep();
        if (c.HeroDefends) e.HeroNamed("h2")->HeroToGarrison(keep);
        // Setting the guard's hit points to 0 leaves the squad object in place but with no living
        // unit, which is what an empty garrison means here.
        if (!c.GarrisonAlive) e.world->Find("guard")->GetComponent<UniteProperties>()->Hp = 0;
        e.Arm("h1-leader", 500);
        UniteSquad* defender = c.HeroDefends ? e.SquadOf("h2") : e.Squad("garrison");
        if (c.HeroDefends) {
            ASSERT_TRUE(keep->CreateBattle(e.SquadOf("h1"), false));
        } else {
            ASSERT_TRUE(keep->StartAttack(e.HeroNamed("h1")));
        }
        EXPECT_EQ(e.battle->Team2.Get(), defender);
        ASSERT_TRUE(e.FightToTheEnd());
        ASSERT_EQ(e.battle->LastResult().Winner, e.SquadOf("h1"));
        // Comparing with c.Taken checks both directions, so the last row also fails if the castle
        // goes to the winner too early.
        EXPECT_EQ(keep->Owner.Get() == MainController::CurrentUserPlayer(), c.Taken);
        EXPECT_EQ(keep->HeroUniteSquad.Get() == e.SquadOf("h1"), c.Taken) << "the winner moves in";
    }
}

// The computer player's hero attacks the neutral wolves, so the human player has no part in it. A
// presenter is attached purely to show that it receives no calls, and two frames are enough for
// the battle to finish because no turn waits for input.
TEST(Encounter, TwoComputerPlayersFightUnshownAndTheViewStaysOnTheMap) {
    Encounters e;
    RecordingPresenter presenter;
    e.battle->SetPresenter(&presenter);
    e.Arm("h2-leader", 500);
    ASSERT_TRUE(e.Wolves()->StartAttack(e.HeroNamed("h2")));
    EXPECT_TRUE(e.mapCamera->Enabled());
    EXPECT_EQ(e.battle->LastBattleCamera.Get(), nullptr);
    // The scene is still built and has its camera. It is found by searching the scene itself,
    // because LastBattleCamera stays null for an unwatched battle.
    Camera* sceneCamera = e.battle->LastBattleScene->GetComponentInChildren<Camera>(true);
    ASSERT_NE(sceneCamera, nullptr);
    EXPECT_FALSE(sceneCamera->Enabled()) << "an unwatched battle does not take the view";
    e.world.Frames(2);
    EXPECT_EQ(e.battle->BattleState, BattleController::BattleStates::End) << "no waits";
    EXPECT_TRUE(presenter.Calls.empty());
    EXPECT_FALSE(e.world->Find("wolves", true)->ActiveSelf());
    // The report lists the computer player's battle with the players of both sides.
    ASSERT_EQ(e.battle->BattleRecords.size(), 1u);
    const BattleController::BattleRecord& record = e.battle->BattleRecords[0];
    EXPECT_EQ(record.Winner, "h2");
    EXPECT_EQ(record.WinnerPlayer, 1);
    // Sorting both pairs makes the comparison ignore which side is recorded as the attacker. The
    // enemy player is expected as 1 and a side without a player as -1.
    EXPECT_EQ(std::minmax(record.AttackerPlayer, record.DefenderPlayer), std::minmax(-1, 1))
        << "the wolves fight for nobody";
    e.battle->SetPresenter(nullptr);
}

// A battle the human player takes no part in is told in the message line; one the human player
// fights is not told that way.
TEST(Encounter, ABattleWithoutTheHumanPlayerIsReportedAsFoughtOutOfSight) {
    struct Case {
        const char* Attacker;
        std::vector<std::string> Lines;
    };
    // Both rows fight the same wolves and win, so only the attacker's owner differs. The computer
    // player's h2 must yield exactly one line with the full text, and the human player's h1 none.
    for (const Case& c : {Case{"h2", {"UserLine Out of sight: h2 against Wolves, h2 won."}}, Case{"h1", {}}}) {
        SCOPED_TRACE(c.Attacker);
        Encounters e;
        MapEventRecorder recorder;
        MainController::CurrentMainController->SetPresenter(&recorder);
        e.Arm(std::string(c.Attacker) + "-leader", 500);
        ASSERT_TRUE(e.Wolves()->CreateBattle(e.SquadOf(c.Attacker), false));
        ASSERT_TRUE(e.FightToTheEnd());
        // Other messages may reach the same message line, so only those that mention "Out of
        // sight" are compared.
        std::vector<std::string> told;
        for (const std::string& line : recorder.Starting("UserLine "))
            if (line.find("Out of sight") != std::string::npos) told.push_back(line);
        EXPECT_EQ(told, c.Lines);
        // The recorder goes out of scope before the world does, so the main controller has to let
        // go of it at the end of each round.
        MainController::CurrentMainController->SetPresenter(nullptr);
    }
}
