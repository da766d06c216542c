/*
 * Drives the castle screen, its two-heroes form, the hire panel and the unit information against a
 * small scene built from text, and checks what reaches the squads, the gold, the status line and
 * the message line. The helpers at the top write XML fragments, and the fixture's Load joins them
 * into one scene with a human player, two heroes, a castle and a computer player. A test calls
 * Load first, then opens a screen directly or by walking a hero, acts through the controllers,
 * runs a few frames and compares. Several tables run the same case through the screen and through
 * the calls the computer player uses, with a fresh Load for each path. The gold checked is that of
 * the human player, who owns the castle on both paths.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "battle/presentation/UiUniteIndication.h"
#include "items/BonusEffect.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/CastleActions.h"
#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "platform/Log.h"
#include "platform/Widget.h"
#include "screens/CastlePanelController.h"
#include "screens/HeroPanelController.h"
#include "screens/HireHeroCellController.h"
#include "screens/HireUniteCellController.h"
#include "screens/HireUnitePanelController.h"
#include "screens/InventoryPanelController.h"
#include "screens/MapHeroPanelController.h"
#include "screens/TeamUnitesPanelController.h"
#include "screens/UnitePanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace map_scenes;

namespace {
// The text must stay a whole Template document, because it is registered under a template path and
// loaded from there. Hit points are fixed at 50, so only the price and the giant flag tell the
// units apart.
std::string Unit(const std::string& name, int price, bool giant = false) {
    return "<Template><Object name=\"" + name + "\"><UniteProperties Name=\"" + name +
           "\" Hp=\"50\" MaxHp=\"50\" MoneyCostToHireUnite=\"" + std::to_string(price) + "\" IsGiant=\"" +
           (giant ? "true" : "false") + "\"/></Object></Template>";
}

// Starts from the shared marker templates and adds the units, heroes and garrison marker that the
// scenes name by path. Each key must match the path used elsewhere, such as "units/Soldier" in a
// career stage or "heroes/Captain" in the race's squad record.
std::map<std::string, std::string> CastleScreenTemplates() {
    auto templates = MarkerTemplates();
    // These five cost 100 each, the figure behind the gold expected in the hire tests: 500 before
    // a hire, 400 after it.
    for (const char* name : {"Soldier", "Archer", "Mage", "Scout", "Monk"})
        templates[std::string("units/") + name] = Unit(name, 100);
    // The only template marked as a giant. At 300 gold it is affordable with 500, so a refusal at
    // that sum comes from room or cells and not from the price.
    templates["units/Giant"] = Unit("Giant", 300, true);
    templates["units/Recruit"] = Unit("Recruit", 0);
    templates["map/Garrison"] =
        R"(<Template><Object name="GarrisonMarker"><MeshRenderer Shape="Box"/></Object></Template>)";
    // The captain's leader names its own template, which the hire cell's information reads.
    std::string captain = Hero("captain", "0 0 0");
    // The 13 is the length of IsHero="true", so exactly that attribute is swapped for itself plus
    // the new one. If the hero text ever stops containing it, find gives npos and replace throws
    // std::out_of_range.
    captain.replace(captain.find("IsHero=\"true\""), 13, "IsHero=\"true\" MainUnitePrefabPath=\"units/Captain\"");
    templates["heroes/Captain"] = "<Template>" + captain + "</Template>";
    templates["units/Captain"] =
        R"(<Template><Object name="Captain"><UniteProperties IsHero="true" Name="Captain"/></Object></Template>)";
    // A squad with a payable leader but no map hero above it. It costs 50, which the test using it
    // can afford, so that hire has to fail for the missing hero and not for gold.
    templates["heroes/NoMapHero"] = R"(<Template><Object name="NoMapHero"><Object name="squad"><UniteSquad/>
        <Object name="leader"><UniteProperties IsHero="true" MoneyCostToHireUnite="50"/></Object></Object></Object></Template>)";
    return templates;
}

// A race record whose career roots hire the given units, in order, and the captain's squad.
std::string Race(const std::vector<std::string>& units) {
    // The race element is left open here. The stages are appended inside it as children, and the
    // last line of the function closes it.
    std::string race = "<Object name=\"race\"><RaceOfUnites Race=\"Human\"/>";
    for (const std::string& unit : units)
        race += "<Object name=\"stage-" + unit + "\"><CareerUniteStage Level=\"1\" UnitePrefabPath=\"units/" + unit +
                "\"/></Object>";
    // The first closing tag ends the captain's record and the second ends the race, so a new child
    // element has to be added before this point.
    return race + "<Object name=\"captainInfo\"><HireHeroSquadInfo PrefabPath=\"heroes/Captain\"/></Object></Object>";
}

// The human player's castle "c" at (30, 0, 30), its garrison point 3 units south, with a garrison
// of the given units (UniteProperties attribute lists) and a position limit.
std::string OwnCastle(const std::vector<std::string>& garrison, int maxCountUnites) {
    // Units are named g0, g1 and so on as objects, but all carry the Name "Guard", which is what
    // the service messages print.
    std::string units;
    // The attribute list is pasted inside the tag as it stands, so an entry must be valid
    // attribute text and must not set Name again. The order given is the order of the squad's
    // children, and tests with one guard read it with front().
    for (std::size_t i = 0; i < garrison.size(); ++i)
        units += "<Object name=\"g" + std::to_string(i) + "\"><UniteProperties Name=\"Guard\" " + garrison[i] +
                 "/></Object>";
    // The gate is a child placed at (0, 0, -3), so in the world it stands at (30, 0, 27). A test
    // that puts a hero at the gate by hand uses that sum, so moving the castle or the gate means
    // changing it too.
    return R"(<Object name="c" id="c" position="30 0 30"><MapCastle Name="Westholm" GarrisonPoint="#c-gate"/>
                <BoxCollider Size="4 4 4"/><Inventory/>
                <Object name="c-gate" id="c-gate" position="0 0 -3"/>
                <Object name="Flag" active="false" position="0 3 0"><MeshRenderer Shape="Box"/></Object>
                <Object name="garrison"><UniteSquad MaxCountUnites=")" +
           std::to_string(maxCountUnites) + "\"/>" + units + "</Object></Object>";
}

std::string Soldier(int line, int position, int hp = 50) {
    return "Line=\"" + std::to_string(line) + "\" Position=\"" + std::to_string(position) + "\" Hp=\"" +
           std::to_string(hp) + "\" MaxHp=\"50\"";
}

// The human player (heroes h1 at (30,0,10) and h2 at (20,0,10), castle c) and a computer player,
// with the shipped castle screen and its two-heroes form on the map screen.
class CastleScreen : public ::testing::Test {
protected:
    // Can be called again within one test, as the table tests do for each case; it loads a new
    // scene and starts an empty log. Pointers taken from the scene before such a call must not be
    // used after it. The defaults leave room, money for several hires and three ordinary units to
    // choose from.
    void Load(const std::vector<std::string>& garrison, int maxCountUnites = 6, int gold = 500,
              const std::vector<std::string>& hireList = {"Soldier", "Archer", "Mage"}) {
        // The race is placed between the PlayerController and the closing tag of "human", so it
        // becomes a child of that player. The enemy gets no race, heroes or castle. The references
        // such as #h1 and #c are ids, so the heroes and the castle can come later in the text.
        std::string body = std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#h1;#h2"
                                  TargetMapHero="#h1" MapCastles="#c" TargetMapCastle="#c" Gold=")" +
                           std::to_string(gold) + "\"/>" + Race(hireList) +
                           R"(</Object><Object name="enemy" id="enemy"><PlayerController/></Object>)" +
                           Hero("h1", "30 0 10", R"(CastleGarrisonPrefab="map/Garrison")") +
                           Hero("h2", "20 0 10", R"(CastleGarrisonPrefab="map/Garrison")") +
                           OwnCastle(garrison, maxCountUnites) +
                           R"(<Object name="castleScreen" template="Prefabs/UI/CastleScreen"/>
                              <Object name="heroScreen" template="Prefabs/UI/HeroScreen"/>
                              <Object name="preview" template="Prefabs/UI/SquadPreview"/>
                              <Object name="twoHeroesScreen" template="Prefabs/UI/CastleScreen">
                                <CastlePanelController TwoHeroes="true"/></Object>)";
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.ShowMapScreen();
        world.Advance(0.2);
        // The listener of an earlier Load goes before a new one is added; otherwise each line
        // would be recorded twice.
        if (_listener >= 0) Log::RemoveListener(_listener);
        // Cleared after the scene has loaded and run, so that Logged sees only what the test
        // itself causes.
        _log.clear();
        // The callback keeps a pointer to this fixture, so it must be removed before the fixture
        // is destroyed; TearDown does that.
        _listener = Log::AddListener([this](Log::Levels, const std::string& line) { _log.push_back(line); });
    }
    // Runs after a failed assertion as well, so the log never calls into a destroyed fixture. A
    // test that never reached the end of Load still has -1 here and removes nothing.
    void TearDown() override {
        if (_listener >= 0) Log::RemoveListener(_listener);
    }
    // The ordinary screen and the two-heroes form are two separate instances, told apart by the
    // argument of Current. Several tests check both, to show that only the right one opened.
    CastlePanelController* Screen() { return CastlePanelController::Current(); }
    CastlePanelController* TwoHeroesScreen() { return CastlePanelController::Current(true); }
    PlayerController* Human() { return world->Find("human")->GetComponent<PlayerController>(); }
    PlayerController* Enemy() { return world->Find("enemy")->GetComponent<PlayerController>(); }
    MapCastle* Castle() { return world->Find("c", true)->GetComponent<MapCastle>(); }
    UniteSquad* Garrison() { return Castle()->CastleGarrisonUniteSquad.Get(); }
    DrawPath* HeroNamed(const std::string& name) { return world->Find(name, true)->GetComponent<DrawPath>(); }
    // Opens the screen without any walk or tap, so a test of the screen does not depend on path
    // finding. The frame lets the screen update once before it is read.
    void Open() {
        Screen()->Init(Castle());
        world.Frames(1);
    }
    // Hero h1 stationed in the castle over a garrison of one soldier, the screen open on both.
    DrawPath* OpenOnStationedHero() {
        // The hero has to be in the castle before Open, because the screen is filled from the
        // castle's squads when it is initialised.
        Load({Soldier(0, 1)}, 6);
        DrawPath* hero = HeroNamed("h1");
        hero->HeroToGarrison(Castle());
        Open();
        return hero;
    }
    // The hero is sent to the object as by two taps on it and starts running.
    void WalkTo(DrawPath* hero, SceneObject* target) {
        // The same point is used for both calls. The first only plans the path and the second,
        // after two frames, confirms it and starts the run; a different point the second time
        // would not be the same request.
        glm::vec3 destination = hero->GetHitPoint(target);
        hero->SetDestination(destination, false);
        world.Frames(2);
        hero->SetDestination(destination, false);
        // A fatal assertion needs a function returning void, which is why this helper hands
        // nothing back. It also catches a walk that never began before the caller waits for its
        // end.
        ASSERT_TRUE(hero->IsRunnig());
    }
    std::string Status() { return Screen()->StatusText->Value; }
    // The message line's text without its time prefix.
    std::string MessageLine() {
        std::string text = world->Find("userConsole", true)->GetComponent<Text>()->Value;
        // The message after the day "Day N ".
        const std::size_t at = text.rfind("Day ", 0) == 0 ? text.find(' ', 4) : std::string::npos;
        // In "Day 1 Soldier joins" the search from index 4 skips the blank after "Day" and finds
        // the one at index 5, so the message starts at 6. Text without the prefix, or without a
        // second blank, is returned whole.
        return at == std::string::npos ? text : text.substr(at + 1);
    }
    // Compares whole lines, not parts of them, so the expected text must match the log to the last
    // full stop.
    bool Logged(const std::string& line) const { return std::count(_log.begin(), _log.end(), line) > 0; }
    // Selects the unit standing at the cell in the right (garrison) grid.
    void SelectInGarrison(int line, int position) {
        // Goes straight to the grid and so always selects. A tap through OnUnitCellTapped would
        // let go of a cell that is already selected.
        TeamUnitesPanelController* grid = Screen()->CastleTeamUnitesPanelController.Get();
        grid->SelectNewUnite(grid->CellAt(line, position));
    }
    static std::vector<std::string> Names(UniteSquad* squad) {
        std::vector<std::string> names;
        // Entries of the list are handles that may be empty, so each is tested before its name is
        // read. The result keeps the squad's order.
        for (const auto& unit : squad->Unites)
            if (unit) names.push_back(unit->Name);
        return names;
    }

    // The test framework builds a new fixture for each test, so the world and its templates are
    // never shared between tests.
    MapTestWorld world{CastleScreenTemplates()};
    std::vector<std::string> _log;
    // Negative means that no listener is registered, which both Load and TearDown rely on.
    int _listener = -1;
};
}  // namespace

// One table for the castle screen and the computer player: both hire through the same checked
// command, so a case ends alike on either path, with the same refusal and the same answer. The
// computer's hire list is headed by the case's unit (HireRandomUnit hires the first of the list
// at a drawn free front cell).
TEST_F(CastleScreen, HiringIntoTheGarrisonTakesItsRoomAndTheOwnersGold) {
    using Refusals = CastleActions::Refusals;
    // One row feeds both paths. The refusal alone tells whether a hire is expected, and goldAfter
    // must equal gold whenever it is not None.
    struct Case {
        const char* what;
        std::vector<std::string> garrison;
        int maxCountUnites;
        int gold;
        const char* unit;
        Refusals refusal;
        int goldAfter;
        const char* diagnostic;  // the refusal's developer text, or none
        const char* message;     // what the player reads
    };
    // The numbers sit on the limits. Two soldiers and one more make 3 of 3, while two and a giant
    // make 4, over the limit. Three soldiers in the back line and a giant make 5 of 6, so there is
    // room but no cell. With 10 gold the giant's price of 300 is also out of reach, and the
    // expected refusal is still NoFreeCell, which fixes that the cell is checked before the gold.
    const std::vector<Case> cases = {
        {"a third soldier fits a garrison of 3 with two",
         {Soldier(0, 0), Soldier(0, 1)},
         3,
         500,
         "Soldier",
         Refusals::None,
         400,
         nullptr,
         "Soldier joins the garrison for 100 gold"},
        {"a giant does not: it needs two places",
         {Soldier(0, 0), Soldier(0, 1)},
         3,
         500,
         "Giant",
         Refusals::SquadFull,
         500,
         CastleActions::GARRISON_FULL_TEXT,
         "The garrison has no room for Giant"},
        {"a garrison at its limit takes no soldier either",
         {Soldier(0, 0), Soldier(1, 1)},
         2,
         500,
         "Soldier",
         Refusals::SquadFull,
         500,
         CastleActions::GARRISON_FULL_TEXT,
         "The garrison has no room for Soldier"},
        {"gold equal to the price hires and leaves 0",
         {},
         6,
         100,
         "Soldier",
         Refusals::None,
         0,
         nullptr,
         "Soldier joins the garrison for 100 gold"},
        {"no cell for a giant: the garrison has room but every back cell is taken",
         {Soldier(1, 0), Soldier(1, 1), Soldier(1, 2)},
         6,
         500,
         "Giant",
         Refusals::NoFreeCell,
         500,
         CastleActions::NO_FREE_CELL_TEXT,
         "No free place in the garrison fits Giant"},
        {"no cell and too little gold: the cell is the reason",
         {Soldier(1, 0), Soldier(1, 1), Soldier(1, 2)},
         6,
         10,
         "Giant",
         Refusals::NoFreeCell,
         10,
         CastleActions::NO_FREE_CELL_TEXT,
         "No free place in the garrison fits Giant"},
        {"a unit that costs nothing is hired, and says so",
         {},
         6,
         40,
         "Recruit",
         Refusals::None,
         40,
         nullptr,
         "Recruit joins the garrison for 0 gold"},
        {"one gold short",
         {},
         6,
         99,
         "Soldier",
         Refusals::NotEnoughGold,
         99,
         CastleActions::UNITE_NO_MONEY_TEXT,
         "Not enough gold: Soldier costs 100"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string unit = std::string("units/") + test.unit;
        // Derived from the refusal so that the table cannot contradict itself. It decides whether
        // the squad must grow by one and whether a new last unit is looked at.
        const bool hired = test.refusal == Refusals::None;
        {
            SCOPED_TRACE("the castle screen");
            Load(test.garrison, test.maxCountUnites, test.gold);
            Open();
            std::size_t before = Garrison()->Unites.size();
            CastleActions::Outcome outcome = Screen()->TryHireUnite(unit);
            EXPECT_EQ(outcome.Refusal, test.refusal);
            // The outcome is known at once, but the squad and the screen are read only after
            // frames have run, when the screen has reloaded.
            world.Frames(2);
            EXPECT_EQ(Human()->Gold(), test.goldAfter);
            EXPECT_EQ(Garrison()->Unites.size(), before + (hired ? 1 : 0));
            // The log holds the translated text, so the constant goes through LocalString before
            // the comparison.
            if (test.diagnostic) {
                EXPECT_TRUE(Logged(MainController::LocalString(test.diagnostic)));
            }
            // This matters for the row with 10 gold, where both reasons apply: only the missing
            // cell may be reported.
            if (test.refusal == Refusals::NoFreeCell) {
                EXPECT_FALSE(Logged(MainController::LocalString(CastleActions::UNITE_NO_MONEY_TEXT)))
                    << "gold is not what is missing";
            }
            EXPECT_EQ(Status(), test.message);
            EXPECT_EQ(MessageLine(), test.message);
            if (hired) {
                // Relies on a hired unit being added at the end of the list. The cell is then
                // looked up by the unit's own line and position, which ties the squad's record to
                // what the grid shows.
                UniteProperties* last = Garrison()->Unites.back().Get();
                UniteProperties* shown =
                    Screen()->CastleTeamUnitesPanelController->CellAt(last->Line, last->Position)->Unite.Get();
                EXPECT_EQ(shown, last) << "the screen reloads with the new unit";
            }
        }
        {
            SCOPED_TRACE("the computer player");
            // The case's unit leads the hire list because HireRandomUnit takes the first entry.
            // The other two are there only to show that they are not picked.
            Load(test.garrison, test.maxCountUnites, test.gold, {test.unit, "Archer", "Mage"});
            std::size_t before = Garrison()->Unites.size();
            // Called on the same castle of the human player, with no change of turn, so the
            // owner's gold pays here just as on the screen and both halves can share goldAfter.
            CastleActions::Outcome outcome = Castle()->HireRandomUnit(Garrison());
            EXPECT_EQ(outcome.Refusal, test.refusal);
            EXPECT_EQ(outcome.Text(), test.message);
            // Text() is what the player reads and DiagnosticText the developer's line. For a hire
            // that succeeds the latter must be empty, which the null in the table stands for.
            EXPECT_EQ(std::string(outcome.DiagnosticText), test.diagnostic ? test.diagnostic : "");
            world.Frames(2);
            EXPECT_EQ(Human()->Gold(), test.goldAfter);
            // Fatal, because the code below reads the last unit of the list and would look at the
            // wrong one, or at none, if the count were off.
            ASSERT_EQ(Garrison()->Unites.size(), before + (hired ? 1 : 0));
            if (hired) {
                UniteProperties* last = Garrison()->Unites.back().Get();
                EXPECT_EQ(last->Name, test.unit);
                EXPECT_EQ(last->Line, 0) << "the first of the list goes in front";
                // A unit is recorded twice, in the list and in the grid of lines, and the two must
                // agree on its place.
                EXPECT_EQ(Garrison()->Lines[0][last->Position].Get(), last);
            }
        }
    }
}

TEST_F(CastleScreen, AHiredHeroSquadIsStationedInTheCastleAndSelected) {
    Load({}, 6, 500);
    Open();
    // Counted before the hire: h1 and h2 make 2, so the captain must be the third.
    std::size_t heroes = Human()->MapHeroes.size();
    ASSERT_TRUE(Screen()->TryHireHero("heroes/Captain"));
    world.Frames(2);
    UniteSquad* squad = Castle()->HeroUniteSquad.Get();
    ASSERT_NE(squad, nullptr);
    // The squad sits below the map hero in the object tree, so the hero is reached by searching
    // upwards from the squad.
    DrawPath* captain = squad->GetComponentInParent<DrawPath>();
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(Human()->Gold(), 400);
    EXPECT_TRUE(squad->InCastle);
    // From here the links a hired hero needs are checked one by one: its player, its last castle,
    // its place at the end of the player's heroes, its selection, and the screen's left side.
    // Leaving out one would give a hero that stands in the castle but cannot be led or shown.
    EXPECT_EQ(captain->PlayerController.Get(), Human());
    EXPECT_EQ(captain->LastCastle.Get(), Castle());
    ASSERT_EQ(Human()->MapHeroes.size(), heroes + 1);
    EXPECT_EQ(Human()->MapHeroes.back().Get(), captain);
    EXPECT_EQ(Human()->TargetMapHero.Get(), captain);
    EXPECT_EQ(Screen()->GetHeroUniteSquad(), squad);
    EXPECT_EQ(Screen()->HeroTeamUnitesPanelController->UniteSquad.Get(), squad);

    // 400 gold would pay for another captain at 100, so the taken place is the only reason for
    // this refusal.
    EXPECT_FALSE(Screen()->TryHireHero("heroes/Captain")) << "one hero squad a castle";
    EXPECT_TRUE(Logged("Cannot hire a hero. A hero's squad is in the castle already."));
    EXPECT_EQ(Human()->Gold(), 400);
    EXPECT_EQ(Human()->MapHeroes.size(), heroes + 1);
}

TEST_F(CastleScreen, AHeroSquadThePlayerCannotPayForIsNotHired) {
    // One gold below the captain's price of 100, with the castle empty, so that money is the only
    // obstacle.
    Load({}, 6, 99);
    Open();
    EXPECT_FALSE(Screen()->TryHireHero("heroes/Captain"));
    world.Frames(2);
    EXPECT_TRUE(Logged("Cannot hire a hero. Not enough gold."));
    EXPECT_EQ(Human()->Gold(), 99);
    EXPECT_EQ(Castle()->HeroUniteSquad.Get(), nullptr);
    EXPECT_EQ(Human()->MapHeroes.size(), 2u);
}

// Covers the wrong service for the unit's state as well as the right one. A living unit counts as
// one with more than 0 hit points, and a risen one comes back with 1, not with full health.
TEST_F(CastleScreen, HealingAndResurrectionChargeOnlyForWhatTheyDo) {
    struct Case {
        const char* what;
        int hp;
        bool resurrect;
        bool charged;
        int hpAfter;
    };
    const std::vector<Case> cases = {
        {"healing a dead unit", 0, false, false, 0},
        {"resurrecting a living unit", 20, true, false, 20},
        {"healing a wounded unit", 20, false, true, 50},
        {"resurrecting a dead unit", 0, true, true, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // 5000 gold is far more than either service costs, so a case that charges nothing was
        // turned down for the unit's state.
        Load({Soldier(0, 1, test.hp)}, 6, 5000);
        Open();
        SelectInGarrison(0, 1);
        UniteProperties* unit = Garrison()->Unites.front().Get();
        ASSERT_EQ(Screen()->SelectedUnite(), unit);
        if (test.resurrect)
            Screen()->ResurrectUnite();
        else
            Screen()->HealUnite();
        // Only whether gold was taken is compared here; the exact sums are the matter of the next
        // table.
        EXPECT_EQ(Human()->Gold() < 5000, test.charged);
        EXPECT_EQ(unit->Hp, test.hpAfter);
        EXPECT_FALSE(Status().empty()) << "the player reads what happened";
    }
}

// Healing and resurrection answer alike on the castle screen and for the computer player, which
// calls the same commands in its heal pass: what was done, or why not, and what it cost. A guard
// of level 1 with 50 hit points heals for 2 gold a point and rises again for 50.
TEST_F(CastleScreen, ServicesAnswerWithTheirReasonOnTheScreenAndForTheComputer) {
    using Refusals = CastleActions::Refusals;
    // The refusal is compared only for the direct call, because the screen's buttons return
    // nothing; there the status text stands for it.
    struct Case {
        const char* what;
        int hp;
        int gold;
        bool resurrect;
        Refusals refusal;
        int hpAfter;
        int goldAfter;
        const char* message;
    };
    // From 20 to 50 is 30 points at 2 gold, so 60 is paid and 440 stays. With 11 gold 5 points are
    // bought for 10, giving 25 and leaving 1, which buys no further point. That single gold as the
    // whole purse is a refusal, not a heal of 0. Resurrection has no such part payment: 49 gold
    // against 50 changes nothing.
    const std::vector<Case> cases = {
        {"healing a wounded unit", 20, 500, false, Refusals::None, 50, 440, "Guard is healed for 60 gold"},
        {"healing as far as the gold goes", 20, 11, false, Refusals::None, 25, 1, "Guard is healed for 10 gold"},
        {"not one point affordable", 20, 1, false, Refusals::NotEnoughGold, 20, 1, "Not enough gold to heal Guard"},
        {"healing a dead unit", 0, 500, false, Refusals::Fallen, 0, 500, "Guard has fallen: resurrect it first"},
        {"healing a unit at full health", 50, 500, false, Refusals::FullHealth, 50, 500,
         "Guard is already at full health"},
        {"resurrecting a dead unit", 0, 500, true, Refusals::None, 1, 450, "Guard is resurrected for 50 gold"},
        {"resurrecting for one gold too few", 0, 49, true, Refusals::NotEnoughGold, 0, 49,
         "Not enough gold: Guard costs 50"},
        {"resurrecting a living unit", 20, 500, true, Refusals::NotFallen, 20, 500,
         "Guard is alive and needs no resurrection"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        {
            SCOPED_TRACE("the castle screen");
            Load({Soldier(0, 1, test.hp)}, 6, test.gold);
            Open();
            SelectInGarrison(0, 1);
            UniteProperties* unit = Garrison()->Unites.front().Get();
            if (test.resurrect)
                Screen()->ResurrectUnite();
            else
                Screen()->HealUnite();
            EXPECT_EQ(unit->Hp, test.hpAfter);
            EXPECT_EQ(Human()->Gold(), test.goldAfter);
            EXPECT_EQ(Status(), test.message);
        }
        {
            SCOPED_TRACE("the computer player");
            Load({Soldier(0, 1, test.hp)}, 6, test.gold);
            UniteProperties* unit = Garrison()->Unites.front().Get();
            // The commands take only the unit and find the paying player themselves, so no screen
            // has to be open.
            CastleActions::Outcome outcome =
                test.resurrect ? CastleActions::Resurrect(*unit) : CastleActions::Heal(*unit);
            EXPECT_EQ(outcome.Refusal, test.refusal);
            EXPECT_EQ(outcome.Text(), test.message);
            EXPECT_EQ(unit->Hp, test.hpAfter);
            EXPECT_EQ(Human()->Gold(), test.goldAfter);
            // The player's books must balance: what it started with, plus income, less spending,
            // is the gold it has. A service that lowered the gold without recording the spending
            // would fail here.
            EXPECT_EQ(Human()->StartGold() + Human()->GoldIncome() - Human()->GoldSpending(), Human()->Gold());
        }
    }
}

// The computer's heal pass resurrects first and heals after, so a risen unit is healed as far
// as the gold left goes.
TEST_F(CastleScreen, TheComputersHealPassResurrectsThenHealsWhatTheGoldCovers) {
    struct Case {
        int gold;
        int hpAfter;
        int goldAfter;
    };
    // With 500, resurrection takes 50 and the missing 49 points take 98, leaving 352. With 50
    // nothing is left after the resurrection, so the unit stays at 1. With 60 the last 10 buy 5
    // points, giving 6. With 49 the unit stays dead, and since healing does not touch the dead,
    // the gold stays too.
    for (const Case& test : {Case{500, 50, 500 - 50 - 98}, Case{50, 1, 0}, Case{60, 6, 0}, Case{49, 0, 49}}) {
        SCOPED_TRACE(test.gold);
        Load({Soldier(0, 1, 0)}, 6, test.gold);
        // The pass is called directly with the one squad, without playing a computer turn, so no
        // other spending can disturb the sums.
        Human()->ProcessHealSquads({Garrison()});
        EXPECT_EQ(Garrison()->Unites.front()->Hp, test.hpAfter);
        EXPECT_EQ(Human()->Gold(), test.goldAfter);
    }
}

TEST_F(CastleScreen, DismissingLeavesTheHeroAndTakesASoldierAFrameLater) {
    Load({Soldier(0, 0), Soldier(0, 2)}, 6);
    DrawPath* h1 = HeroNamed("h1");
    h1->HeroToGarrison(Castle());
    Open();
    UniteSquad* heroSquad = Screen()->GetHeroUniteSquad();
    ASSERT_NE(heroSquad, nullptr);
    TeamUnitesPanelController* heroGrid = Screen()->HeroTeamUnitesPanelController.Get();
    heroGrid->SelectNewUnite(heroGrid->CellAt(0, 0));  // the leader stands at line 0, position 0
    ASSERT_NE(Screen()->SelectedUnite(), nullptr);
    ASSERT_TRUE(Screen()->SelectedUnite()->IsHero);
    Screen()->RemoveUnite();
    world.Frames(2);
    // The squad holds just its leader, so a count of 1 after two frames shows that the leader was
    // not removed late either.
    EXPECT_EQ(heroSquad->Unites.size(), 1u) << "heroes cannot be dismissed";
    EXPECT_EQ(Status(), "The hero cannot be dismissed");

    // The hero's selection is dropped first, so that only the garrison grid holds a unit when
    // Remove is pressed again.
    heroGrid->ResetSelectedUnite(true);
    SelectInGarrison(0, 2);
    UniteProperties* dismissed = Screen()->SelectedUnite();
    ASSERT_NE(dismissed, nullptr);
    Screen()->RemoveUnite();
    EXPECT_EQ(Human()->Gold(), 500) << "no gold comes back";
    // The removal is not expected at once, so the squad and the grid are read after these frames
    // and not straight after the command.
    world.Frames(1);
    world.Frames(1);
    EXPECT_EQ(Garrison()->Unites.size(), 1u);
    // Cell (0, 2) is emptied while the soldier at (0, 0) keeps its place: dismissing one unit does
    // not move the others.
    EXPECT_EQ(Screen()->CastleTeamUnitesPanelController->CellAt(0, 2)->Unite.Get(), nullptr);
    EXPECT_NE(Screen()->CastleTeamUnitesPanelController->CellAt(0, 0)->Unite.Get(), nullptr);
}

TEST_F(CastleScreen, TheHirePanelShowsAsManyUnitsAsItHasSlotsInListOrder) {
    // Five units, more than the panel has slots for, so that the cut at the end of the list is
    // really tested.
    Load({}, 6, 500, {"Soldier", "Archer", "Mage", "Scout", "Monk"});
    Open();
    Screen()->OpenHireUnitePanel();
    world.Frames(1);
    HireUnitePanelController* panel = Screen()->HireUnitePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    std::vector<SceneObject*> slots = panel->Slots();
    // Guards the test itself. With five or more slots nothing would be cut off, and the resize
    // below would pad the expected names instead of shortening them.
    ASSERT_LT(slots.size(), 5u) << "the shipped panel has fewer slots than this race hires";
    std::vector<std::string> shown;
    for (SceneObject* slot : slots)
        if (auto* cell = slot->GetComponentInChildren<HireUniteCellController>()) shown.push_back(cell->UniteName());
    std::vector<std::string> expected = {"Soldier", "Archer", "Mage", "Scout", "Monk"};
    // Keeps the first names only, as many as there are slots, so the test holds for a panel of
    // another size below five.
    expected.resize(slots.size());
    EXPECT_EQ(shown, expected);

    ASSERT_NE(panel->GoldText.Get(), nullptr);
    EXPECT_EQ(panel->GoldText->Value, "500");
    // Hiring from a cell keeps the panel open with the gold left, for the next hire, until it is
    // closed.
    slots[1]->GetComponentInChildren<HireUniteCellController>()->HireUnite();
    world.Frames(2);
    EXPECT_TRUE(panel->IsShown());
    // Slot 1 is the second entry of the hire list, so the Archer must arrive; this ties a cell's
    // place to what it hires.
    EXPECT_EQ(Names(Garrison()), (std::vector<std::string>{"Archer"}));
    EXPECT_EQ(Human()->Gold(), 400);
    EXPECT_EQ(panel->GoldText->Value, "400");
    // Uses the slots fetched before the first hire, so the panel has to keep its slot objects when
    // it refreshes the gold.
    slots[0]->GetComponentInChildren<HireUniteCellController>()->HireUnite();
    world.Frames(2);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(Garrison()->Unites.size(), 2u);
    EXPECT_EQ(panel->GoldText->Value, std::to_string(Human()->Gold()));
    EXPECT_LT(Human()->Gold(), 400);
    panel->Close();
    EXPECT_FALSE(panel->IsShown());

    // The hero panel too: the hired hero stands in the castle, and the panel waits for the next tap.
    const int before = Human()->Gold();
    // The same panel object serves units and heroes, and its first slot now holds a hero cell in
    // place of a unit cell.
    Screen()->OpenHireHeroSquadPanel();
    world.Frames(1);
    ASSERT_TRUE(panel->IsShown());
    auto* captain = panel->Slots()[0]->GetComponentInChildren<HireHeroCellController>();
    ASSERT_NE(captain, nullptr);
    captain->HireHero();
    world.Frames(2);
    EXPECT_NE(Castle()->HeroUniteSquad.Get(), nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(Human()->Gold(), before - 100);
    EXPECT_EQ(panel->GoldText->Value, std::to_string(before - 100));
}

TEST_F(CastleScreen, DuringAComputerTurnTheServicesWaitAndSaySo) {
    Load({Soldier(0, 1, 20)}, 6, 500);
    Open();
    SelectInGarrison(0, 1);
    // Naming the enemy as the player whose turn it is stands for a running computer turn. Gold and
    // a wounded unit are both at hand, so the turn is the only thing that can stop the heal.
    MainController::CurrentMainController->TargetPlayerController = Enemy();
    Screen()->HealUnite();
    EXPECT_EQ(Human()->Gold(), 500);
    EXPECT_EQ(Garrison()->Unites.front()->Hp, 20);
    EXPECT_EQ(MessageLine(), "Actions are blocked while enemies move.");
    Screen()->OpenHireUnitePanel();
    HireUnitePanelController* panel = Screen()->HireUnitePanel();
    // The panel may not exist yet or may exist hidden; either counts as not opened.
    EXPECT_TRUE(!panel || !panel->IsShown());
    Screen()->RemoveUnite();
    // Frames are run before counting because a dismissal takes effect later; without them a
    // removal that was wrongly accepted could go unseen.
    world.Frames(2);
    EXPECT_EQ(Garrison()->Unites.size(), 1u);
}

TEST_F(CastleScreen, EscapeClosesWhatStandsAboveTheScreenFirstThenTheScreen) {
    Load({Soldier(0, 1)}, 6);
    Open();
    SelectInGarrison(0, 1);
    Screen()->InitSelectedUniteInfo();
    UnitePanelController* info = Screen()->UnitePanel();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Screen()->UnitePanelShown());
    EXPECT_EQ(info->TargetUnite(), Garrison()->Unites.front().Get()) << "the information shows the selected unit";
    // Opening the information lets go of the selection, so the garrison grid no longer marks the
    // unit once the panel is up.
    EXPECT_EQ(Screen()->SelectedUnite(), nullptr);
    // Each press closes one layer. The first two must leave the castle screen open, and only the
    // third, with nothing above it, closes the screen.
    world.PressKey("Escape");
    EXPECT_FALSE(Screen()->UnitePanelShown());
    EXPECT_TRUE(Screen()->IsShown());
    Screen()->OpenHireUnitePanel();
    world.Frames(1);
    ASSERT_TRUE(Screen()->HireUnitePanel()->IsShown());
    world.PressKey("Escape");
    EXPECT_FALSE(Screen()->HireUnitePanel()->IsShown());
    EXPECT_TRUE(Screen()->IsShown());
    world.PressKey("Escape");
    EXPECT_FALSE(Screen()->IsShown());
}

TEST_F(CastleScreen, AHeroEnteringItsOwnCastleOpensTheScreenOnIt) {
    Load({Soldier(0, 0)}, 6);
    DrawPath* hero = HeroNamed("h1");
    ASSERT_FALSE(Screen()->IsShown());
    WalkTo(hero, world->Find("c"));
    // The limit ends the wait, so a hero that never arrives fails the test instead of hanging it.
    ASSERT_TRUE(world.RunUntil([&] { return !hero->IsRunnig(); }, 10.0));
    world.Frames(2);
    EXPECT_TRUE(Screen()->IsShown());
    EXPECT_EQ(Screen()->MapCastle(), Castle());
    EXPECT_EQ(Screen()->GetHeroUniteSquad(), hero->CurrentUniteSquad());
    EXPECT_EQ(Screen()->GetCastleUniteSquad(), Garrison());
    EXPECT_EQ(MessageLine(), "Westholm: your hero stands in the garrison");
    // Both forms listen for heroes arriving, so the test also makes sure that the other one stayed
    // closed.
    EXPECT_FALSE(TwoHeroesScreen()->IsShown());
}

TEST_F(CastleScreen, TwoOwnHeroesMeetingOpenTheTwoHeroesForm) {
    Load({}, 6);
    DrawPath* walker = HeroNamed("h1");
    DrawPath* standing = HeroNamed("h2");
    WalkTo(walker, &standing->Object());
    // Waits for the form itself, since it opens as a result of the meeting. The hero that walked
    // goes to the left, hero side and the one that stood to the right, castle side.
    ASSERT_TRUE(world.RunUntil([&] { return TwoHeroesScreen()->IsShown(); }, 10.0));
    EXPECT_EQ(TwoHeroesScreen()->GetHeroUniteSquad(), walker->CurrentUniteSquad());
    EXPECT_EQ(TwoHeroesScreen()->GetCastleUniteSquad(), standing->CurrentUniteSquad());
    EXPECT_EQ(TwoHeroesScreen()->MapCastle(), nullptr);
    EXPECT_FALSE(TwoHeroesScreen()->CastleButtons->ActiveSelf()) << "no hiring without a castle";
    EXPECT_FALSE(Screen()->IsShown());
}

// Tapping one of the player's heroes selects it, so a hero meets another by walking to a spot
// beside it: there the two-heroes form opens and the message line says so. A walk that ends away
// from every other hero is no meeting.
TEST_F(CastleScreen, AHeroWalkingToASpotBesideAnotherOfThePlayersHeroesMeetsIt) {
    // Meets decides whether the form must open. The castle screen has to stay closed either way.
    struct Case {
        const char* Name;
        glm::vec3 Spot;
        bool Meets;
    };
    // The first spot is 1.5 and 2 away from h2 at (20, 0, 10), a distance of 2.5, which counts as
    // beside it. The second is about 19 away from h2, so the walk ends with nobody near.
    const Case cases[] = {
        {"beside the other hero", {21.5f, 0, 12}, true},
        {"away from every hero", {38, 0, 16}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load({}, 6);
        DrawPath* walker = HeroNamed("h1");
        DrawPath* standing = HeroNamed("h2");
        // Names are set by hand so that the message can be compared word for word.
        walker->Name = "Sir Roland";
        standing->Name = "Elwen";
        // The walk is made with real clicks on the ground, because the target is a spot and not an
        // object. The player's target hero is h1, so the clicks send that one: the first plans the
        // path and the second starts it.
        world.ClickAt(c.Spot);
        world.Frames(2);
        world.ClickAt(c.Spot);
        world.Frames(1);
        ASSERT_TRUE(walker->IsRunnig());
        ASSERT_TRUE(world.RunUntil([&] { return !walker->IsRunnig(); }, 10.0));
        world.Frames(2);
        EXPECT_EQ(TwoHeroesScreen()->IsShown(), c.Meets);
        EXPECT_FALSE(Screen()->IsShown());
        // Without a meeting there are no squads on the form and no message to compare, so the rest
        // applies only to the first case.
        if (!c.Meets) continue;
        EXPECT_EQ(TwoHeroesScreen()->GetHeroUniteSquad(), walker->CurrentUniteSquad());
        EXPECT_EQ(TwoHeroesScreen()->GetCastleUniteSquad(), standing->CurrentUniteSquad());
        EXPECT_EQ(MessageLine(), "Sir Roland meets Elwen: trade units and items.");
        EXPECT_EQ(Human()->TargetMapHero.Get(), walker) << "the walker stays selected";
    }
}

// Only one hero stands in a castle: a second one that arrives meets it at the gate in the
// two-heroes form, and the message line says how to make room.
TEST_F(CastleScreen, AHeroReachingItsCastleWhereAnotherStandsMeetsItThere) {
    Load({Soldier(0, 1)}, 6);
    DrawPath* walker = HeroNamed("h1");
    DrawPath* standing = HeroNamed("h2");
    standing->Name = "Elwen";
    // Stands h2 on the garrison point, 3 south of the castle at (30, 0, 30), before stationing it,
    // so the arriving hero finds it there.
    standing->GetTransform().SetPosition({30, 0, 27});
    standing->HeroToGarrison(Castle());
    WalkTo(walker, world->Find("c"));
    ASSERT_TRUE(world.RunUntil([&] { return TwoHeroesScreen()->IsShown(); }, 10.0));
    EXPECT_EQ(TwoHeroesScreen()->GetHeroUniteSquad(), walker->CurrentUniteSquad());
    EXPECT_EQ(TwoHeroesScreen()->GetCastleUniteSquad(), standing->CurrentUniteSquad());
    EXPECT_FALSE(Screen()->IsShown());
    // The arrival must not replace the hero already recorded in the castle, otherwise Elwen's
    // squad would lose its place without leaving.
    EXPECT_EQ(Castle()->HeroUniteSquad.Get(), standing->CurrentUniteSquad()) << "Elwen keeps the place";
    EXPECT_EQ(MessageLine(),
              "Westholm: Elwen stands in the garrison. Trade units and items here; to stand in the "
              "castle, lead Elwen out first (select Elwen and press Run).");
}

TEST_F(CastleScreen, TappingTheCastleWhereTheSelectedHeroStandsOpensIt) {
    Load({}, 6);
    DrawPath* hero = HeroNamed("h1");
    hero->HeroToGarrison(Castle());
    world.Frames(1);
    // The click falls on the castle and the target hero h1 already stands in it, so the tap has to
    // mean opening the screen and not walking there again.
    world.ClickAt(glm::vec3(30.0f, 1.0f, 30.0f));
    world.Frames(1);
    EXPECT_TRUE(Screen()->IsShown());
    EXPECT_FALSE(hero->IsRunnig());
    EXPECT_TRUE(hero->Points().empty()) << "the tap plans no path";
}

TEST_F(CastleScreen, UnitsMoveBetweenTheHeroSquadAndTheGarrisonByTapsButTheHeroStays) {
    DrawPath* hero = OpenOnStationedHero();
    TeamUnitesPanelController* left = Screen()->HeroTeamUnitesPanelController.Get();
    TeamUnitesPanelController* right = Screen()->CastleTeamUnitesPanelController.Get();
    UniteSquad* heroSquad = hero->CurrentUniteSquad();
    UniteProperties* soldier = Garrison()->Unites.front().Get();
    // The hero leads up to six: five Commander effects its map hero carries.
    if (!hero->Object().GetComponent<Inventory>()) hero->Object().AddComponent<Inventory>();
    // The hero needs room for the soldier that moves over later. The effects are placed on
    // children of the map hero, and the limit they give is asserted as 6 before any unit moves.
    for (int i = 0; i < 5; ++i) {
        auto* leadership = hero->Object().CreateChild("leadership")->AddComponent<BonusEffect>();
        leadership->BonusEffectType = BonusEffect::BonusEffectTypes::Commander;
        leadership->BonusEffectTimeType = BonusEffect::BonusEffectTimeTypes::AllTime;
    }
    // Run after the effects are attached, so that the limit read next includes them.
    heroSquad->Init();
    ASSERT_EQ(heroSquad->GetMaxCountUnites(), 6);

    Screen()->OnUnitCellTapped(*right->CellAt(0, 1));
    EXPECT_EQ(right->SelectedUnite.Get(), soldier);
    Screen()->OnUnitCellTapped(*right->CellAt(0, 1));
    EXPECT_EQ(right->SelectedUiUniteIndication.Get(), nullptr) << "a second tap on the same cell lets go";

    // The first tap picks the soldier up and the second, on an empty cell of the other grid, puts
    // it down there. Both selections must be gone afterwards, or the next tap would count as the
    // second half of another move.
    Screen()->OnUnitCellTapped(*right->CellAt(0, 1));
    Screen()->OnUnitCellTapped(*left->CellAt(1, 2));
    world.Frames(2);
    // The move has to show in three places that must agree: the object tree, the squad's grid of
    // lines and the cell on the screen.
    EXPECT_EQ(soldier->GetComponentInParent<UniteSquad>(), heroSquad);
    EXPECT_EQ(heroSquad->Lines[1][2].Get(), soldier);
    EXPECT_EQ(left->CellAt(1, 2)->Unite.Get(), soldier) << "the screen shows the move";
    EXPECT_EQ(left->SelectedUiUniteIndication.Get(), nullptr);
    EXPECT_EQ(right->SelectedUiUniteIndication.Get(), nullptr);

    UniteProperties* leader = heroSquad->Lines[0][0].Get();
    ASSERT_TRUE(leader && leader->IsHero);
    Screen()->OnUnitCellTapped(*left->CellAt(0, 0));
    // The target cell is empty and the garrison has room, since its only soldier has left. The
    // refusal can therefore only come from the unit being the hero.
    Screen()->OnUnitCellTapped(*right->CellAt(0, 2));
    world.Frames(2);
    EXPECT_EQ(leader->GetComponentInParent<UniteSquad>(), heroSquad) << "the hero stays in its squad";
    EXPECT_FALSE(Status().empty()) << "the refusal is shown";
    EXPECT_EQ(left->SelectedUiUniteIndication.Get(), nullptr);
    EXPECT_EQ(right->SelectedUiUniteIndication.Get(), nullptr);
}

TEST_F(CastleScreen, TheCastlePictureAndTheBagButtonOfAStationedHeroOpenTheCastle) {
    Load({}, 6);
    // Load names the castle as the player's target castle, which is the one this opens without a
    // hero having to be there.
    MainController::CurrentMainController->OpenCastle();
    EXPECT_TRUE(Screen()->IsShown()) << "the selected castle";
    EXPECT_EQ(Screen()->MapCastle(), Castle());
    Screen()->Close();

    DrawPath* hero = HeroNamed("h1");
    hero->Object().AddComponent<Inventory>();
    HeroPanelController* heroScreen = HeroPanelController::Current();
    ASSERT_NE(heroScreen, nullptr);
    // The same button leads to two places: the hero's own screen when it is outside, and the
    // castle screen once it is stationed.
    heroScreen->OpenSelectedHero();
    EXPECT_FALSE(Screen()->IsShown()) << "a hero outside its castle opens the hero screen";
    heroScreen->Close();
    hero->HeroToGarrison(Castle());
    heroScreen->OpenSelectedHero();
    EXPECT_TRUE(Screen()->IsShown());
    EXPECT_EQ(Screen()->GetHeroUniteSquad(), hero->CurrentUniteSquad());
}

TEST_F(CastleScreen, ItemsMoveBetweenTheHeroBagAndTheCastleStore) {
    Load({}, 6);
    DrawPath* hero = HeroNamed("h1");
    Inventory* bag = hero->Object().AddComponent<Inventory>();
    auto made = world->InstantiateText(
        R"(<Object name="Ring"><ItemInventory Name="Ring" ItemType="Artifact"/></Object>)", &hero->Object());
    ASSERT_TRUE(made);
    ItemInventory* ring = (*made)->GetComponent<ItemInventory>();
    // The ring is already a child of the hero in the tree but must also be entered in the bag's
    // list, because the two are kept separately.
    bag->Items.emplace_back(ring);
    hero->HeroToGarrison(Castle());
    Open();
    Inventory* store = Castle()->Inventory.Get();
    ASSERT_NE(store, nullptr);

    // Nothing is selected yet, so the button must only ask for a selection and move nothing.
    Screen()->DragItemFromHeroToCastle();
    EXPECT_EQ(Status(), "Select an item first");
    // A fresh selection is made for each direction, on the panel of the side the item leaves.
    Screen()->HeroInventoryPanelController->SelectNewItemInventory(ring);
    Screen()->DragItemFromHeroToCastle();
    EXPECT_TRUE(bag->Items.empty());
    ASSERT_EQ(store->Items.size(), 1u);
    EXPECT_EQ(store->Items.front().Get(), ring);
    EXPECT_EQ(Status(), "Ring is moved");

    Screen()->CastleInventoryPanelController->SelectNewItemInventory(ring);
    Screen()->DragItemFromCastleToHero();
    EXPECT_TRUE(store->Items.empty());
    ASSERT_EQ(bag->Items.size(), 1u);
    // The ring's object has to move along with the list entry; otherwise it would be listed in one
    // inventory while hanging below another.
    EXPECT_EQ(ring->GetComponentInParent<Inventory>(), bag);
}

TEST_F(CastleScreen, AHeroSquadWithoutAMapHeroLeavesAgainAndCostsNothing) {
    Load({}, 6, 500);
    Open();
    // The price of 50 is covered by 500, so the squad is refused for having no map hero. The
    // frames that follow give a squad already placed at the gate time to disappear.
    EXPECT_FALSE(Screen()->TryHireHero("heroes/NoMapHero"));
    world.Frames(2);
    EXPECT_EQ(Human()->Gold(), 500);
    EXPECT_EQ(Castle()->HeroUniteSquad.Get(), nullptr);
    EXPECT_EQ(world->Find("NoMapHero", true), nullptr) << "nothing is left standing at the gate";
    EXPECT_EQ(Human()->MapHeroes.size(), 2u);
}

TEST_F(CastleScreen, TheInfoButtonShowsTheSelectedUnitWithThePlayerWhoseCareersApply) {
    DrawPath* hero = OpenOnStationedHero();
    TeamUnitesPanelController* left = Screen()->HeroTeamUnitesPanelController.Get();
    TeamUnitesPanelController* right = Screen()->CastleTeamUnitesPanelController.Get();
    UniteProperties* soldier = Garrison()->Unites.front().Get();
    UniteProperties* leader = hero->CurrentUniteSquad()->Unites.front().Get();
    UnitePanelController* info = Screen()->UnitePanel();
    ASSERT_NE(info, nullptr);

    // Nothing selected: the player is asked to select a unit and no panel opens.
    Screen()->InitSelectedUniteInfo();
    EXPECT_FALSE(Screen()->UnitePanelShown());
    EXPECT_EQ(Status(), "Select a unit first");

    // Both grids hold a selection: the garrison's unit shows, without a player, and only the
    // garrison grid lets go.
    left->SelectNewUnite(left->CellAt(leader->Line, leader->Position));
    // With the leader selected on the left as well, this decides which grid has precedence when
    // the information is opened.
    SelectInGarrison(0, 1);
    Screen()->InitSelectedUniteInfo();
    EXPECT_TRUE(Screen()->UnitePanelShown());
    EXPECT_EQ(info->TargetUnite(), soldier);
    EXPECT_EQ(info->Player(), nullptr);
    EXPECT_EQ(right->SelectedUnite.Get(), nullptr);
    EXPECT_EQ(right->SelectedUiUniteIndication.Get(), nullptr);
    EXPECT_EQ(left->SelectedUnite.Get(), leader);

    // Then the hero squad's unit shows with the castle's owner.
    info->Close();
    // The leader's selection survived the first call, so a second call without any new tap now
    // reaches the hero's side.
    Screen()->InitSelectedUniteInfo();
    EXPECT_TRUE(Screen()->UnitePanelShown());
    EXPECT_EQ(info->TargetUnite(), leader);
    EXPECT_EQ(info->Player(), Human());
    EXPECT_EQ(left->SelectedUnite.Get(), nullptr);
    EXPECT_EQ(left->SelectedUiUniteIndication.Get(), nullptr);

    // Closing the screen closes the panel above it.
    Screen()->Close();
    EXPECT_FALSE(Screen()->UnitePanelShown());
}

TEST_F(CastleScreen, WithoutACastleTheLeftUnitShowsWithThePlayerOfTheRightHero) {
    Load({}, 6);
    DrawPath* first = HeroNamed("h1");
    DrawPath* second = HeroNamed("h2");
    // The second hero's player is the one whose careers the first hero's units are read in.
    second->PlayerController = Enemy();
    CastlePanelController* screen = TwoHeroesScreen();
    // The two-heroes form is opened directly on both heroes, the first on the left and the second
    // on the right, so there is no castle whose owner could be asked.
    screen->Init(first, second);
    world.Frames(1);
    TeamUnitesPanelController* left = screen->HeroTeamUnitesPanelController.Get();
    UniteProperties* leader = first->CurrentUniteSquad()->Unites.front().Get();
    left->SelectNewUnite(left->CellAt(leader->Line, leader->Position));
    screen->InitSelectedUniteInfo();
    UnitePanelController* info = screen->UnitePanel();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(screen->UnitePanelShown());
    EXPECT_EQ(info->TargetUnite(), leader);
    // The leader belongs to the first hero, but the player shown is that of the second one, which
    // is why the second was handed to the enemy above: with the same player on both sides the
    // difference could not be seen.
    EXPECT_EQ(info->Player(), Enemy());
    EXPECT_EQ(left->SelectedUnite.Get(), nullptr);
}

TEST_F(CastleScreen, TheHireCellsShowTheirUnitWithTheHumanPlayerAndTheHeroWithout) {
    // Plenty of gold, so that an unchanged purse and an empty garrison show that looking does not
    // hire, and not that hiring was impossible.
    Load({}, 6, 5000);
    Open();
    Screen()->OpenHireUnitePanel();
    world.Frames(1);
    HireUnitePanelController* panel = Screen()->HireUnitePanel();
    ASSERT_NE(panel, nullptr);
    HireUniteCellController* archer = panel->Slots()[1]->GetComponentInChildren<HireUniteCellController>();
    ASSERT_NE(archer, nullptr);
    archer->GetUniteInfo();
    UnitePanelController* info = Screen()->UnitePanel();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Screen()->UnitePanelShown());
    // The unit shown is not one of the garrison's, which is still empty; the cell provides it only
    // to be looked at.
    ASSERT_NE(info->TargetUnite(), nullptr);
    EXPECT_EQ(info->TargetUnite()->Name, "Archer");
    EXPECT_EQ(info->Player(), Human());
    EXPECT_EQ(Garrison()->Unites.size(), 0u) << "looking hires nothing";
    EXPECT_EQ(Human()->Gold(), 5000);
    info->Close();

    panel->Close();
    Screen()->OpenHireHeroSquadPanel();
    world.Frames(1);
    HireHeroCellController* captain = panel->Slots()[0]->GetComponentInChildren<HireHeroCellController>();
    ASSERT_NE(captain, nullptr);
    captain->GetUniteInfo();
    EXPECT_TRUE(Screen()->UnitePanelShown());
    ASSERT_NE(info->TargetUnite(), nullptr);
    // The name comes through the leader's MainUnitePrefabPath, which the captain's template sets
    // to "units/Captain".
    EXPECT_EQ(info->TargetUnite()->Name, "Captain");
    EXPECT_EQ(info->Player(), nullptr);
    EXPECT_EQ(Castle()->HeroUniteSquad.Get(), nullptr) << "looking hires no hero";
}

TEST_F(CastleScreen, AUnitTappedOntoTheEmptySideOfACastleWithoutAHeroStaysAndTheScreenSaysWhy) {
    Load({Soldier(0, 1)}, 6);
    Open();
    // The test needs the left side without a squad; its cells are still there to be tapped, which
    // is what makes this move possible to attempt.
    ASSERT_EQ(Screen()->GetHeroUniteSquad(), nullptr);
    TeamUnitesPanelController* left = Screen()->HeroTeamUnitesPanelController.Get();
    TeamUnitesPanelController* right = Screen()->CastleTeamUnitesPanelController.Get();
    UniteProperties* soldier = Garrison()->Unites.front().Get();
    Screen()->OnUnitCellTapped(*right->CellAt(0, 1));
    ASSERT_EQ(right->SelectedUnite.Get(), soldier);
    Screen()->OnUnitCellTapped(*left->CellAt(1, 1));
    // The squad, line and position are all compared, since a half-done move could leave the
    // soldier in its squad but on another cell.
    EXPECT_EQ(soldier->CurrentUniteSquad(), Garrison());
    EXPECT_EQ(soldier->Line, 0);
    EXPECT_EQ(soldier->Position, 1);
    EXPECT_EQ(Status(), "No hero stands in the castle to lead that unit");
    EXPECT_EQ(right->SelectedUiUniteIndication.Get(), nullptr);
    EXPECT_EQ(left->SelectedUiUniteIndication.Get(), nullptr);

    // A move made within the garrison clears the refusal from the status line.
    Screen()->OnUnitCellTapped(*right->CellAt(0, 1));
    // Cell (0, 0) is empty and in the same squad, so this move succeeds and the old refusal must
    // not stay on the screen.
    Screen()->OnUnitCellTapped(*right->CellAt(0, 0));
    EXPECT_EQ(soldier->Position, 0);
    EXPECT_EQ(Status(), "");
}
