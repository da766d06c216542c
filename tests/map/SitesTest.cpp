/*
 * Exercises the places a hero can visit on the map (gold mines, shops, catacombs, neutral squads
 * and items) by walking a real hero to them in a loaded scene. Small functions build the scene
 * markup for one site each, and the fixture joins them with two players, a hero and the floating
 * labels. A typical test loads the scene, gets a site's hit point from the hero, hands it back as
 * the destination, runs frames and then reads gold, owners, labels or positions. Getting the hit
 * point is a step with effects of its own, since it also targets the site and so drives the
 * labels. Paths and label positions need frames to catch up, so the frame counts between steps
 * matter.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "map/Item.h"
#include "map/MapCatacombs.h"
#include "map/MapGoldMine.h"
#include "map/MapShop.h"
#include "map/MapUnite.h"
#include "map/presentation/MapCatacomsInfo.h"
#include "map/presentation/MapSquadInfoController.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/MeshRenderer.h"
#include "platform/Widget.h"
#include "screens/MapHeroPanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <utility>

using namespace map_scenes;

namespace {
// Equals the human player's Color in Load. The flag's colour is compared with it exactly, so the
// two must change together.
const glm::vec4 BLUE{0.0f, 0.0f, 1.0f, 1.0f};

// Adds three finish markers to the common ones. The keys must match the paths in MORE_MARKERS,
// which is how the hero's attributes refer to them.
std::map<std::string, std::string> SiteTemplates() {
    auto templates = MarkerTemplates();
    templates["map/ItemFinish"] = Marker("ItemFinish", "0 1 0 1");
    templates["map/CatacombsFinish"] = Marker("CatacombsFinish", "0 1 0 1");
    templates["map/ShopFinish"] = Marker("ShopFinish", "0 1 0 1");
    return templates;
}

// Attributes for the hero's own element, handed to map_scenes::Hero by Load. Each path needs an
// entry in SiteTemplates.
const char* MORE_MARKERS =
    R"(ItemFinishPoint="map/ItemFinish" CatacombsFinishPoint="map/CatacombsFinish" ShopFinishPoint="map/ShopFinish")";

// Catacombs with their gates 3 units south and guards of the given hit points.
std::string Catacombs(const std::string& id, const std::string& position, int guardHp) {
    // Child names and ids are built from the id, so several catacombs can stand in one scene. The
    // gates' position is relative to the parent: catacombs at (30,0,30) have their gates at
    // (30,0,27). A guardHp of 0 gives catacombs that count as explored.
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position + "\"><MapCatacombs GatesPoint=\"#" +
           id +
           "-gates\"/><BoxCollider Size=\"3 3 3\"/>"
           "<Object name=\"" +
           id + "-gates\" id=\"" + id +
           "-gates\" position=\"0 0 -3\"/>"
           "<Object name=\"" +
           id + "-guards\"><UniteSquad/><Object name=\"" + id + "-guard\"><UniteProperties Hp=\"" +
           std::to_string(guardHp) + "\"/></Object></Object></Object>";
}

// There is no separate gates point here, so the reach is measured from the shop's own position.
std::string Shop(const std::string& id, const std::string& position) {
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position +
           "\"><MapShop/><BoxCollider Size=\"3 3 3\"/></Object>";
}

// A neutral squad with a trigger volume of radius 3.
std::string Neutral(const std::string& id, const std::string& position) {
    // The squad is a child with its own id, "<id>-squad", and a player's AIExceptions refers to
    // that id rather than to the site's. The sphere is the volume a passing hero meets.
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position + "\"><MapUnite Name=\"" + id +
           "\"/><SphereCollider IsTrigger=\"true\" Radius=\"3\"/><BoxCollider Size=\"1 2 1\"/>"
           "<Object name=\"" +
           id + "-squad\" id=\"" + id + "-squad\"><UniteSquad/><Object name=\"" + id +
           "-unit\"><UniteProperties Hp=\"20\"/></Object></Object></Object>";
}

std::string ItemOnGround(const std::string& id, const std::string& position) {
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position +
           "\"><Item/><BoxCollider Size=\"1 1 1\"/></Object>";
}

// The two floating labels, 100 x 30 pixels each, hidden.
const char* LABELS = R"(
  <Object name="squadLabel" id="squadLabel" active="false">
    <Widget AnchorMin="0 0" AnchorMax="0 0" OffsetMin="0 0" OffsetMax="100 30"/><MapSquadInfoController NameText="#squadName"/>
    <Object name="squadName" id="squadName"><Text/></Object></Object>
  <Object name="catacombsLabel" id="catacombsLabel" active="false">
    <Widget AnchorMin="0 0" AnchorMax="0 0" OffsetMin="0 0" OffsetMax="100 30"/><MapCatacomsInfo/></Object>)";

// The human player's hero "hero" at (30,0,10) and the computer player "enemy"; sites come with `sites`.
class Sites : public ::testing::Test {
protected:
    // The two attribute strings are pasted inside the PlayerController tags, so they must hold
    // attributes and not elements. A test may call this several times; pointers should be looked
    // up again after each call. A failed assertion in here leaves only Load, and the calling test
    // runs on.
    void Load(const std::string& sites, const std::string& humanAttributes = "",
              const std::string& enemyAttributes = "") {
        std::string body = std::string(MAIN_CONTROLLER) + FIELD + SCREEN + LABELS +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero"
                                  TargetMapHero="#hero" Color="0 0 1 1" )" +
                           humanAttributes +
                           R"(/></Object><Object name="enemy" id="enemy"><PlayerController Color="1 0 0 1" )" +
                           enemyAttributes + "/></Object>" + map_scenes::Hero("hero", "30 0 10", MORE_MARKERS) + sites;
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.ShowMapScreen();
        // The acting player's contact sphere is off; the hero's body meets the sites' volumes.
        Hero()->Object().AddComponent<BoxCollider>()->Size = glm::vec3(1, 2, 1);
        world.Advance(0.2);
    }
    // The accessors search the scene on each call instead of keeping pointers, so they stay right
    // when a test loads another scene.
    PlayerController* Human() { return world->Find("human")->GetComponent<PlayerController>(); }
    PlayerController* Enemy() { return world->Find("enemy")->GetComponent<PlayerController>(); }
    // Inside the fixture this name hides the markup function of the same name, which is why Load
    // has to write map_scenes::Hero.
    DrawPath* Hero() { return world->Find("hero", true)->GetComponent<DrawPath>(); }
    glm::vec3 Position() { return Hero()->GetTransform().Position(); }
    // The named object must exist, because the result of Find is used unchecked. A missing
    // component comes back as GetComponent reports it.
    template <class T>
    T* Site(const std::string& name) {
        return world->Find(name, true)->GetComponent<T>();
    }
    // Taps the point twice and runs until the hero stops.
    void WalkTo(const glm::vec3& destination) {
        // The first call only lays out the path, and the two frames let it be drawn. Giving the
        // same destination again is what starts the run.
        Hero()->SetDestination(destination, false);
        world.Frames(2);
        Hero()->SetDestination(destination, false);
        ASSERT_TRUE(Hero()->IsRunnig());
        // The limit turns a hero that never stops into a failure instead of an endless loop.
        ASSERT_TRUE(world.RunUntil([&] { return !Hero()->IsRunnig(); }, 10.0));
    }
    // GetHitPoint targets the site as well as returning the point, so walking to the bare
    // coordinates would not be the same test.
    void WalkToSite(const std::string& name) { WalkTo(Hero()->GetHitPoint(world->Find(name))); }
    bool Shown(const std::string& label) { return world->Find(label, true)->ActiveSelf(); }
    // The squad label's centre and the screen point of a world point, both in the label's pixels.
    std::pair<glm::vec2, glm::vec2> SquadLabelAndScreenPoint(const glm::vec3& point) {
        // The label's offsets are in scaled interface units while WorldToScreen gives screen
        // pixels, hence the division by UiScale. Averaging the offsets gives the centre: (0,0) and
        // (100,30) make (50,15). This works as a position because both anchors are at 0 0.
        Widget* widget = world->Find("squadLabel", true)->GetComponent<Widget>();
        glm::vec3 screen = world->MainCamera()->WorldToScreen(point) / widget->UiScale();
        return {(widget->OffsetMin + widget->OffsetMax) / 2.0f, glm::vec2(screen)};
    }

    // The fixture is built anew for each test, so templates are registered once per test and
    // shared by the scenes that test loads.
    MapTestWorld world{SiteTemplates()};
};
}  // namespace

// A visit costs 200 gold and does one thing: it frees an enemy mine or takes an ownerless one.
// With less gold, or at one's own mine, nothing is paid and the day's walk is kept.
TEST_F(Sites, AMineIsNeutralisedOrTakenForTwoHundredGoldAndTheDaysWalk) {
    struct Case {
        const char* Name;
        int Gold;
        bool EnemyOwns, HumanOwns;
        int GoldLeft;
        // Kept as a word because the player objects exist only after Load, which runs later for
        // each case.
        const char* OwnerAfter;  // "human", "enemy" or "none"
        bool AllowanceSpent;
    };
    // With 250 gold at an enemy mine, 200 are paid, 50 remain and the mine has no owner. Having
    // 450 does not buy both steps at once: 250 remain and the mine is still ownerless. The 199 and
    // 200 rows pin the price from both sides.
    const Case cases[] = {
        {"enemy mine, 250 gold", 250, true, false, 50, "none", true},
        {"enemy mine, 450 gold: one visit only neutralises", 450, true, false, 250, "none", true},
        {"enemy mine, 199 gold", 199, true, false, 199, "enemy", false},
        {"ownerless mine, exactly 200 gold", 200, false, false, 0, "human", true},
        {"ownerless mine, 199 gold", 199, false, false, 199, "none", false},
        {"own mine", 500, false, true, 500, "human", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(Mine("m", "30 0 30"),
             "Gold=\"" + std::to_string(c.Gold) + "\"" + (c.HumanOwns ? R"( PlayerGoldMines="#m")" : ""),
             c.EnemyOwns ? R"(PlayerGoldMines="#m")" : "");
        MapGoldMine* mine = Site<MapGoldMine>("m");
        // Read before the walk, so that the later checks compare the change in income and do not
        // depend on a player's base income.
        int humanIncome = Human()->GoldPerDay();
        int enemyIncome = Enemy()->GoldPerDay();
        WalkToSite("m");
        world.Advance(0.5);  // standing at the mine is no second visit
        EXPECT_EQ(Human()->Gold(), c.GoldLeft);
        PlayerController* owner = std::string(c.OwnerAfter) == "human"   ? Human()
                                  : std::string(c.OwnerAfter) == "enemy" ? Enemy()
                                                                         : nullptr;
        EXPECT_EQ(mine->GetOwner(), owner);
        SceneObject* flag = world->Find("m")->FindChild("Flag");
        EXPECT_EQ(flag->ActiveSelf(), owner != nullptr);
        if (owner == Human()) {
            EXPECT_EQ(flag->GetComponent<MeshRenderer>()->SharedMaterial.Color, BLUE);
        }
        EXPECT_EQ(Hero()->CurrentStrokeRange == 0.0f, c.AllowanceSpent) << Hero()->CurrentStrokeRange;
        int humanMines = owner == Human() ? 1 : 0;
        int enemyMines = owner == Enemy() ? 1 : 0;
        // The change in income is mines held after minus mines held before, times the income of
        // one mine. For a neutralised enemy mine that is (0 - 0) for the human and (0 - 1) for the
        // enemy; for an ownerless mine that is taken, the human gets (1 - 0).
        EXPECT_EQ(Human()->GoldPerDay() - humanIncome,
                  (humanMines - (c.HumanOwns ? 1 : 0)) * PlayerController::MINE_GOLD_PER_DAY);
        EXPECT_EQ(Enemy()->GoldPerDay() - enemyIncome,
                  (enemyMines - (c.EnemyOwns ? 1 : 0)) * PlayerController::MINE_GOLD_PER_DAY);
    }
}

TEST_F(Sites, ANeutralisedMineIsTakenOnTheNextVisit) {
    // 500 gold pays for both steps: 300 remain after the first visit frees the mine, and 100 after
    // the second takes it.
    Load(Mine("m", "30 0 30"), R"(Gold="500")", R"(PlayerGoldMines="#m")");
    WalkToSite("m");
    ASSERT_TRUE(Site<MapGoldMine>("m")->IsEmpty());
    // The first visit used up the walking allowance, so it is refilled before the second.
    Hero()->RestoreHeroSteps(100.0f);
    // The hero already stands at the mine, so the visit is made by a direct call instead of
    // another walk.
    EXPECT_TRUE(Site<MapGoldMine>("m")->ReachTo(Hero(), nullptr));
    EXPECT_TRUE(Site<MapGoldMine>("m")->IsMineForPlayer(Human()));
    EXPECT_EQ(Human()->Gold(), 100);
    ASSERT_EQ(Human()->PlayerGoldMines.size(), 1u);
    EXPECT_TRUE(Enemy()->PlayerGoldMines.empty());
}

TEST_F(Sites, EachSiteIsReachedAtItsOwnDistance) {
    struct Case {
        const char* Site;
        glm::vec3 ReferencePoint;  // the point the reach distance is measured from
        float Reach;
    };
    const Case cases[] = {
        {"shop", {30, 0, 30}, MapShop::REACH_DISTANCE},
        {"guarded", {30, 0, 27}, MapCatacombs::REACH_DISTANCE},  // the gates point
    };
    // The constants are also checked as plain numbers; otherwise the distances below would follow
    // a changed constant without failing.
    EXPECT_EQ(MapShop::REACH_DISTANCE, 4.0f);
    EXPECT_EQ(MapCatacombs::REACH_DISTANCE, 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Site);
        // Both sites stand on the same spot, so the target chosen by the hero decides which reach
        // applies.
        Load(Shop("shop", "30 0 30") + Catacombs("guarded", "30 0 30", 20));
        WalkToSite(c.Site);
        float distance = glm::distance(Position(), c.ReferencePoint);
        // The two checks form a band half a unit wide: 3.5 to 4 from the shop, and 1.5 to 2 from
        // the catacombs' gates.
        EXPECT_LT(distance, c.Reach);
        EXPECT_GT(distance, c.Reach - 0.5f) << "stopped on reaching, not at the end of the path";
    }
}

TEST_F(Sites, ExploredCatacombsAreNotEnteredAndShowTheirLabelWhenTargeted) {
    // The guard's hit points make the difference: 0 means explored, 20 means still guarded.
    Load(Catacombs("explored", "30 0 30", 0) + Catacombs("guarded", "10 0 50", 20));
    MapCatacomsInfo* label = Site<MapCatacomsInfo>("catacombsLabel");
    Hero()->GetHitPoint(world->Find("guarded"));
    EXPECT_FALSE(Shown("catacombsLabel"));
    EXPECT_EQ(label->Target(), nullptr);

    // Asking for the hit point is enough to show this label; no destination is set and no frame
    // has run yet.
    glm::vec3 gates = Hero()->GetHitPoint(world->Find("explored"));
    EXPECT_TRUE(Shown("catacombsLabel"));
    EXPECT_EQ(label->Target(), Site<MapCatacombs>("explored"));
    EXPECT_FALSE(Site<MapCatacombs>("explored")->ReachTo(Hero(), world->Find("explored-gates")))
        << "no hero enters explored catacombs";

    // The label is placed over its target during a frame, so one has to pass before its offsets
    // are read.
    world.Frames(1);
    Camera* camera = world->MainCamera();
    glm::vec3 screen = camera->WorldToScreen(glm::vec3(30, 0, 30));
    Widget* widget = world->Find("catacombsLabel", true)->GetComponent<Widget>();
    float scale = widget->UiScale();
    glm::vec2 centre = (widget->OffsetMin + widget->OffsetMax) / 2.0f;
    EXPECT_NEAR(centre.x, screen.x / scale, 0.5f);
    // Screen y grows downwards, so subtracting LABEL_HEIGHT raises the label above the catacombs.
    // The reference is their own position, not the gates.
    EXPECT_NEAR(centre.y, screen.y / scale - MapCatacomsInfo::LABEL_HEIGHT, 0.5f);
    EXPECT_EQ(widget->OffsetMax - widget->OffsetMin, glm::vec2(100, 30)) << "the label keeps its size";

    WalkTo(gates);
    EXPECT_LT(glm::distance(Position(), gates), 1.0f) << "the hero walks to the gates and simply stops";
    world.ClickAt({20, 0, 10});
    EXPECT_FALSE(Shown("catacombsLabel")) << "a new tap takes the label away";
}

TEST_F(Sites, ARunningHeroStopsWhereItMeetsANeutralSquadUnlessItIsAnException) {
    struct Case {
        const char* Name;
        const char* HumanAttributes;
        bool Stops;
    };
    // The exception names the squad's id, "n-squad", which is the child that holds the UniteSquad
    // and not the object "n".
    for (Case c : {Case{"plain", "", true}, Case{"AI exception", R"(AIExceptions="#n-squad")", false}}) {
        SCOPED_TRACE(c.Name);
        Load(Neutral("n", "30 0 30"), c.HumanAttributes);
        // The destination lies beyond the squad, on the straight line through it from the hero's
        // start at z = 10, so stopping early can be told from arriving.
        WalkTo({30, 0, 50});
        MapUnite* squad = Site<MapUnite>("n");
        if (c.Stops) {
            EXPECT_LT(Position().z, 30.0f) << "stopped before the squad";
            // 3 is the trigger radius from Neutral and 1.5 is slack, since the hero's box touches
            // the sphere before its centre does. On the line x = 30 this leaves z between 25.5 and
            // 30.
            EXPECT_LT(glm::distance(Position(), glm::vec3(30, 0, 30)), 3.0f + 1.5f);
            EXPECT_EQ(squad->LastDrawPath(), Hero());
        } else {
            EXPECT_GT(Position().z, 45.0f) << "walked past the squad";
            EXPECT_EQ(squad->LastDrawPath(), nullptr);
        }
    }
}

TEST_F(Sites, TargetingANeutralSquadPutsItsLabelOverIt) {
    Load(Neutral("n", "30 0 30"));
    MapSquadInfoController* label = Site<MapSquadInfoController>("squadLabel");
    Hero()->SetDestination(Hero()->GetHitPoint(world->Find("n")), false);
    // The target and the name are set at once, while the label itself becomes visible only after
    // the path has been drawn.
    EXPECT_EQ(label->Target(), Site<MapUnite>("n"));
    EXPECT_EQ(world->Find("squadName", true)->GetComponent<Text>()->Value, "n") << "the label names the squad";
    world.Frames(2);
    EXPECT_TRUE(Shown("squadLabel")) << "the label shows once the new path is drawn";
    world.Frames(1);
    auto [centre, screen] = SquadLabelAndScreenPoint(glm::vec3(30, 0, 30));
    EXPECT_NEAR(centre.y, screen.y - MapSquadInfoController::LABEL_HEIGHT, 0.5f);

    label->GetInfo();
    EXPECT_FALSE(Shown("squadLabel"));
    label->Activate();
    EXPECT_TRUE(Shown("squadLabel"));
    // The label is still shown when its squad is switched off. Hiding and activating it again
    // makes it judge its target anew, and it stays hidden.
    world->Find("n")->SetActive(false);
    label->Dectivate();
    label->Activate();
    EXPECT_FALSE(Shown("squadLabel")) << "no label over a squad that is gone from the map";
    label->SetTarget(nullptr);
    EXPECT_FALSE(Shown("squadLabel"));
}

TEST_F(Sites, GuardedCatacombsShowTheSquadLabelAndThePreviewOfTheirGuardsAsANeutralSquadDoes) {
    Load(Catacombs("crypt", "30 0 30", 20) + R"(<Object name="preview" template="Prefabs/UI/SquadPreview"/>)");
    MapCatacombs* crypt = Site<MapCatacombs>("crypt");
    // The markup gives the catacombs no name, so it is set here, before targeting copies it to the
    // label.
    crypt->Name = "Crypt";
    MapSquadInfoController* label = Site<MapSquadInfoController>("squadLabel");
    MapHeroPanelController* preview = MapHeroPanelController::Current();
    ASSERT_NE(preview, nullptr);
    UniteSquad* guards = Site<UniteSquad>("crypt-guards");

    Hero()->SetDestination(Hero()->GetHitPoint(world->Find("crypt")), false);
    EXPECT_EQ(label->Target(), crypt);
    EXPECT_EQ(world->Find("squadName", true)->GetComponent<Text>()->Value, "Crypt") << "the label names the catacombs";
    EXPECT_EQ(preview->Squad(), guards) << "the preview holds the guards";
    EXPECT_FALSE(Shown("catacombsLabel")) << "guarded catacombs are not explored";
    world.Frames(2);
    EXPECT_TRUE(Shown("squadLabel")) << "the label shows once the new path is drawn";
    world.Frames(1);
    auto [centre, screen] = SquadLabelAndScreenPoint(glm::vec3(30, 0, 30));
    EXPECT_NEAR(centre.x, screen.x, 0.5f) << "over the catacombs";

    // Opening the preview hides the label, so one of the two is on screen at a time here.
    label->GetInfo();
    EXPECT_FALSE(Shown("squadLabel"));
    EXPECT_TRUE(preview->IsShown()) << "the label's button opens the preview of the guards";
    EXPECT_EQ(preview->Squad(), guards);
    EXPECT_FALSE(world->Find("WinChance", true)->GetComponent<Text>()->Value.empty()) << "with the chance to win";
    preview->Close();

    // Once the guards are dead the squad label has nothing to show; the catacombs label takes over.
    Site<UniteProperties>("crypt-guard")->Hp = 0;
    label->Dectivate();
    label->Activate();
    EXPECT_FALSE(Shown("squadLabel"));
    // A tap elsewhere comes in between because giving the same destination a second time would
    // start the walk, as in WalkTo, rather than target the catacombs afresh.
    world.ClickAt({20, 0, 10});
    Hero()->SetDestination(Hero()->GetHitPoint(world->Find("crypt")), false);
    world.Frames(2);
    EXPECT_FALSE(Shown("squadLabel"));
    EXPECT_TRUE(Shown("catacombsLabel"));
}

TEST_F(Sites, ASquadLabelNearTheTopOfTheViewStaysOnScreenWhereItCanBeTapped) {
    Load(Neutral("n", "30 0 30"));
    Hero()->SetDestination(Hero()->GetHitPoint(world->Find("n")), false);
    world.Frames(2);
    ASSERT_TRUE(Shown("squadLabel"));
    Widget* widget = world->Find("squadLabel", true)->GetComponent<Widget>();
    Camera* camera = world->MainCamera();
    float scale = widget->UiScale();
    // Slides the squad away from the camera until its raised label would leave the top of the view.
    SceneObject* squad = world->Find("n");
    glm::vec3 screen(0.0f);
    // Stops at the first z where the squad is in front of the camera and inside the view, yet less
    // than half of LABEL_HEIGHT below the top. The label's centre would then be above the top
    // edge: at 0.4 of that height it would come to 0.4 - 1 = -0.6. The squad stays at that z for
    // the checks below.
    for (float z = 30.0f; z < 600.0f; z += 1.0f) {
        squad->GetTransform().SetPosition({30, 0, z});
        screen = camera->WorldToScreen(squad->GetTransform().Position());
        if (screen.z > 0.0f && screen.y > 0.0f && screen.y / scale < MapSquadInfoController::LABEL_HEIGHT / 2.0f) break;
    }
    ASSERT_LT(screen.y / scale, MapSquadInfoController::LABEL_HEIGHT / 2.0f) << "the test needs the squad near the top";
    // Taken before the frame that moves the label, to show that holding it at the edge shifts it
    // and does not squash it.
    glm::vec2 size = widget->OffsetMax - widget->OffsetMin;
    world.Frames(1);
    EXPECT_NEAR(widget->OffsetMin.y, 0.0f, 0.5f) << "held at the top edge";
    EXPECT_NEAR((widget->OffsetMin.x + widget->OffsetMax.x) / 2.0f, screen.x / scale, 0.5f) << "still over the squad";
    EXPECT_EQ(widget->OffsetMax - widget->OffsetMin, size);
}

TEST_F(Sites, EachSiteChoosesItsFinishMarker) {
    struct Case {
        const char* Target;
        const char* Marker;
        bool Red;
    };
    // Red marks the targets with a squad to fight. The catacombs' marker is made with "0 1 0 1" in
    // SiteTemplates, so its red has to be applied when the path is drawn.
    const Case cases[] = {
        {"n", "MapUniteFinish", true},
        {"item", "ItemFinish", false},
        {"guarded", "CatacombsFinish", true},
        {"shop", "ShopFinish", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Target);
        Load(Neutral("n", "45 0 45") + ItemOnGround("item", "15 0 40") + Catacombs("guarded", "45 0 25", 20) +
             Shop("shop", "15 0 25"));
        Hero()->SetDestination(Hero()->GetHitPoint(world->Find(c.Target)), false);
        world.Frames(2);
        // Calling back() on an empty container is undefined, so the test must stop here if no path
        // was drawn. The last point is the finish marker.
        ASSERT_FALSE(Hero()->Points().empty());
        SceneObject* finish = Hero()->Points().back().Get();
        EXPECT_EQ(finish->Name, c.Marker);
        glm::vec4 color = finish->GetComponent<MeshRenderer>()->SharedMaterial.Color;
        EXPECT_EQ(color == glm::vec4(1, 0, 0, 1), c.Red);
    }
}

TEST_F(Sites, SitesDrawAnIdentityButMapItemsKeepTheEmptyOne) {
    Load(Neutral("n", "45 0 45") + ItemOnGround("item", "15 0 40") + Catacombs("guarded", "45 0 25", 20) +
         Shop("shop", "15 0 25") + Mine("m", "30 0 50"));
    EXPECT_FALSE(Site<MapUnite>("n")->Id.IsEmpty());
    EXPECT_FALSE(Site<MapCatacombs>("guarded")->Id.IsEmpty());
    EXPECT_FALSE(Site<MapShop>("shop")->Id.IsEmpty());
    EXPECT_FALSE(Site<MapGoldMine>("m")->Id.IsEmpty());
    EXPECT_TRUE(Site<Item>("item")->Id.IsEmpty());
    // Nothing in the markup links the catacombs to their guards, so this also checks that the
    // squad is found among the children.
    EXPECT_EQ(Site<MapCatacombs>("guarded")->Squad.Get(), world->Find("guarded-guards")->GetComponent<UniteSquad>())
        << "the guards are the squad inside the catacombs";
}

TEST_F(Sites, LootAndGoodsAreTheInventoryOnTheSite) {
    // Inserts before the first BoxCollider, which in these strings belongs to the site itself and
    // comes ahead of the child objects, so the inventory lands on the site and not on a guard. A
    // site without that tag would make insert throw.
    auto withInventory = [](std::string site) { return site.insert(site.find("<BoxCollider"), "<Inventory/>"); };
    Load(withInventory(Neutral("n", "45 0 45")) + withInventory(ItemOnGround("item", "15 0 40")) +
         withInventory(Catacombs("guarded", "45 0 25", 20)) + Catacombs("empty", "15 0 25", 20));
    auto inventoryOf = [&](const char* name) { return world->Find(name)->GetComponent<Inventory>(); };
    // Checked first because two null pointers would compare equal and let the next line pass
    // without an inventory.
    ASSERT_NE(inventoryOf("n"), nullptr);
    EXPECT_EQ(Site<MapUnite>("n")->Inventory(), inventoryOf("n"));
    ASSERT_NE(inventoryOf("item"), nullptr);
    EXPECT_EQ(Site<Item>("item")->Inventory.Get(), inventoryOf("item"));
    ASSERT_NE(inventoryOf("guarded"), nullptr);
    EXPECT_EQ(Site<MapCatacombs>("guarded")->Inventory.Get(), inventoryOf("guarded"));
    // Catacombs without an inventory in the markup keep a null reference; none is created for
    // them.
    EXPECT_EQ(Site<MapCatacombs>("empty")->Inventory.Get(), nullptr);
}
