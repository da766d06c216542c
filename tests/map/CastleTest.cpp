/*
 * Plays out the life of a map castle in a headless world: a hero takes it, moves in and leaves,
 * ownership passes between two players, flags and markers follow the owner, and units or hero
 * squads are hired for gold. Small helpers build scene and template text, which Load joins into
 * one scene with a human player, an enemy and two heroes. Tests then fetch live components by
 * object name, so the names in the text and in the checks must agree. Table tests call Load again
 * for each case in the same world, so they fetch their pointers anew after it.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "items/Inventory.h"
#include "map/CastleActions.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/RaceOfUnites.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

using namespace map_scenes;

namespace {
// Equals the Color="0 0 1 1" that Load gives the human player; flag checks compare a castle's flag
// with it, so the two must change together.
const glm::vec4 BLUE{0.0f, 0.0f, 1.0f, 1.0f};

// Builds a healthy unit template with a price. The unit's own prefab path is written as "units/"
// plus its name, so the template has to be registered under that same key, as CastleTemplates
// does.
std::string Unit(const std::string& name, int price, bool giant = false) {
    return "<Template><Object name=\"" + name + "\"><UniteProperties Hp=\"50\" MaxHp=\"50\" MoneyCostToHireUnite=\"" +
           std::to_string(price) + "\" IsGiant=\"" + (giant ? "true" : "false") + "\" MainUnitePrefabPath=\"units/" +
           name + "\"/></Object></Template>";
}

// Unit templates, a race flag and hero squad templates (one without a hero unit).
std::map<std::string, std::string> CastleTemplates() {
    // The marker templates are the base because the fixture hands this one map to the world as its
    // whole set of templates.
    auto templates = MarkerTemplates();
    // These prices enter the expected gold of the hire tests: two Soldiers and a Mage cost 200 +
    // 120, a Giant and an Archer 300 + 80. Changing one here shifts those sums.
    templates["units/Soldier"] = Unit("Soldier", 100);
    templates["units/Archer"] = Unit("Archer", 80);
    templates["units/Mage"] = Unit("Mage", 120);
    templates["units/Giant"] = Unit("Giant", 300, true);
    // The mesh sits on a child called Flag, the same name as the castle's own flag. A test must
    // therefore look for it under the banner, not in the whole scene.
    templates["flags/Banner"] =
        R"(<Template><Object name="Banner"><Object name="Flag"><MeshRenderer Shape="Box"/></Object></Object></Template>)";
    templates["map/Garrison"] =
        R"(<Template><Object name="GarrisonMarker"><MeshRenderer Shape="Box"/></Object></Template>)";
    templates["heroes/Captain"] = "<Template>" + Hero("captain", "0 0 0") + "</Template>";
    // Its only unit lacks IsHero, which makes it a squad that can be loaded but has nobody to take
    // a price from.
    templates["heroes/NoLeader"] =
        R"(<Template><Object name="NoLeader"><DrawPath/><Object name="squad"><UniteSquad/>
             <Object name="soldier"><UniteProperties Hp="10"/></Object></Object></Object></Template>)";
    return templates;
}

// A race record whose career roots hire the given units, in order.
std::string Race(const std::vector<std::string>& units, const std::string& attributes = "") {
    std::string race = "<Object name=\"race\"><RaceOfUnites Race=\"Human\" " + attributes + "/>";
    // Each root gets a level 2 child with a path such as units/NextSoldier. If the hire list ever
    // took in deeper stages, these paths would appear in it and the list test would fail.
    for (const std::string& unit : units)
        race += "<Object name=\"stage-" + unit + "\"><CareerUniteStage Level=\"1\" UnitePrefabPath=\"units/" + unit +
                "\"/><Object name=\"next-" + unit + "\"><CareerUniteStage Level=\"2\" UnitePrefabPath=\"units/Next" +
                unit + "\"/></Object></Object>";
    return race + "<Object name=\"captainInfo\"><HireHeroSquadInfo PrefabPath=\"heroes/Captain\"/></Object></Object>";
}

// The Commander effects of a hero unit that leads `places` positions, itself included.
std::string Commander(int places) {
    std::string effects;
    // Counting starts at 1 because the hero fills one place without an effect: 6 places give five
    // effects, 3 give two, and 1 gives none.
    for (int i = 1; i < places; ++i)
        effects += "<Object name=\"lead" + std::to_string(i) +
                   "\"><BonusEffect BonusEffectType=\"Commander\" BonusEffectTimeType=\"AllTime\" "
                   "BonusEffectTargetType=\"ForOneUnite\"/></Object>";
    return effects;
}

// A castle with a garrison point 3 units south, its own flag and a garrison squad of the given
// units (UniteProperties attribute lists, one unit each).
std::string CastleWithGarrison(const std::string& id, const std::string& position,
                               const std::vector<std::string>& garrison, const std::string& attributes = "") {
    std::string units;
    // Units are named by castle id and list index, so the first two of castle "c" are c-g0 and
    // c-g1. The hire table uses these names to recognise units that stood there before.
    for (std::size_t i = 0; i < garrison.size(); ++i)
        units +=
            "<Object name=\"" + id + "-g" + std::to_string(i) + "\"><UniteProperties " + garrison[i] + "/></Object>";
    // The gate is a child at (0,0,-3), so a castle at (30,0,30) has its garrison point at
    // (30,0,27), the point several checks measure from. The extra attributes land inside the
    // MapCastle tag, while the flag starts inactive so that a test can see it being switched on.
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position +
           "\">"
           "<MapCastle Name=\"" +
           id + "\" GarrisonPoint=\"#" + id + "-gate\" " + attributes +
           "/><BoxCollider Size=\"4 4 4\"/>"
           "<Object name=\"" +
           id + "-gate\" id=\"" + id +
           "-gate\" position=\"0 0 -3\"/>"
           "<Object name=\"Flag\" active=\"false\" position=\"0 3 0\"><MeshRenderer Shape=\"Box\"/></Object>"
           "<Object name=\"" +
           id + "-garrison\"><UniteSquad MaxCountUnites=\"6\"/>" + units + "</Object></Object>";
}

// The human player "human" (heroes h1 at (30,0,10) and h2 at (20,0,10)) and the computer player
// "enemy", each with a race record; castles come with `sites`.
class Castles : public ::testing::Test {
protected:
    // The attribute arguments are pasted into the players' PlayerController tags, so they must be
    // complete pairs such as MapCastles="#c". Naming a castle there is how a test gives it a first
    // owner; a castle named by neither player starts without one.
    void Load(const std::string& sites, const std::string& humanAttributes = "",
              const std::string& enemyAttributes = "",
              const std::string& humanRace = Race({"Soldier", "Archer", "Mage"})) {
        // The players name heroes and castles by id ahead of the objects themselves, since the
        // heroes and sites are appended last. The enemy's race is fixed to Soldier, and only the
        // human's can be varied.
        std::string body = std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#h1;#h2"
                                  TargetMapHero="#h1" Color="0 0 1 1" )" +
                           humanAttributes + "/>" + humanRace +
                           R"(</Object><Object name="enemy" id="enemy"><PlayerController Color="1 0 0 1" )" +
                           enemyAttributes + "/>" + Race({"Soldier"}) + "</Object>" +
                           Hero("h1", "30 0 10", R"(CastleGarrisonPrefab="map/Garrison")") +
                           Hero("h2", "20 0 10", R"(CastleGarrisonPrefab="map/Garrison")") + sites;
        // A fatal gtest assertion is allowed only in a function returning void, which is why Load
        // and WalkTo give nothing back and tests fetch objects through the lookups below.
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.Advance(0.2);
    }
    PlayerController* Human() { return world->Find("human")->GetComponent<PlayerController>(); }
    PlayerController* Enemy() { return world->Find("enemy")->GetComponent<PlayerController>(); }
    // The second argument lets the lookup reach inactive objects as well, so a hero, castle or
    // squad is found even while hidden.
    DrawPath* HeroNamed(const std::string& name) { return world->Find(name, true)->GetComponent<DrawPath>(); }
    MapCastle* CastleNamed(const std::string& name) { return world->Find(name, true)->GetComponent<MapCastle>(); }
    UniteSquad* SquadNamed(const std::string& name) { return world->Find(name, true)->GetComponent<UniteSquad>(); }
    // Ownership is recorded twice, in the castle's Owner and in the player's MapCastles. This
    // reads the player's side, and tests check both so that neither is left stale after a change
    // of hands.
    static bool Owns(PlayerController* player, MapCastle* castle) {
        for (const auto& owned : player->MapCastles)
            if (owned.Get() == castle) return true;
        return false;
    }
    // One disabled mesh is enough for false, and a hero without meshes counts as shown. Inactive
    // children are included.
    static bool MeshesShown(DrawPath* hero) {
        for (MeshRenderer* mesh : hero->Object().GetComponentsInChildren<MeshRenderer>(true))
            if (!mesh->Enabled()) return false;
        return true;
    }
    // The hero taps the castle twice and runs until it stops.
    void WalkTo(DrawPath* hero, const std::string& castle) {
        // The hero becomes the player's selected one first, with a little time for that to settle
        // before the taps.
        Human()->SetTargetMapHero(hero);
        world.Advance(0.2);
        // The point is worked out once and used for both taps. The first tap shows the path and
        // the second, on the same destination, starts the run; a different point would count as a
        // new destination and leave the hero standing.
        glm::vec3 destination = hero->GetHitPoint(world->Find(castle));
        hero->SetDestination(destination, false);
        world.Frames(2);
        hero->SetDestination(destination, false);
        ASSERT_TRUE(hero->IsRunnig());
        ASSERT_TRUE(world.RunUntil([&] { return !hero->IsRunnig(); }, 10.0));
    }
    static std::string NameAt(UniteSquad* squad, int line, int position) {
        UniteProperties* unit = squad->Lines[line][position].Get();
        return unit ? unit->Object().Name : "-";
    }
    // Visits the scene and counts matches, where Find would return one object and hide a
    // duplicate.
    int CountNamed(const std::string& name) {
        int count = 0;
        world->Visit([&](SceneObject& object) { count += object.Name == name ? 1 : 0; });
        return count;
    }

    // gtest builds a new fixture for each test, so worlds are not shared between tests, but the
    // cases looped over inside one test do share this one.
    MapTestWorld world{CastleTemplates()};
};
}  // namespace

// The enemy's only defender has Hp 0, so arriving is enough to take the castle. The second half
// then calls Run and checks that each effect of moving in is undone, apart from the remembered
// castle.
TEST_F(Castles, AHeroTakesACastleWhoseGarrisonIsDeadAndMovesInUntilItRunsAgain) {
    Load(CastleWithGarrison("c", "30 0 30", {R"(Hp="0" MaxHp="40")"}), "", R"(MapCastles="#c")");
    MapCastle* castle = CastleNamed("c");
    DrawPath* hero = HeroNamed("h1");
    ASSERT_EQ(castle->Owner.Get(), Enemy());
    // Taken before the walk, so the loss can be checked as a difference and the test does not
    // depend on what else the enemy earns.
    int enemyIncome = Enemy()->GoldPerDay();

    WalkTo(hero, "c");
    EXPECT_EQ(castle->Owner.Get(), Human());
    EXPECT_TRUE(Owns(Human(), castle));
    EXPECT_FALSE(Owns(Enemy(), castle));
    EXPECT_EQ(Enemy()->GoldPerDay(), enemyIncome - PlayerController::CASTLE_GOLD_PER_DAY);
    SceneObject* flag = world->Find("c")->FindChild("Flag");
    EXPECT_TRUE(flag->ActiveSelf());
    EXPECT_EQ(flag->GetComponent<MeshRenderer>()->SharedMaterial.Color, BLUE);
    // The squad is read only after more world time, which lets the clearing finish later than the
    // change of owner.
    world.Advance(0.2);
    EXPECT_TRUE(SquadNamed("c-garrison")->Unites.empty()) << "the dead garrison is cleared away";

    UniteSquad* squad = hero->CurrentUniteSquad();
    EXPECT_EQ(castle->HeroUniteSquad.Get(), squad);
    EXPECT_TRUE(squad->InCastle);
    EXPECT_EQ(hero->LastCastle.Get(), castle);
    EXPECT_FALSE(MeshesShown(hero));
    ASSERT_NE(hero->CastleGarrison.Get(), nullptr);
    // The gate lies at (30,0,27); the marker stands 1.5 above it and 1 further south, which gives
    // (30,1.5,26).
    EXPECT_NEAR(glm::distance(hero->CastleGarrison->GetTransform().Position(), glm::vec3(30, 1.5f, 26)), 0.0f, 0.01f);

    hero->Run();
    world.Frames(1);
    EXPECT_FALSE(squad->InCastle);
    EXPECT_EQ(hero->CastleGarrison.Get(), nullptr);
    EXPECT_EQ(CountNamed("GarrisonMarker"), 0);
    EXPECT_TRUE(MeshesShown(hero));
    EXPECT_EQ(castle->HeroUniteSquad.Get(), nullptr);
    EXPECT_EQ(hero->LastCastle.Get(), castle) << "the last castle is remembered after leaving";
}

// One dead unit and one with Hp 30: a single survivor holds the castle for the enemy.
TEST_F(Castles, ADefendedCastleKeepsItsOwnerAndStopsTheHeroAtTheGates) {
    Load(CastleWithGarrison("c", "30 0 30", {R"(Hp="0")", R"(Hp="30")"}), "", R"(MapCastles="#c")");
    DrawPath* hero = HeroNamed("h1");
    WalkTo(hero, "c");
    EXPECT_EQ(CastleNamed("c")->Owner.Get(), Enemy());
    EXPECT_TRUE(Owns(Enemy(), CastleNamed("c")));
    EXPECT_FALSE(hero->CurrentUniteSquad()->InCastle);
    EXPECT_TRUE(MeshesShown(hero));
    // Shows that the hero did get within reach of the gate at (30,0,27), so it was kept out by the
    // garrison and not by distance.
    EXPECT_LT(glm::distance(hero->GetTransform().Position(), glm::vec3(30, 0, 27)), MapCastle::REACH_DISTANCE);
    // The dead unit is still listed beside the living one, so a visit that fails to take the
    // castle does not clear the garrison.
    EXPECT_EQ(SquadNamed("c-garrison")->Unites.size(), 2u);
}

TEST_F(Castles, AHeroStandingAtTheGatesVisitsOnceForEveryTimeItIsSentThere) {
    Load(CastleWithGarrison("c", "30 0 30", {R"(Hp="30")"}), "", R"(MapCastles="#c")");
    int visits = 0;
    // Visits are counted by the words "defended castle" in the log, so rewording that message
    // makes this test count nothing. The listener writes to a local variable and therefore has to
    // be removed before the test returns.
    int listener = Log::AddListener([&](Log::Levels, const std::string& line) {
        if (line.find("defended castle") != std::string::npos) ++visits;
    });
    DrawPath* hero = HeroNamed("h1");
    WalkTo(hero, "c");
    // Thirty idle frames at the gates would expose a visit repeated on every frame.
    world.Frames(30);
    EXPECT_EQ(visits, 1);
    // A path shown elsewhere, then the castle again: a new destination, so the hero does not run.
    hero->SetDestination({10, 0, 10}, false);
    world.Frames(2);
    hero->SetDestination(hero->GetHitPoint(world->Find("c")), false);
    ASSERT_FALSE(hero->IsRunnig());
    world.Frames(30);
    Log::RemoveListener(listener);
    EXPECT_EQ(visits, 2) << "sent again from where it stands: one more visit, not one a frame";
    EXPECT_EQ(hero->LastDestinationTarget(), nullptr);
}

// Both heroes belong to the castle's owner, so only the occupied place decides. The second hero
// reaches the castle, leaves the first one's squad in HeroUniteSquad, stays visible and does not
// record the castle as its last.
TEST_F(Castles, AnOwnCastleHoldsOneHeroTheNextStaysOutside) {
    Load(CastleWithGarrison("c", "30 0 30", {R"(Hp="30")"}), R"(MapCastles="#c")");
    DrawPath* first = HeroNamed("h1");
    DrawPath* second = HeroNamed("h2");
    WalkTo(first, "c");
    MapCastle* castle = CastleNamed("c");
    EXPECT_EQ(castle->HeroUniteSquad.Get(), first->CurrentUniteSquad())
        << "the living garrison does not keep out its owner";
    EXPECT_TRUE(first->CurrentUniteSquad()->InCastle);

    WalkTo(second, "c");
    EXPECT_EQ(castle->HeroUniteSquad.Get(), first->CurrentUniteSquad());
    EXPECT_FALSE(second->CurrentUniteSquad()->InCastle);
    EXPECT_TRUE(MeshesShown(second));
    EXPECT_EQ(second->LastCastle.Get(), nullptr);
}

// Calls TrySetCastleToWinner directly, without a walk, and checks its result against the castle's
// Owner and both players' lists.
TEST_F(Castles, OnlyACastleWithNobodyAliveIsHandedToTheWinner) {
    struct Case {
        const char* Name;
        std::vector<std::string> Garrison;
        bool GarrisonedHeroAlive;  // h2 stands in the castle
        bool WithPlayer;
        bool Taken;
    };
    // Hp of 0 or below counts as dead, so units with 0 and -5 lose the castle while one with Hp 1
    // keeps it. A living hero squad inside protects an otherwise empty castle in the same way.
    const Case cases[] = {
        {"empty castle", {}, false, true, true},
        {"dead garrison", {R"(Hp="0")", R"(Hp="-5")"}, false, true, true},
        {"living garrison", {R"(Hp="0")", R"(Hp="1")"}, false, true, false},
        {"living garrisoned hero", {}, true, true, false},
        {"no player", {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(CastleWithGarrison("c", "30 0 30", c.Garrison), "", R"(MapCastles="#c")");
        MapCastle* castle = CastleNamed("c");
        // The squad is put in by hand, which tests the hero's protection without a run to the
        // castle.
        if (c.GarrisonedHeroAlive) castle->HeroUniteSquad = HeroNamed("h2")->CurrentUniteSquad();
        EXPECT_EQ(castle->TrySetCastleToWinner(c.WithPlayer ? Human() : nullptr), c.Taken);
        EXPECT_EQ(castle->Owner.Get(), c.Taken ? Human() : Enemy());
        EXPECT_EQ(Owns(Human(), castle), c.Taken);
        EXPECT_EQ(Owns(Enemy(), castle), !c.Taken);
    }
}

TEST_F(Castles, ARaceFlagIsReplacedNeverDuplicatedAndGoesWithTheOwner) {
    Load(CastleWithGarrison("c", "30 0 30", {}, R"(FlagPosition="2 5 0")"), "", "",
         Race({"Soldier"}, R"(FlagPrefab="flags/Banner")"));
    MapCastle* castle = CastleNamed("c");
    // The player's list and the castle's owner are set by separate calls. SetNewOwner is then
    // repeated for the same player, the case in which a second banner could appear.
    Human()->AddNewMapCastle(castle);
    castle->SetNewOwner(Human());
    castle->SetNewOwner(Human());
    // Counting waits a frame, so that a replaced banner has had time to leave the scene.
    world.Frames(1);
    EXPECT_EQ(CountNamed("Banner"), 1);
    SceneObject* banner = world->Find("Banner");
    ASSERT_NE(banner, nullptr);
    // FlagPosition is an offset from the castle: (30,0,30) plus (2,5,0) gives (32,5,30).
    EXPECT_NEAR(glm::distance(banner->GetTransform().Position(), glm::vec3(32, 5, 30)), 0.0f, 0.01f);
    EXPECT_EQ(banner->FindChild("Flag")->GetComponent<MeshRenderer>()->SharedMaterial.Color, BLUE);
    EXPECT_FALSE(world->Find("c")->FindChild("Flag")->ActiveSelf()) << "the castle's own flag stays hidden";

    castle->RemoveOldOwner();
    world.Frames(1);
    EXPECT_EQ(CountNamed("Banner"), 0);
    EXPECT_FALSE(Owns(Human(), castle));
}

// The castle is empty and ownerless at the start, so both handovers succeed: the human's hides the
// marker and the enemy's brings it back.
TEST_F(Castles, ACastleTakenFromTheHumanPlayerShowsItsObjectiveMarkerAgain) {
    Load(CastleWithGarrison("c", "30 0 30", {}, R"(ForAction="true" TargetEffect="#c-marker")") +
         R"(<Object name="c-marker" id="c-marker"/>)");
    MapCastle* castle = CastleNamed("c");
    ASSERT_TRUE(castle->TrySetCastleToWinner(Human()));
    EXPECT_FALSE(world->Find("c-marker", true)->ActiveSelf()) << "an owned objective hides its marker";
    ASSERT_TRUE(castle->TrySetCastleToWinner(Enemy()));
    EXPECT_TRUE(world->Find("c-marker", true)->ActiveSelf());
    EXPECT_FALSE(Owns(Human(), castle));
    EXPECT_TRUE(Owns(Enemy(), castle));
}

TEST_F(Castles, TheStoreIsTheInventoryOnTheCastle) {
    std::string stocked = CastleWithGarrison("stocked", "30 0 30", {});
    // Inserted just before the collider, the inventory becomes a component of the castle object
    // itself. The search relies on the collider tag that CastleWithGarrison writes.
    stocked.insert(stocked.find("<BoxCollider"), "<Inventory/>");
    Load(stocked + CastleWithGarrison("bare", "10 0 50", {}));
    EXPECT_EQ(CastleNamed("stocked")->Inventory.Get(), world->Find("stocked")->GetComponent<Inventory>());
    EXPECT_NE(CastleNamed("stocked")->Inventory.Get(), nullptr);
    EXPECT_EQ(CastleNamed("bare")->Inventory.Get(), nullptr);
}

// The order matters beyond this test: forced draws in the squad test are indexes into this same
// list.
TEST_F(Castles, TheHireListIsTheOwnersCareerRootsInOrder) {
    Load(CastleWithGarrison("c", "30 0 30", {}) + CastleWithGarrison("free", "10 0 50", {}), R"(MapCastles="#c")");
    EXPECT_EQ(CastleNamed("c")->AvailableUnitesPrefabsToHire(),
              (std::vector<std::string>{"units/Soldier", "units/Archer", "units/Mage"}));
    EXPECT_EQ(CastleNamed("c")->AvailableHeroesSquadsPrefabsToHire(), std::vector<std::string>{"heroes/Captain"});
    EXPECT_TRUE(CastleNamed("free")->AvailableUnitesPrefabsToHire().empty()) << "an ownerless castle hires nothing";
}

TEST_F(Castles, HireRandomSquadPutsTwoOfTheFirstUnitInFrontAndAnotherBehind) {
    struct Case {
        const char* Name;
        std::vector<std::string> HireList;
        int Gold;
        std::vector<int> Draws;
        std::vector<std::string> Front, Back;  // names at positions 0, 1, 2
        int GoldLeft;
        std::vector<std::string> Garrison = {};  // units standing in the garrison before
    };
    // Gold left is written as start minus prices, so 1000 - 200 - 120 is two Soldiers and a Mage,
    // leaving 680. In the "short of gold" row 150 pays for one Soldier, and the remaining 50
    // covers neither another at 100 nor the Archer at 80.
    const Case cases[] = {
        // Front draws pick index 0 of {0,1,2}, then 0 of {1,2}; the back unit index 2 (Mage) at 0.
        {"soldiers in front",
         {"Soldier", "Archer", "Mage"},
         1000,
         {0, 0, 2, 0},
         {"Soldier", "Soldier", "-"},
         {"Mage", "-", "-"},
         1000 - 200 - 120},
        // The fair draw 0 hires the giant at position 1; the back row skips the cell behind it.
        {"a giant in front",
         {"Giant", "Soldier", "Archer"},
         1000,
         {0, 1, 1, 1},
         {"-", "Giant", "-"},
         {"-", "-", "Archer"},
         1000 - 300 - 80},
        // The draw 1 passes the lone giant over, and the first of the list comes twice: a giant
        // heading it takes only cells a giant fits (2, then 0), and the back unit the one free
        // cell left behind them.
        {"giant passed over",
         {"Giant", "Soldier", "Archer"},
         1000,
         {1, 2, 0, 1, 0},
         {"Giant", "-", "Giant"},
         {"-", "Archer", "-"},
         1000 - 600 - 80},
        // With three free places the second giant finds no room (2 + 2 + 2 > 6) and the back
        // unit still comes.
        {"three free places: one giant heading the list",
         {"Giant", "Soldier", "Archer"},
         1000,
         {1, 0, 1, 0},
         {"c-g0", "Giant", "c-g2"},
         {"c-g1", "-", "Archer"},
         1000 - 300 - 80,
         {R"(Line="0" Position="0")", R"(Line="1" Position="0")", R"(Line="0" Position="2")"}},
        // Too little gold for the second soldier and the archer; the first is still hired.
        {"short of gold", {"Soldier", "Archer", "Mage"}, 150, {0, 0, 1, 0}, {"Soldier", "-", "-"}, {"-", "-", "-"}, 50},
        {"hire list of one", {"Soldier"}, 1000, {}, {"-", "-", "-"}, {"-", "-", "-"}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(CastleWithGarrison("c", "30 0 30", c.Garrison),
             R"(MapCastles="#c" Gold=")" + std::to_string(c.Gold) + "\"", "", Race(c.HireList));
        UniteSquad* garrison = SquadNamed("c-garrison");
        // Each draw is queued in the order the hiring will ask for it, so a change in the number
        // or order of random calls inside HireRandomSquad means new draws in the table.
        for (int draw : c.Draws) Random::Force({draw});
        CastleNamed("c")->HireRandomSquad(garrison);
        // Drops draws that were not used up, so they cannot steer the next case.
        Random::ClearForced();
        // All six cells are compared, so a unit in an unexpected place fails the case as surely as
        // a missing one.
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(NameAt(garrison, 0, p), c.Front[p]) << "front " << p;
            EXPECT_EQ(NameAt(garrison, 1, p), c.Back[p]) << "back " << p;
        }
        EXPECT_EQ(Human()->Gold(), c.GoldLeft);
    }
}

TEST_F(Castles, HireRandomSquadNeedsThreeFreePlaces) {
    Load(CastleWithGarrison("c", "30 0 30",
                            {R"(Line="0" Position="0")", R"(Line="0" Position="1")", R"(Line="0" Position="2")",
                             R"(Line="1" Position="0")"}),
         R"(MapCastles="#c")");
    // Four of six places are taken and two remain, one short of the three required. No draw is
    // forced because nothing may be hired whatever the dice say, and the 500 is what the player
    // holds when no Gold attribute is given.
    CastleNamed("c")->HireRandomSquad(SquadNamed("c-garrison"));
    EXPECT_EQ(SquadNamed("c-garrison")->Unites.size(), 4u);
    EXPECT_EQ(Human()->Gold(), 500);
}

TEST_F(Castles, HireRandomUnitFillsTheFrontThenTheBackWithTheSecondSoldier) {
    // A refused row carries line -1 and an empty unit name; the loop moves on before reading them.
    // HeroPlaces comes last with a default so that most rows can omit it.
    struct Case {
        const char* Name;
        std::vector<std::string> HireList;
        std::string Squad;  // units beside the hero at (0,1)
        int Gold;
        CastleActions::Refusals Refusal;
        int Line;
        std::string Unit;
        int GoldLeft;
        int HeroPlaces = 6;  // the hero's MaxCountUnites
    };
    const std::string fullFront = R"(<Object name="s0"><UniteProperties Line="0" Position="0"/></Object>)"
                                  R"(<Object name="s2"><UniteProperties Line="0" Position="2"/></Object>)";
    const std::string oneBehind = R"(<Object name="b0"><UniteProperties Line="1" Position="0"/></Object>)";
    const std::string fullBack = R"(<Object name="b0"><UniteProperties Line="1" Position="0"/></Object>)"
                                 R"(<Object name="b1"><UniteProperties Line="1" Position="1"/></Object>)"
                                 R"(<Object name="b2"><UniteProperties Line="1" Position="2"/></Object>)";
    using Refusals = CastleActions::Refusals;
    // A free front takes the first Soldier, 500 - 100 = 400, and a full one sends the second type
    // behind, 500 - 80 = 420. With three places and two filled, a Giant would make 2 + 2 = 4 and
    // is refused, while a Soldier makes exactly 3.
    const Case cases[] = {
        {"free front", {"Soldier", "Archer", "Mage"}, "", 500, Refusals::None, 0, "Soldier", 400},
        {"full front", {"Soldier", "Archer", "Mage"}, fullFront, 500, Refusals::None, 1, "Archer", 420},
        {"full front, one soldier type", {"Soldier", "Giant"}, fullFront, 500, Refusals::NothingToHire, -1, "", 500},
        {"too little gold", {"Soldier", "Archer"}, "", 99, Refusals::NotEnoughGold, -1, "", 99},
        // The hero leads 3 places and fills 2: a giant at the head of the list would take a
        // fourth.
        {"the hero's limit", {"Giant", "Soldier", "Archer"}, oneBehind, 500, Refusals::SquadFull, -1, "", 500, 3},
        {"the hero's limit leaves room for a soldier",
         {"Soldier", "Archer"},
         oneBehind,
         500,
         Refusals::None,
         0,
         "Soldier",
         400,
         3},
        {"every cell taken: the limit says so first",
         {"Soldier", "Archer"},
         fullFront + fullBack,
         500,
         Refusals::SquadFull,
         -1,
         "",
         500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The leader's limit comes from its Commander effects, so the table's place count is
        // turned into effects here and not into a squad attribute.
        std::string squad = R"(<Object name="hs" id="hs"><UniteSquad/>)"
                            R"(<Object name="leader"><UniteProperties IsHero="true" Line="0" Position="1"/>)" +
                            Commander(c.HeroPlaces) + "</Object>" + c.Squad + "</Object>";
        Load(CastleWithGarrison("c", "30 0 30", {}) + squad,
             R"(MapCastles="#c" Gold=")" + std::to_string(c.Gold) + "\"", "", Race(c.HireList));
        UniteSquad* heroSquad = SquadNamed("hs");
        std::size_t before = heroSquad->Unites.size();
        const bool taken = c.Refusal == Refusals::None;
        EXPECT_EQ(CastleNamed("c")->HireRandomUnit(heroSquad).Refusal, c.Refusal);
        EXPECT_EQ(heroSquad->Unites.size(), before + (taken ? 1 : 0));
        EXPECT_EQ(Human()->Gold(), c.GoldLeft);
        // Checked before refused rows are skipped, so the limit has to hold whether or not a unit
        // was hired.
        EXPECT_LE(heroSquad->GetCountEmployedPositions(), c.HeroPlaces);
        if (!taken) continue;
        // A new unit is expected at the end of Unites. The last check then makes sure that its own
        // Line and Position point to the grid cell holding it.
        UniteProperties* hired = heroSquad->Unites.back().Get();
        EXPECT_EQ(hired->Object().Name, c.Unit);
        EXPECT_EQ(hired->Line, c.Line);
        EXPECT_EQ(heroSquad->Lines[hired->Line][hired->Position].Get(), hired);
    }
}

TEST_F(Castles, AHeroSquadCostsItsHeroUnitsPriceAndAppearsAtTheGarrisonPoint) {
    Load(CastleWithGarrison("c", "30 0 30", {}), R"(MapCastles="#c")");
    MapCastle* castle = CastleNamed("c");
    UniteSquad* squad = nullptr;
    // The return value is the gold left, so a refusal gives back the full amount and leaves the
    // squad pointer null. The captain costs 100: 99 is one short, and 150 later leaves 50.
    EXPECT_EQ(castle->HireUniteForMoney(99, "heroes/Captain", squad), 99);
    EXPECT_EQ(squad, nullptr);
    EXPECT_EQ(castle->HireUniteForMoney(500, "heroes/NoLeader", squad), 500) << "no hero unit, no hire";
    EXPECT_EQ(squad, nullptr);
    EXPECT_EQ(castle->HireUniteForMoney(500, "heroes/NoSuchSquad", squad), 500);
    EXPECT_EQ(squad, nullptr);
    // A frame passes before the count, so a squad made only to read its price would have time to
    // go.
    world.Frames(1);
    EXPECT_EQ(CountNamed("captain"), 0) << "refused hires leave nothing behind";

    EXPECT_EQ(castle->HireUniteForMoney(150, "heroes/Captain", squad), 50);
    ASSERT_NE(squad, nullptr);
    ASSERT_NE(squad->Hero.Get(), nullptr);
    // The squad hands out its path component under a more general type; the cast confirms that the
    // hired squad has a real map hero, whose position can then be compared with the gate at
    // (30,0,27).
    DrawPath* hired = dynamic_cast<DrawPath*>(squad->DrawPath());
    ASSERT_NE(hired, nullptr);
    EXPECT_NEAR(glm::distance(hired->GetTransform().Position(), glm::vec3(30, 0, 27)), 0.0f, 0.01f);
}
