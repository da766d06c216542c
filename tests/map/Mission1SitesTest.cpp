/*
 * Loads the Mission1 scene and holds its content against the game's rules: sites can be reached,
 * capitals are defended, hiring takes the right money, guards hold loot and wounded units recover
 * overnight. The tests of the Mission1Sites fixture share one loaded world and must leave it as
 * they found it. Tests that change gold, owners, hit points or the day load a world of their own.
 * Site counts are lower bounds, so the map can gain sites without breaking them.
 */
#include "support/TestWorld.h"

#include "items/Inventory.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapCatacombs.h"
#include "map/MapGoldMine.h"
#include "map/MapShop.h"
#include "map/MapUnite.h"
#include "platform/Collider.h"
#include "platform/NavMesh.h"
#include "platform/Navigation.h"
#include "platform/SceneObject.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/RaceOfUnites.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// The first mission, loaded once: baking its navigation mesh is the slow part.
class Mission1Sites : public ::testing::Test {
protected:
    // Runs once, before the first test of the fixture. The outcome of the load is only stored here
    // and is asserted in SetUp, so that each test reports a failed load. The two frames let the
    // loaded objects update before a test looks at them.
    static void SetUpTestSuite() {
        world = std::make_unique<TestWorld>();
        loaded = static_cast<bool>((*world)->LoadScene("Mission1"));
        world->Frames(2);
    }
    // Destroys the world when the suite ends instead of leaving it to the destruction of statics
    // at program exit.
    static void TearDownTestSuite() { world.reset(); }
    // A fatal failure in SetUp keeps the test body from running, so the bodies may look up mission
    // objects without asking whether the load worked.
    void SetUp() override { ASSERT_TRUE(loaded); }

    static World& W() { return world->Get(); }
    // Gives null both for a missing object and for one without the component, so callers assert
    // the result before using it.
    static PlayerController* Player(const std::string& name) {
        SceneObject* object = W().Find(name);
        return object ? object->GetComponent<PlayerController>() : nullptr;
    }
    // Checks nothing on the way: the mission must hold CastleHuman with a MapCastle and a garrison
    // point.
    static glm::vec3 HumanGate() {
        return W().Find("CastleHuman")->GetComponent<MapCastle>()->GarrisonPoint->GetTransform().Position();
    }
    // Whether a hero leaving the human capital's gate can come within `reach` of the point.
    static void ExpectReachable(const std::string& label, const glm::vec3& point, float reach) {
        // Finding a path is not enough, as its end is compared with the point too: with a reach of
        // 2, a path ending 1.5 units away passes and one ending exactly 2 away fails. The fatal
        // assertion leaves only this helper, so the calling loop goes on to the next site.
        auto path = W().GetNavigation().Mesh()->FindPath(HumanGate(), point);
        ASSERT_TRUE(path) << label << ": " << path.Error();
        EXPECT_LT(glm::distance(path->back(), point), reach) << label << " cannot be reached";
    }

    // Shared by the tests of the fixture: whatever one of them changes, the next one sees.
    static inline std::unique_ptr<TestWorld> world;
    static inline bool loaded = false;
};
}  // namespace

TEST_F(Mission1Sites, EveryKindOfSiteIsThereTwiceAndAHeroCanReachEachOne) {
    auto castles = W().FindAll<MapCastle>();
    auto mines = W().FindAll<MapGoldMine>();
    auto catacombs = W().FindAll<MapCatacombs>();
    auto shops = W().FindAll<MapShop>();
    auto squads = W().FindAll<MapUnite>();
    EXPECT_GE(castles.size(), 2u);
    EXPECT_GE(mines.size(), 2u);
    EXPECT_GE(catacombs.size(), 2u);
    EXPECT_GE(shops.size(), 2u);
    EXPECT_GE(squads.size(), 2u);
    for (MapCastle* castle : castles) {
        // The gate is dereferenced on the next line, so a castle without one has to end the test
        // here. The distance is measured to the gate and not to the castle's own position.
        ASSERT_NE(castle->GarrisonPoint.Get(), nullptr) << castle->Name;
        ExpectReachable(castle->Name, castle->GarrisonPoint->GetTransform().Position(), MapCastle::REACH_DISTANCE);
    }
    for (MapGoldMine* mine : mines)
        ExpectReachable(mine->Name, mine->GetTransform().Position(), MapGoldMine::REACH_DISTANCE);
    for (MapCatacombs* site : catacombs) {
        ASSERT_NE(site->GatesPoint.Get(), nullptr) << site->Name;
        ExpectReachable(site->Name, site->GatesPoint->GetTransform().Position(), MapCatacombs::REACH_DISTANCE);
        EXPECT_TRUE(site->IsGuarded()) << site->Name << " starts guarded";
    }
    for (MapShop* shop : shops) ExpectReachable(shop->Name, shop->GetTransform().Position(), MapShop::REACH_DISTANCE);
    for (MapUnite* squad : squads) {
        // A squad's reach comes from its own trigger sphere and not from a constant: the path has
        // to end inside that sphere.
        SphereCollider* volume = squad->GetComponent<SphereCollider>();
        ASSERT_NE(volume, nullptr) << squad->Name << " has no trigger volume";
        EXPECT_TRUE(volume->IsTrigger);
        ExpectReachable(squad->Name, squad->GetTransform().Position(), volume->WorldRadius());
        ASSERT_NE(squad->CurrentUniteSquad(), nullptr) << squad->Name;
        EXPECT_TRUE(squad->CurrentUniteSquad()->IsAlive(true)) << squad->Name;
    }
}

// Ownership is checked from both sides: the player names its capital and mines, and each of these
// must name the same player as its owner.
TEST_F(Mission1Sites, CapitalsAreGarrisonedMinesStartOwnedAndOwnerlessAndRacesHire) {
    PlayerController* human = Player("HumanPlayer");
    PlayerController* computer = Player("ComputerPlayer");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(computer, nullptr);
    for (PlayerController* player : {human, computer}) {
        MapCastle* capital = player->CapitalCityCastle();
        ASSERT_NE(capital, nullptr) << player->Name;
        EXPECT_EQ(capital->Owner.Get(), player);
        ASSERT_NE(capital->CastleGarrisonUniteSquad.Get(), nullptr) << capital->Name;
        EXPECT_TRUE(capital->CastleGarrisonUniteSquad->IsAlive(true)) << capital->Name << " is defended";
        ASSERT_NE(player->RaceOfUnites(), nullptr) << player->Name;
        EXPECT_GE(player->RaceOfUnites()->AvailableUnitesPrefabsToHire().size(), 2u) << player->Name;
        // Each path in the hire list must lead to a loadable template, so a misspelt path shows up
        // here and not at the first attempt to hire.
        for (const std::string& path : capital->AvailableUnitesPrefabsToHire())
            EXPECT_TRUE(W().GetContent().Template(path)) << path;
        EXPECT_FALSE(player->PlayerGoldMines.empty()) << player->Name << " starts with a mine";
        for (const auto& mine : player->PlayerGoldMines) EXPECT_EQ(mine->GetOwner(), player);
    }
    // Counted over all mines of the map, so these two come on top of the mines the players start
    // with.
    int ownerless = 0;
    for (MapGoldMine* mine : W().FindAll<MapGoldMine>()) ownerless += mine->IsEmpty() ? 1 : 0;
    EXPECT_GE(ownerless, 2);
    bool undefendedCastle = false;
    for (MapCastle* castle : W().FindAll<MapCastle>()) {
        // A garrison that is missing and one with nobody alive both count as undefended. The
        // castle must also have no owner, and one such castle is enough.
        UniteSquad* garrison = castle->CastleGarrisonUniteSquad.Get();
        if (!castle->Owner && !(garrison && garrison->IsAlive(true))) undefendedCastle = true;
    }
    EXPECT_TRUE(undefendedCastle) << "an ownerless castle waits to be taken";
}

TEST(Mission1Hiring, AnOwnedCastleFillsAnEmptyGarrisonFromItsOwnersRace) {
    TestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    world.Frames(2);
    PlayerController* human = world->Find("HumanPlayer")->GetComponent<PlayerController>();
    MapCastle* castle = world->Find("CastleEastwatch")->GetComponent<MapCastle>();
    UniteSquad* garrison = castle->CastleGarrisonUniteSquad.Get();
    ASSERT_NE(garrison, nullptr);
    ASSERT_TRUE(garrison->Unites.empty());
    // The castle needs its owner before it hires, since the owner supplies both the race and the
    // gold. Gold is set after the capture, so the final sum starts from exactly 1000.
    ASSERT_TRUE(castle->TrySetCastleToWinner(human));
    human->SetGold(1000);
    castle->HireRandomSquad(garrison);
    ASSERT_EQ(garrison->Unites.size(), 3u);
    int spent = 0, front = 0;
    for (const auto& unit : garrison->Unites) {
        spent += unit->MoneyCostToHireUnite;
        // A unit's Line and Position must lead back to the slot that holds it, which also rules
        // out two units claiming the same slot.
        EXPECT_EQ(garrison->Lines[unit->Line][unit->Position].Get(), unit.Get());
        if (unit->Line != 0) continue;
        ++front;
        EXPECT_EQ(unit->MainUnitePrefabPath, castle->AvailableUnitesPrefabsToHire().front())
            << "the first of the list in front";
    }
    EXPECT_EQ(front, 2);
    EXPECT_GT(spent, 0);
    // The prices must add up to what was taken: units costing 50, 50 and 80 would leave 820.
    EXPECT_EQ(human->Gold(), 1000 - spent);
}

TEST(Mission1Hiring, EachCapitalHiresAHeroOfItsRaceWithSquadAndBag) {
    TestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    world.Frames(2);
    for (const char* name : {"HumanPlayer", "ComputerPlayer"}) {
        PlayerController* player = world->Find(name)->GetComponent<PlayerController>();
        MapCastle* capital = player->CapitalCityCastle();
        ASSERT_NE(capital, nullptr) << name;
        const auto& heroes = capital->AvailableHeroesSquadsPrefabsToHire();
        ASSERT_FALSE(heroes.empty()) << name << " hires no heroes";
        UniteSquad* hired = nullptr;
        // The call returns the money left and hands the squad back through its last argument. Too
        // small a sum comes back whole, 10 for 10, and the pointer stays null.
        EXPECT_EQ(capital->HireUniteForMoney(10, heroes.front(), hired), 10) << "too little money hires nothing";
        EXPECT_EQ(hired, nullptr);
        int left = capital->HireUniteForMoney(5000, heroes.front(), hired);
        ASSERT_NE(hired, nullptr) << heroes.front();
        ASSERT_NE(hired->Hero.Get(), nullptr);
        EXPECT_EQ(left, 5000 - hired->Hero->MoneyCostToHireUnite);
        // Rules out a free hero: a price of 0 would satisfy the equality above but not this.
        EXPECT_LT(left, 5000);
        EXPECT_NE(hired->DrawPath(), nullptr) << "the hired squad walks the map";
        EXPECT_NE(hired->Inventory(), nullptr) << "the hired hero carries a bag";
        EXPECT_EQ(hired->Hero->CurrentUniteSquad(), hired);
    }
}

TEST(Mission1Loot, GuardedCatacombsAndStrongCampsHoldLoot) {
    TestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    world.Frames(2);
    for (MapCatacombs* site : world->FindAll<MapCatacombs>()) {
        ASSERT_NE(site->Inventory.Get(), nullptr) << site->Name;
        EXPECT_FALSE(site->Inventory->Items.empty()) << site->Name << " holds nothing";
        ASSERT_NE(site->Squad.Get(), nullptr);
        // Compares pointers, not contents: a separate bag with equal items would fail.
        EXPECT_EQ(site->Squad->Inventory(), site->Inventory.Get()) << "the guards' loot is the catacombs' store";
    }
    // Camps without a bag or with an empty one are allowed, as long as two others hold something.
    int campsWithLoot = 0;
    for (MapUnite* camp : world->FindAll<MapUnite>())
        if (camp->Inventory() && !camp->Inventory()->Items.empty()) ++campsWithLoot;
    EXPECT_GE(campsWithLoot, 2);
}

TEST_F(Mission1Sites, EveryHeroOnTheMapOrForHireLeadsSixPositionsThroughItsCommand) {
    auto heroes = W().FindAll<DrawPath>();
    ASSERT_FALSE(heroes.empty());
    for (DrawPath* hero : heroes) {
        UniteSquad* squad = hero->CurrentUniteSquad();
        ASSERT_NE(squad, nullptr) << hero->Name;
        EXPECT_EQ(squad->GetMaxCountUnites(), UniteSquad::MAX_COUNT_UNITES) << hero->Name;
        EXPECT_LE(squad->GetCountEmployedPositions(), squad->GetMaxCountUnites()) << hero->Name;
    }
    // Heroes for hire need not stand on the map, so they are created from their prefabs, at the
    // origin and unrotated (glm::quat takes w first).
    for (const char* path : {"Prefabs/Heroes/HumanKnightHero", "Prefabs/Heroes/HordeWarlordHero"}) {
        auto hired = W().Instantiate(path, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(hired) << hired.Error();
        UniteSquad* squad = UniteSquad::GetCurrentUniteSquad(*hired);
        ASSERT_NE(squad, nullptr) << path;
        EXPECT_EQ(squad->GetMaxCountUnites(), UniteSquad::MAX_COUNT_UNITES) << path;
        W().Destroy(*hired);
    }
    // The world is shared, so a frame runs after the heroes are destroyed and before another test
    // uses it.
    world->Frames(1);
}

// A night's rest: every hero's squad recovers a tenth of its units' hit points at the day change,
// every garrison a fifth (the castle's infirmary); a fallen unit stays fallen.
TEST(Mission1Rest, EverySquadAndGarrisonRecoversAtTheDayChange) {
    TestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    world.Frames(2);
    struct Wounded {
        UniteProperties* Unit;
        int Hp, Percent;
    };
    std::vector<Wounded> wounded;
    // Halves the hit points of each living unit and notes the value it starts the night with. Half
    // leaves room for either rest: of 100 a hero's unit goes from 50 to 60 and a garrison's from
    // 50 to 70, so the maximum never cuts the gain short.
    auto wound = [&](UniteSquad* squad, int percent) {
        ASSERT_NE(squad, nullptr);
        for (UniteProperties* unit : squad->GetAllAliveUnites()) {
            unit->Hp = unit->MaxHp / 2;
            wounded.push_back({unit, unit->Hp, percent});
        }
    };
    for (DrawPath* hero : world->FindAll<DrawPath>()) wound(hero->CurrentUniteSquad(), 10);
    for (MapCastle* castle : world->FindAll<MapCastle>())
        if (UniteSquad* garrison = castle->CastleGarrisonUniteSquad.Get(); garrison && !garrison->Unites.empty())
            wound(garrison, 20);
    // Makes sure that the loop below has units to check and that front() is valid.
    ASSERT_GT(wounded.size(), 8u);
    // Hero squads were wounded first, so this unit comes from one of them. Its noted hit points no
    // longer hold once it is set to 0, which is why the loop skips it and it is checked
    // separately.
    UniteProperties* fallen = wounded.front().Unit;
    fallen->Hp = 0;
    MainController::CurrentMainController->NextDay();
    world.Advance(0.5);
    for (const Wounded& w : wounded) {
        if (w.Unit == fallen) continue;
        // Whole-number arithmetic, multiplied before it is divided: a maximum of 45 at 10 percent
        // gives 450 / 100 = 4, while dividing first would give 0.
        EXPECT_EQ(w.Unit->Hp, w.Hp + w.Unit->MaxHp * w.Percent / 100) << w.Unit->Object().Name;
    }
    EXPECT_EQ(fallen->Hp, 0) << "the night does not raise the fallen";
}
