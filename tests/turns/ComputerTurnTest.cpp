/*
 * Plays the computer player's side of the map game on small scenes built from text and checks what
 * it decides. A test puts together XML from shared snippets, loads it into a headless world, runs
 * a few frames so that the components find each other, then either asks the player one question
 * directly or ends the human turn and runs frames until the day changes. The main controller is
 * reached through a static reference, which names the one in the scene loaded last. Most cases sit
 * on both sides of a limit, such as 300 and 301 gold, so a changed comparison shows up at once.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "map/AiHeroController.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapGoldMine.h"
#include "map/MapShop.h"
#include "map/MapUnite.h"
#include "platform/Collider.h"
#include "platform/NavAgent.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <set>

using namespace map_scenes;

namespace {
// A human player far in the south-west and the computer player "orcs" with the hero "orc"; the
// scene adds what each case needs. `orcs` holds extra PlayerController attributes.
class ComputerTurn : public ::testing::Test {
protected:
    // Builds the scene that the fixture's helpers expect. The assertions in here leave only this
    // function when they fail, not the calling test, so a test goes on after a scene that did not
    // load and its lookups may then find nothing.
    void Load(const std::string& orcs, const std::string& sites, const std::string& orcAttributes = "",
              int orcHp = 100) {
        // An attribute is given once: a case that lists the heroes itself replaces the default.
        std::string heroes = orcs.find("MapHeroes=") == std::string::npos ? "MapHeroes=\"#orc\" " : "";
        // The text stops inside the open PlayerController tag of "orcs", so `orcs` has to be
        // attributes and nothing else, while `sites` holds whole objects and goes at the end. The
        // human hero is held back by its Deactiveted attribute.
        std::string body = std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero"
                                   TargetMapHero="#hero" Color="0 0 1 1"/></Object>
                              <Object name="orcs" id="orcs"><PlayerController Color="1 0 0 1" )" +
                           heroes + orcs + "/></Object>" + Hero("hero", "4 0 4", "Deactiveted=\"true\"") +
                           Hero("orc", "30 0 30", orcAttributes, orcHp) + sites;
        // Two frames run before the first use, so that the references given as "#id" and the turn
        // order are in place when a test starts asking.
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.Frames(2);
        ASSERT_NE(Main(), nullptr);
    }
    // These helpers look their object up on each call and follow the result without a check, so
    // they are for names that the loaded scene really holds. Pointers kept from them are good only
    // as long as the object lives.
    MainController* Main() { return MainController::CurrentMainController.Get(); }
    PlayerController* Orcs() { return world->Find("orcs")->GetComponent<PlayerController>(); }
    DrawPath* Orc() { return world->Find("orc")->GetComponent<DrawPath>(); }
    SceneObject* Site(const std::string& name) { return world->Find(name); }
    std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
        std::vector<std::string> names;
        for (SceneObject* object : objects) names.push_back(object->Name);
        return names;
    }
    // Ends the human turn and runs until it comes back; false when it never does.
    bool ComputerTurnEnds(double seconds = 120.0) {
        // The day is read before the turn is ended, as the wait compares with it. Read afterwards,
        // it could already be the new day, and the wait would then look for one day too many.
        int day = Main()->Day;
        Main()->NextPlayersExecute();
        return world.RunUntil([&] { return Main()->Day == day + 1; }, seconds);
    }

    // Google Test makes a new fixture object for each test, so each one starts with a fresh world
    // and no scene loaded.
    MapTestWorld world{MarkerTemplates()};
};
}  // namespace

// The limit is relative to the nearest point, not a fixed radius: with the nearest at 10, points
// up to a distance of 110 can be drawn. The choice among them is random, so the test collects the
// names of many draws.
TEST_F(ComputerTurn, TheNearestDestinationAndThoseWithinOneHundredMoreAreTheCandidates) {
    Load("", "");
    std::vector<SceneObject*> points;
    for (const char* name : {"a", "b", "c"}) points.push_back(world->CreateObject(name));
    // Distances 10, 105 and 115 from the reference point: the first two are drawn, never the third.
    points[0]->GetTransform().SetPosition({10, 0, 0});
    // 105 is 95 more than the nearest distance of 10, so this point stays inside the tolerance of
    // 100.
    points[1]->GetTransform().SetPosition({105, 0, 0});
    // The negative coordinate shows that the distance counts and not the signed position: 115 is
    // 105 more than the nearest, and so too far.
    points[2]->GetTransform().SetPosition({-115, 0, 0});
    std::set<std::string> drawn;
    // The set keeps each name once, so both points need to turn up just once in 200 draws. With
    // even odds, missing one of them is practically impossible.
    for (int i = 0; i < 200; ++i) drawn.insert(PlayerController::ChooseDestination(points, {0, 0, 0})->Name);
    EXPECT_EQ(drawn, (std::set<std::string>{"a", "b"}));
    // Alone within the tolerance, the nearest is taken every time.
    points[1]->GetTransform().SetPosition({111, 0, 0});
    // The second point is now at 111, which is 101 more than the nearest, one past the tolerance.
    // The names of the first round have to go, or "b" would still be in the set.
    drawn.clear();
    for (int i = 0; i < 50; ++i) drawn.insert(PlayerController::ChooseDestination(points, {0, 0, 0})->Name);
    EXPECT_EQ(drawn, (std::set<std::string>{"a"}));
    // With nothing to choose from the result is null, so a caller has to check it before use.
    EXPECT_EQ(PlayerController::ChooseDestination({}, {0, 0, 0}), nullptr);
}

// The lists are compared as vectors, so the order counts as well as the content: castles come in
// scene order, followed by mines if the player may go for them.
TEST_F(ComputerTurn, DestinationsAreCastlesThenMinesAboveThreeHundredGoldUnlessPriorityTargetsExist) {
    struct Case {
        const char* Label;
        std::string Orcs;
        std::vector<std::string> Expected;
    };
    // The capital stands between the two other castles, so a list that let it in would differ in
    // the middle. The flag is a plain object and turns up only when a case names it as a priority
    // target.
    const std::string sites = Castle("west", "10 0 40") + Castle("capital", "40 0 40", "IsCapitalCity=\"true\"") +
                              Castle("east", "50 0 40") + Mine("mine", "20 0 20") +
                              R"(<Object name="flag" id="flag" position="45 0 10"/>)";
    // The gold limit is strict: 300 leaves the mine out and 301 lets it in. The later cases use
    // 900 gold, so that a missing mine comes from the exception or the priority target and not
    // from poverty.
    const std::vector<Case> cases = {
        {"300 gold: no mines, never a capital", "Gold=\"300\"", {"west", "east"}},
        {"301 gold: mines after the castles", "Gold=\"301\"", {"west", "east", "mine"}},
        {"all mines excepted", "Gold=\"900\" NeedsExceptAllMines=\"true\"", {"west", "east"}},
        {"an excepted castle", "Gold=\"900\" AICastlesExceptions=\"#west\"", {"east", "mine"}},
        {"a priority target", "Gold=\"900\" PriorityTargets=\"#flag\"", {"flag"}},
    };
    // Each case loads its own world, so that nothing from the case before, such as ownership or
    // gold, can affect the next list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        MapTestWorld fresh{MarkerTemplates()};
        std::string body = std::string(MAIN_CONTROLLER) + FIELD +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true"/></Object>
                              <Object name="orcs" id="orcs"><PlayerController )" +
                           c.Orcs + "/></Object>" + sites;
        // No heroes are needed here, as the list of destinations is asked for directly and no turn
        // is played.
        ASSERT_TRUE(fresh->LoadSceneFromText(Scene(body)));
        fresh.Frames(2);
        PlayerController* orcs = fresh->Find("orcs")->GetComponent<PlayerController>();
        EXPECT_EQ(Names(orcs->AiDestinations()), c.Expected);
    }
}

TEST_F(ComputerTurn, APriorityTargetThatIsGoneLeavesTheCastles) {
    // With 100 gold the player is below the limit for mines, so the castle is the only thing left
    // once the flag is gone.
    Load("Gold=\"100\" PriorityTargets=\"#flag\"",
         Castle("west", "10 0 40") + R"(<Object name="flag" id="flag" position="45 0 10"/>)");
    EXPECT_EQ(Names(Orcs()->AiDestinations()), (std::vector<std::string>{"flag"}));
    // The player still holds its reference to the flag. After the object is destroyed and a frame
    // has run, the dead reference must not count as a priority target, or the list would be empty
    // or hold a dangling pointer.
    world->Destroy(Site("flag"));
    world.Frames(1);
    EXPECT_EQ(Names(Orcs()->AiDestinations()), (std::vector<std::string>{"west"}));
}

// The free castle to attack is the closer one: from the hero at (30, 30), "west" is 20 away and
// "home" about 22.4. Walking to "home" therefore shows that the wound, 40 hit points, decided and
// not the distance.
TEST_F(ComputerTurn, AWoundedHeroWithAFreeCastleGoesHomeBeforeAttacking) {
    Load("Gold=\"0\" MapCastles=\"#home\"", Castle("home", "40 0 50") + Castle("west", "10 0 30"), "", 40);
    Main()->NextPlayersExecute();
    // The destination is read only once the hero runs, as the decision may take some frames after
    // the turn is handed on. If no walk starts within two seconds, the assertion ends the test
    // before a stale destination is compared.
    ASSERT_TRUE(world.RunUntil([&] { return Orc()->IsRunnig(); }, 2.0));
    // A hero walks to the gate, an object of its own beside the castle, so the castle's own
    // position would be the wrong thing to compare with. Half a unit is allowed for the path's end
    // point.
    glm::vec3 gate = Site("home-gate")->GetTransform().Position();
    EXPECT_LT(glm::distance(Orc()->Agent->Destination(), gate), 0.5f) << "the wounded hero walks to its castle";
}

TEST_F(ComputerTurn, AHealthyHeroWithAFullSquadAttacksTheNearestForeignCastle) {
    Load("Gold=\"0\" MapCastles=\"#home\"", Castle("home", "40 0 50") + Castle("west", "10 0 30"));
    // A limit of one unit makes the squad full with the hero alone, so no soldiers have to be
    // added to the scene to meet the condition.
    Orc()->CurrentUniteSquad()->MaxCountUnites = 1;
    Main()->NextPlayersExecute();
    ASSERT_TRUE(world.RunUntil([&] { return Orc()->IsRunnig(); }, 2.0));
    glm::vec3 gate = Site("west-gate")->GetTransform().Position();
    EXPECT_LT(glm::distance(Orc()->Agent->Destination(), gate), 0.5f);
}

// The test goes through three states of the same hero: wounded in the garrison, healed there, and
// wounded again for a whole turn. The first two ask for the choice directly, the last one lets the
// turn run.
TEST_F(ComputerTurn, AGarrisonedWoundedHeroIsNotChosenToMove) {
    Load("Gold=\"0\" MapCastles=\"#home\"", Castle("home", "40 0 50") + Castle("west", "10 0 30"), "", 40);
    Orc()->HeroToGarrison(Site("home")->GetComponent<MapCastle>());
    ASSERT_TRUE(Orc()->CurrentUniteSquad()->InCastle);
    Orcs()->NextTargetMapHeroForAi();
    // Null means that no hero is left to move, which the turn has to accept as its end and not as
    // a reason to keep asking.
    EXPECT_EQ(Orcs()->TargetMapHero.Get(), nullptr);
    // Healed, it is a candidate again.
    Orc()->CurrentUniteSquad()->Hero->Hp = Orc()->CurrentUniteSquad()->Hero->MaxHp;
    Orcs()->NextTargetMapHeroForAi();
    EXPECT_EQ(Orcs()->TargetMapHero.Get(), Orc());
    // Too poor to heal, the garrisoned wounded hero stays and the turn still ends.
    Orc()->CurrentUniteSquad()->Hero->Hp = 40;
    // The call above has selected the hero. The selection is cleared so that the turn has to
    // choose for itself and does not simply go on with a hero already picked.
    Orcs()->SetTargetMapHero(nullptr);
    glm::vec3 before = Orc()->GetTransform().Position();
    // With no gold there is no healing, so the hero stays wounded throughout. The positions are
    // compared exactly, so even one step out of the castle would show.
    ASSERT_TRUE(ComputerTurnEnds());
    EXPECT_EQ(Orc()->GetTransform().Position(), before);
}

// Every case ends the computer turn and brings the day back to the human player.
TEST_F(ComputerTurn, ATurnAlwaysEnds) {
    // Each case is a different way for the computer to run out of things to do: nowhere to go, a
    // target it cannot reach, or one where it arrives and has to stop.
    struct Case {
        const char* Label;
        std::string Orcs;
        std::string Sites;
    };
    // In the last case home is 6 units from the hero, with no foreign castle and no gold for
    // mines, so its own castle is the one place it could go.
    const std::vector<Case> cases = {
        {"no destination and no castle", "Gold=\"0\"", ""},
        {"an unreachable destination", "Gold=\"0\" PriorityTargets=\"#far\"",
         R"(<Object name="far" id="far" position="500 0 500"/>)"},
        {"a stop at a shop", "Gold=\"0\" PriorityTargets=\"#shop\"",
         R"(<Object name="shop" id="shop" position="40 0 30"><MapShop/><Inventory/><BoxCollider Size="3 3 3"/></Object>)"},
        {"a plain point on the map", "Gold=\"0\" PriorityTargets=\"#spot\"",
         R"(<Object name="spot" id="spot" position="36 0 30"/>)"},
        {"home is the castle it rests in", "Gold=\"0\" MapCastles=\"#home\"", Castle("home", "30 0 36")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        MapTestWorld fresh{MarkerTemplates()};
        std::string body = std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero"
                                   TargetMapHero="#hero" Color="0 0 1 1"/></Object>
                              <Object name="orcs" id="orcs"><PlayerController MapHeroes="#orc" Color="1 0 0 1" )" +
                           c.Orcs + "/></Object>" + Hero("hero", "4 0 4", "Deactiveted=\"true\"") +
                           Hero("orc", "30 0 30") + c.Sites;
        ASSERT_TRUE(fresh->LoadSceneFromText(Scene(body)));
        fresh.Frames(2);
        // The reference is static, so it gives the controller of the scene just loaded into
        // `fresh`. The fixture's own world holds no scene in this test.
        MainController* main = MainController::CurrentMainController.Get();
        // Two rounds are played because the second starts from what the first left behind, for
        // example a hero that already stands on its target. A turn that ends once could still hang
        // there.
        for (int day = 2; day <= 3; ++day) {
            main->NextPlayersExecute();
            ASSERT_TRUE(fresh.RunUntil([&] { return main->Day == day; }, 120.0)) << "day " << day;
        }
    }
}

TEST_F(ComputerTurn, TheVisionVolumeListsOtherPlayersHeroesSquadsAndItemsButNotItsOwnSide) {
    // The hero list in the first argument replaces the default of Load, so both orc heroes belong
    // to the player. "bandits" and "ignored" are alike apart from the exception, so only that can
    // keep the second one out.
    Load(
        "Gold=\"0\" MapHeroes=\"#orc;#orc2\" AIExceptions=\"#ignored\"",
        Hero("orc2", "31 0 31") +
            R"(<Object name="bandits" id="bandits" position="32 0 30"><MapUnite Name="bandits"/><BoxCollider Size="1 2 1"/>
                  <Object name="bandits-squad"><UniteSquad/><Object name="bandit"><UniteProperties Hp="20"/></Object></Object></Object>
                <Object name="ignored" id="ignored" position="30 0 32"><MapUnite Name="ignored"/><BoxCollider Size="1 2 1"/>
                  <Object name="ignored-squad"><UniteSquad/><Object name="i1"><UniteProperties Hp="20"/></Object></Object></Object>)");
    // The vision volume is made as a child of the orc hero's object, which ties what it sees to
    // that hero's side.
    SceneObject* vision = world->CreateObject("vision", &Orc()->Object());
    auto* eyes = vision->AddComponent<AiHeroController>();
    // No frames run in this test, so Start is called by hand before anything is reported. The
    // sightings are also passed in directly and do not depend on colliders touching.
    eyes->Start();
    eyes->Seen(*Site("hero"));
    eyes->Seen(*Site("orc2"));
    eyes->Seen(*Site("bandits"));
    eyes->Seen(*Site("ignored"));
    eyes->Seen(*Site("bandits"));
    // Only the human hero is listed, as "orc2" belongs to the same player. The size is asserted
    // first, because the next line reads element 0.
    ASSERT_EQ(eyes->Heroes.size(), 1u);
    EXPECT_EQ(eyes->Heroes[0].Get(), world->Find("hero")->GetComponent<DrawPath>());
    ASSERT_EQ(eyes->MapUnites.size(), 1u) << "the same squad once, the excepted one never";
    // The squad was seen twice and is lost once. One call empties the list because the second
    // sighting added no second entry.
    eyes->Lost(*Site("bandits"));
    eyes->Lost(*Site("hero"));
    EXPECT_TRUE(eyes->MapUnites.empty());
    EXPECT_TRUE(eyes->Heroes.empty());
}

// Three computer players besides the human player: each plays its turn in order, moves its hero
// and hands the turn on, and the day comes back to the human player every time.
TEST(ComputerTurns, FourPlayersTakeTheirTurnsAndEveryComputerHeroMoves) {
    MapTestWorld world{MarkerTemplates()};
    std::string body = std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
                       R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero"
                               TargetMapHero="#hero" MapCastles="#c0" Color="0 0 1 1"/></Object>)";
    // Each entry gives a player's name and the place shared by its hero and its castle. The order
    // of the list is the order of the players in the scene, and so the order of their turns.
    const std::vector<std::pair<std::string, std::string>> computers = {
        {"red", "50 0 50"}, {"green", "50 0 10"}, {"violet", "10 0 50"}};
    for (std::size_t i = 0; i < computers.size(); ++i) {
        // The ids are formed here and again in the loop that makes the heroes and castles: the
        // first player, "red", refers to "#red-hero" and "#c1", since "c0" is the human player's
        // castle. Both loops have to keep the same numbering.
        const std::string& name = computers[i].first;
        body += "<Object name=\"" + name + "\" id=\"" + name + "\"><PlayerController MapHeroes=\"#" + name +
                "-hero\" MapCastles=\"#c" + std::to_string(i + 1) + "\" Gold=\"0\" Color=\"1 0 0 1\"/></Object>";
    }
    body += Hero("hero", "8 0 8", "Deactiveted=\"true\"") + Castle("c0", "6 0 14") + Castle("neutral", "30 0 30");
    std::vector<glm::vec3> starts;
    for (std::size_t i = 0; i < computers.size(); ++i) {
        const auto& [name, at] = computers[i];
        // The computers' own castles are capitals, which are not destinations. That leaves "c0"
        // and "neutral" as targets, and both lie away from each computer hero, so each has a
        // reason to move.
        body += Hero(name + "-hero", at) + Castle("c" + std::to_string(i + 1), at, "IsCapitalCity=\"true\"");
    }
    ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
    world.Frames(2);
    MainController* main = MainController::CurrentMainController.Get();
    ASSERT_EQ(main->PlayerControllers.size(), 4u);
    // The starting places are taken after loading and before the first turn, in the order of
    // `computers`, so that index i means the same hero in the comparison at the end.
    for (const auto& [name, at] : computers)
        starts.push_back(world->Find(name + "-hero")->GetComponent<DrawPath>()->GetTransform().Position());
    std::vector<std::string> order;
    for (int day = 2; day <= 4; ++day) {
        main->NextPlayersExecute();
        ASSERT_TRUE(world.RunUntil(
            [&] {
                // The wait condition also keeps the record. A player acts for many frames, so a
                // name is added only when it differs from the last one.
                PlayerController* acting = main->TargetPlayerController.Get();
                if (acting && (order.empty() || order.back() != acting->Object().Name))
                    order.push_back(acting->Object().Name);
                // The day is checked after the name is noted, so the check that ends the wait
                // still records the human player who has the turn again.
                return main->Day == day;
            },
            300.0))
            << "day " << day;
    }
    // Three rounds of four players give twelve names. "red" is first because ending the human turn
    // has already handed it on when the first check runs.
    EXPECT_EQ(order, (std::vector<std::string>{"red", "green", "violet", "human", "red", "green", "violet", "human",
                                               "red", "green", "violet", "human"}));
    for (std::size_t i = 0; i < computers.size(); ++i) {
        // The second argument also finds objects that are switched off, so a hero that rests out
        // of sight at the end is still measured. It has to be more than one unit from its start.
        DrawPath* hero = world->Find(computers[i].first + "-hero", true)->GetComponent<DrawPath>();
        EXPECT_GT(glm::distance(hero->GetTransform().Position(), starts[i]), 1.0f) << computers[i].first;
    }
}

// The computer hires a hero above 1500 gold, with fewer than two heroes and a castle without a
// garrisoned hero, and only once in a turn.
TEST(ComputerTurns, AHeroIsHiredAboveFifteenHundredGoldOnceATurn) {
    struct Case {
        const char* Label;
        std::string Orcs;
        bool Hired;
    };
    // Each refusal has a single cause: the first is one gold short of the limit, while the last
    // two have the same 1501 gold that is enough in the second case.
    const std::vector<Case> cases = {
        {"1500 gold", "Gold=\"1500\" MapHeroes=\"#orc\"", false},
        {"1501 gold", "Gold=\"1501\" MapHeroes=\"#orc\"", true},
        {"1501 gold, never hires", "Gold=\"1501\" MapHeroes=\"#orc\" NeedsNoHire=\"true\"", false},
        {"1501 gold, two heroes already", "Gold=\"1501\" MapHeroes=\"#orc;#orc2\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        auto templates = MarkerTemplates();
        templates["heroes/Captain"] =
            R"(<Template><Object name="captain"><DrawPath/><NavAgent/><Object name="captain-squad"><UniteSquad/>
                 <Object name="captain-leader"><UniteProperties IsHero="true" MoneyCostToHireUnite="1000"/></Object>
               </Object></Object></Template>)";
        // The template's key has to be the PrefabPath given by HireHeroSquadInfo below, since that
        // is how the hire finds what to create.
        MapTestWorld world{templates};
        std::string body = std::string(MAIN_CONTROLLER) + FIELD +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true"/></Object>
                              <Object name="orcs" id="orcs"><PlayerController MapCastles="#home" )" +
                           c.Orcs +
                           R"(/><Object name="race"><RaceOfUnites Race="Horde"/>
                                <Object name="info"><HireHeroSquadInfo PrefabPath="heroes/Captain"/></Object></Object>
                              </Object>)" +
                           Hero("orc", "30 0 30") + Hero("orc2", "35 0 30") + Castle("home", "40 0 50");
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.Frames(2);
        PlayerController* orcs = world->Find("orcs")->GetComponent<PlayerController>();
        MapCastle* home = world->Find("home")->GetComponent<MapCastle>();
        // Both values are noted before the hire, so the checks compare changes: one hero more and
        // the price less, or nothing at all.
        std::size_t heroes = orcs->MapHeroes.size();
        int gold = orcs->Gold();
        EXPECT_EQ(orcs->TryHireHeroForAi(), c.Hired);
        EXPECT_EQ(orcs->MapHeroes.size(), heroes + (c.Hired ? 1u : 0u));
        if (!c.Hired) {
            EXPECT_EQ(orcs->Gold(), gold);
            continue;
        }
        // 1501 gold less the price of 1000 leaves 501. The limit of 1500 only permits the hire and
        // is not what is paid.
        EXPECT_EQ(orcs->Gold(), gold - 1000);
        DrawPath* hired = orcs->MapHeroes.back().Get();
        EXPECT_EQ(hired->PlayerController.Get(), orcs);
        EXPECT_EQ(home->HeroUniteSquad.Get(), hired->CurrentUniteSquad());
        // A hero without a sphere collider passes too: what matters is that no enabled contact
        // sphere stands at the castle while the hero is inside.
        EXPECT_FALSE(hired->SphereCollider && hired->SphereCollider->Enabled());
        // The other reasons to refuse are lifted by hand: gold is above 1500 again, the player is
        // back to one hero and the castle has no garrisoned hero. What still stops a second hire
        // is the one already made this turn.
        orcs->SetGold(5000);
        orcs->MapHeroes.pop_back();
        home->HeroUniteSquad.Reset();
        EXPECT_FALSE(orcs->TryHireHeroForAi()) << "only once in a turn";
    }
}

// A hero hire of the computer either makes a hero of the player, stationed in the castle, or
// leaves nothing behind: no squad standing at the gate that belongs to nobody, no gold spent.
TEST(ComputerTurns, AHeroHireThatCannotCompleteLeavesNoStraySquad) {
    struct Case {
        const char* Label;
        std::string Template;
        int Gold;
        bool Hired;
        int GoldSpent;
    };
    const std::string captain =
        R"(<Template><Object name="captain"><DrawPath/><NavAgent/><Object name="captain-squad"><UniteSquad/>
             <Object name="captain-leader"><UniteProperties IsHero="true" MoneyCostToHireUnite="PRICE"/></Object>
           </Object></Object></Template>)";
    // The price is put into a copy of the text, so `captain` keeps its marker for the next call.
    // The 5 is the length of "PRICE".
    auto priced = [&captain](int price) {
        std::string text = captain;
        return text.replace(text.find("PRICE"), 5, std::to_string(price));
    };
    // The price may use up all the gold: 1501 of 1501 is accepted and 1502 is refused. The two
    // incomplete templates cost 10, so gold cannot be the reason they fail.
    const std::vector<Case> cases = {
        {"a hero that costs nothing is hired", priced(0), 1501, true, 0},
        {"a hero that costs what there is", priced(1501), 1501, true, 1501},
        {"a hero the gold does not cover", priced(1502), 1501, false, 0},
        {"a squad without a map hero",
         R"(<Template><Object name="captain"><Object name="captain-squad"><UniteSquad/>
              <Object name="captain-leader"><UniteProperties IsHero="true" MoneyCostToHireUnite="10"/></Object>
            </Object></Object></Template>)",
         1501, false, 0},
        {"a squad without a hero unit",
         R"(<Template><Object name="captain"><DrawPath/><Object name="captain-squad"><UniteSquad/>
              <Object name="captain-soldier"><UniteProperties MoneyCostToHireUnite="10"/></Object>
            </Object></Object></Template>)",
         1501, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        auto templates = MarkerTemplates();
        templates["heroes/Captain"] = c.Template;
        MapTestWorld world{templates};
        std::string body = std::string(MAIN_CONTROLLER) + FIELD +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true"/></Object>
                              <Object name="orcs" id="orcs"><PlayerController MapCastles="#home" MapHeroes="#orc" Gold=")" +
                           std::to_string(c.Gold) +
                           R"("/><Object name="race"><RaceOfUnites Race="Horde"/>
                                <Object name="info"><HireHeroSquadInfo PrefabPath="heroes/Captain"/></Object></Object>
                              </Object>)" +
                           Hero("orc", "30 0 30") + Castle("home", "40 0 50");
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.Frames(2);
        PlayerController* orcs = world->Find("orcs")->GetComponent<PlayerController>();
        MapCastle* home = world->Find("home")->GetComponent<MapCastle>();
        EXPECT_EQ(orcs->TryHireHeroForAi(), c.Hired);
        // The frames give a removal that is put off to the end of a frame time to happen, so that
        // a squad on its way out is not taken for a stray one.
        world.Frames(2);
        EXPECT_EQ(orcs->Gold(), c.Gold - c.GoldSpent);
        // The gold has to match start plus income less spending. A hire that lowered the gold
        // without booking the spending would pass the check above and fail here.
        EXPECT_EQ(orcs->StartGold() + orcs->GoldIncome() - orcs->GoldSpending(), orcs->Gold()) << "through the ledger";
        // "captain" is the root object of the template. The search includes switched-off objects,
        // so a squad that was merely hidden would also be found.
        SceneObject* stray = world->Find("captain", true);
        if (!c.Hired) {
            EXPECT_EQ(stray, nullptr) << "nothing of the template is left in the world";
            EXPECT_EQ(orcs->MapHeroes.size(), 1u);
            EXPECT_EQ(home->HeroUniteSquad.Get(), nullptr);
            continue;
        }
        ASSERT_NE(stray, nullptr);
        DrawPath* hired = stray->GetComponent<DrawPath>();
        // Two heroes are the "orc" from the scene and the hired one, which is added at the end of
        // the list.
        ASSERT_EQ(orcs->MapHeroes.size(), 2u);
        EXPECT_EQ(orcs->MapHeroes.back().Get(), hired);
        EXPECT_EQ(hired->PlayerController.Get(), orcs);
        EXPECT_EQ(home->HeroUniteSquad.Get(), hired->CurrentUniteSquad());
        EXPECT_TRUE(hired->CurrentUniteSquad()->InCastle);
        EXPECT_EQ(hired->LastCastle.Get(), home);
    }
}

// In its turn the computer fills its garrisons while it has more than 600 gold: with 601 the first
// castle gets two soldiers and an archer (280 gold) and the second, at 321 gold, nothing.
TEST(ComputerTurns, GarrisonsAreFilledOnlyWhileTheGoldIsAboveSixHundred) {
    struct Case {
        int Gold;
        std::size_t First, Second;  // units in each garrison after the turn
    };
    // Each garrison starts with one unit, so 4 means one plus the three bought. With 1200 gold the
    // first castle leaves 920, still above 600, so the second is filled as well and 640 remains.
    for (const Case& c : {Case{600, 1, 1}, Case{601, 4, 1}, Case{1200, 4, 4}}) {
        SCOPED_TRACE(c.Gold);
        auto templates = MarkerTemplates();
        for (const auto& [name, price] : {std::pair{"Soldier", 100}, std::pair{"Archer", 80}})
            templates[std::string("units/") + name] =
                "<Template><Object name=\"" + std::string(name) +
                "\"><UniteProperties Hp=\"50\" MaxHp=\"50\" MoneyCostToHireUnite=\"" + std::to_string(price) +
                "\"/></Object></Template>";
        MapTestWorld world{templates};
        auto castle = [](const std::string& id, const std::string& at) {
            return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + at +
                   "\"><MapCastle GarrisonPoint=\"#" + id + "-gate\"/><BoxCollider Size=\"4 4 4\"/><Object name=\"" +
                   id + "-gate\" id=\"" + id + "-gate\" position=\"0 0 -3\"/><Object name=\"" + id +
                   "-garrison\"><UniteSquad MaxCountUnites=\"6\"/><Object name=\"" + id +
                   "-g\"><UniteProperties Line=\"1\" Position=\"2\" Hp=\"50\" "
                   "MaxHp=\"50\"/></Object></Object></Object>";
        };
        std::string body = std::string(MAIN_CONTROLLER) + FIELD +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true"/></Object>
                              <Object name="orcs" id="orcs"><PlayerController MapCastles="#c1;#c2" Gold=")" +
                           std::to_string(c.Gold) + R"("/><Object name="race"><RaceOfUnites Race="Horde"/>
                                <Object name="s"><CareerUniteStage Level="1" UnitePrefabPath="units/Soldier"/></Object>
                                <Object name="a"><CareerUniteStage Level="1" UnitePrefabPath="units/Archer"/></Object>
                              </Object></Object>)" +
                           castle("c1", "20 0 30") + castle("c2", "40 0 30");
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.Frames(2);
        MainController::CurrentMainController->NextPlayersExecute();
        // The purchases are checked after a few frames, without waiting for the next day. The
        // players here have no heroes, so there are no walks to wait for.
        world.Frames(3);
        EXPECT_EQ(world->Find("c1-garrison")->GetComponent<UniteSquad>()->Unites.size(), c.First);
        EXPECT_EQ(world->Find("c2-garrison")->GetComponent<UniteSquad>()->Unites.size(), c.Second);
    }
}
