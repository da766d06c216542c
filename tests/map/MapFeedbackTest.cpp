/*
 * Plays short scenes on the map and checks what the player, the debug log, the selection and the
 * camera get from them. Helper functions join pieces of scene markup into a small game, which is
 * loaded into a MapTestWorld and driven either by direct calls such as ReachTo or by simulated
 * taps, wheel steps and frames. The MapFeedback fixture attaches a MapEventRecorder once the scene
 * is loaded and clears the start-up events, so its tests see what their own action caused. The
 * formatter, the modal panels and the zoom are tested without that fixture.
 */
#include "map/MapEventRecorder.h"
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"
#include "support/TestComponentEnvironment.h"

#include "items/Inventory.h"
#include "map/CameraMove1.h"
#include "map/DrawPath.h"
#include "map/MapBattleSide.h"
#include "map/MapCastle.h"
#include "map/MapEventLog.h"
#include "map/MapGoldMine.h"
#include "map/MapUnite.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/NavAgent.h"
#include "platform/Widget.h"
#include "platform/WidgetSystem.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/SquadArrangement.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <functional>

using namespace map_scenes;

namespace {
// Counts the presses of the button that targets it.
class TapProbe : public Component {
public:
    // The scene markup uses this name twice: as the tag and before the dot in
    // Action="TapProbe.Press".
    static constexpr const char* TYPE_NAME = "TapProbe";
    int Presses = 0;
    void Press() { ++Presses; }
    // Publishes Press under the name that the buttons' Action attribute gives after the dot.
    static void DescribeFields(FieldTable<TapProbe>& table) { table.Action("Press", &TapProbe::Press); }
};
BANNERET_TEST_COMPONENT(TapProbe);

// A hero whose bag holds `carried` items and whose body takes taps.
std::string HeroWithBag(const std::string& id, const std::string& position, int carried = 0) {
    // Edits the markup that Hero returns instead of building its own. The text must contain
    // "<NavAgent/>", whose length is the 11 below: if it were absent, find would give npos and
    // replace would throw.
    std::string hero = Hero(id, position);
    std::string bag = "<NavAgent/><Inventory/><BoxCollider Center=\"0 1 0\" Size=\"1 2 1\"/>";
    hero.replace(hero.find("<NavAgent/>"), 11, bag);
    std::string items;
    for (int i = 0; i < carried; ++i)
        items +=
            "<Object name=\"" + id + "-carried" + std::to_string(i) + "\"><ItemInventory Name=\"Stone\"/></Object>";
    // Goes in just before the final closing tag, which makes the items children of the hero's
    // outermost object. This needs the markup to end in exactly "</Object>", with no trailing
    // space or newline.
    hero.insert(hero.size() - std::string("</Object>").size(), items);
    return hero;
}

// A pile of items on the ground, each named by its key.
std::string Pile(const std::string& id, const std::string& position, const std::vector<std::string>& names) {
    // The names are put into the attributes unescaped, so a name must not hold a double quote or
    // other markup characters. An empty list gives a pile without items.
    std::string pile = "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position +
                       "\"><Item/><Inventory/><BoxCollider Size=\"1 1 1\"/>";
    for (std::size_t i = 0; i < names.size(); ++i)
        pile += "<Object name=\"" + id + "-item" + std::to_string(i) + "\"><ItemInventory Name=\"" + names[i] +
                "\"/></Object>";
    return pile + "</Object>";
}

// The human player "human" with the heroes "hero" (10,0,10) and "hero2" (20,0,40) and its castle
// "home"; the computer player "orcs" with the hero "orc" and the mine "orcMine"; an ownerless mine
// "freeMine", an ownerless, undefended castle "Northwatch" and the neutral squad "bandits".
std::string FeedbackGame(const std::string& humanAttributes, const std::string& more = "", int carried = 0,
                         const std::string& screen = SCREEN, const std::string& main = MAIN_CONTROLLER) {
    // The pieces go in at different depths: humanAttributes lands inside the human's
    // PlayerController tag, so it must be attribute text such as Gold="500", while `more` is added
    // after the other objects and must be whole objects. The carried items go to "hero" alone. A
    // caller that replaces the screen can replace the main controller with it.
    return Scene(
        main + FIELD + screen +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero;#hero2"
                        TargetMapHero="#hero" MapCastles="#home" TargetMapCastle="#home" Color="0 0 1 1" )" +
        humanAttributes + R"(/></Object>
                    <Object name="orcs" id="orcs"><PlayerController MapHeroes="#orc" TargetMapHero="#orc"
                        PlayerGoldMines="#orcMine" Color="1 0 0 1"/></Object>)" +
        HeroWithBag("hero", "10 0 10", carried) + HeroWithBag("hero2", "20 0 40") + HeroWithBag("orc", "50 0 50") +
        Castle("home", "10 0 25") + Castle("northwatch", "45 0 20", R"(Name="Northwatch")") +
        Mine("freeMine", "30 0 10") + Mine("orcMine", "50 0 35") +
        R"(<Object name="bandits" id="bandits" position="30 0 30"><MapUnite Name="bandits"/><BoxCollider Size="1 2 1"/>
                      <Object name="bandits-squad"><UniteSquad/><Object name="bandit"><UniteProperties Hp="20"/></Object></Object>
                    </Object>)" +
        more);
}

// Shared by the tests that read the recorder. Some call Load once for each case, so a capture in
// one case cannot change the owner or the gold in the next.
class MapFeedback : public ::testing::Test {
protected:
    // The order matters: the main controller comes with the scene, so the presenter can be set
    // only after loading, and the clearing must come last to drop what the first 0.2 seconds
    // reported. A failed ASSERT here leaves only Load, not the test that called it.
    void Load(const std::string& humanAttributes = "", const std::string& more = "", int carried = 0) {
        ASSERT_TRUE(world->LoadSceneFromText(FeedbackGame(humanAttributes, more, carried)));
        Main()->SetPresenter(&recorder);
        world.Advance(0.2);
        recorder.Clear();
    }
    MainController* Main() { return MainController::CurrentMainController.Get(); }
    // The name must exist in the scene, as the result of Find is used without a check.
    PlayerController* Player(const std::string& name) { return world->Find(name)->GetComponent<PlayerController>(); }
    DrawPath* HeroNamed(const std::string& name) { return world->Find(name, true)->GetComponent<DrawPath>(); }
    // The hero stands at the point, as if it had walked there.
    void Place(DrawPath* hero, const glm::vec3& at) { hero->GetTransform().SetPosition(at); }
    // The "UserLine " prefix stays on, so expected messages have to carry it too.
    std::vector<std::string> UserLines() { return recorder.Starting("UserLine "); }
    // The debug log lines without their running numbers.
    std::vector<std::string> DebugTexts() {
        // Removes the prefix and then everything up to the first space: "DebugLine 7 Day 1. Turn
        // of player orcs" becomes "Day 1. Turn of player orcs". A text without a space is kept
        // whole, because npos + 1 wraps to 0.
        std::vector<std::string> texts;
        for (const std::string& line : recorder.Starting("DebugLine ")) {
            std::string numbered = line.substr(std::string("DebugLine ").size());
            texts.push_back(numbered.substr(numbered.find(' ') + 1));
        }
        return texts;
    }
    // Matches a part anywhere in a line, so a test can leave out the wording around it.
    bool DebugLogHas(const std::string& part) {
        for (const std::string& text : DebugTexts())
            if (text.find(part) != std::string::npos) return true;
        return false;
    }

    // Members are destroyed in reverse order of declaration, so this one must stay above `world`;
    // below it, the recorder would go first and the world would hold a dangling presenter while
    // shutting down.
    MapEventRecorder recorder;  // outlives the world it is attached to
    MapTestWorld world{MarkerTemplates()};
};
}  // namespace

TEST(MapEventLogFormat, FillsNumberedMarkersAndLeavesTheRest) {
    EXPECT_EQ(MapEventLog::Format("You bought {0} for {1} gold.", {"a flag", "200"}),
              "You bought a flag for 200 gold.");
    // The number picks the argument, not the place in the text: {1} gives "b" first, and {0} gives
    // "a" both times.
    EXPECT_EQ(MapEventLog::Format("{1} then {0}, {0}", {"a", "b"}), "b then a, a");
    // With a single argument only {0} could be filled. An index past the end, a name, an empty
    // pair and a lone brace are copied as they are and cause no failure.
    EXPECT_EQ(MapEventLog::Format("{2} {x} {} {", {"a"}), "{2} {x} {} {") << "markers without an argument stay";
    EXPECT_EQ(MapEventLog::Format("", {"a"}), "");
}

TEST_F(MapFeedback, EveryCaptureOfAMineOrACastleSaysWhatHappened) {
    struct Case {
        const char* Name;
        const char* Gold;
        const char* Site;
        glm::vec3 StandAt;
        std::string Message;
        const char* DebugPart;
    };
    // The price is 200 gold, so 500 pays for a mine and 150 does not. An enemy's mine costs the
    // same but only loses its owner; taking it needs another visit. Each StandAt lies two or three
    // units from the site, for example z 12 for the mine at z 10.
    const Case cases[] = {
        {"an ownerless mine",
         "500",
         "freeMine",
         {30, 0, 12},
         "The gold mine is yours. It brings in 100 gold a day.",
         "takes the gold mine freeMine for 200 gold"},
        {"an ownerless mine without the gold",
         "150",
         "freeMine",
         {30, 0, 12},
         "You need 200 gold to take the gold mine.",
         "too little for the gold mine freeMine"},
        {"the enemy's mine",
         "500",
         "orcMine",
         {50, 0, 37},
         "You paid 200 gold and drove the enemy out of the gold mine. Visit it again to take it.",
         "the gold mine orcMine no longer belongs to"},
        {"an ownerless castle",
         "500",
         "northwatch",
         {45, 0, 17},
         "The castle Northwatch is yours.",
         "takes the castle Northwatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Loads a fresh game for each case, so gold spent in one is back in the next.
        Load(std::string("Gold=\"") + c.Gold + "\"");
        DrawPath* hero = HeroNamed("hero");
        Place(hero, c.StandAt);
        SceneObject* site = world->Find(c.Site);
        // The table names mines and castles alike. Both convert to MapItem, so the lookup tries
        // the mine first and falls back to the castle.
        MapItem* item = site->GetComponent<MapGoldMine>();
        if (!item) item = site->GetComponent<MapCastle>();
        ASSERT_NE(item, nullptr);
        // Reaching the site returns true even in the case where the gold is too little; the
        // refusal shows only in the message.
        EXPECT_TRUE(item->ReachTo(hero, nullptr));
        // Compares the whole list, so a second message or a repeated one fails as well as a wrong
        // one.
        EXPECT_EQ(UserLines(), (std::vector<std::string>{"UserLine " + c.Message})) << "one message, the right one";
        EXPECT_TRUE(DebugLogHas(c.DebugPart));
    }
}

// The developers' diagnostic lines are looked up like every other text: an English game writes
// them in English, and nothing it writes to the diagnostic, debug or message log is Russian.
TEST_F(MapFeedback, TheDiagnosticLinesOfAnEnglishGameAreEnglish) {
    struct Case {
        const char* Name;
        // Runs after the case's own Load. The table is built before a scene exists, so the lambdas
        // must look their objects up when called and cannot capture pointers to them.
        std::function<void()> Play;
        std::string Line;  // the diagnostic line written
    };
    const Case cases[] = {
        {"the enemy's mine freed",
         [this] {
             DrawPath* hero = HeroNamed("hero");
             Place(hero, {50, 0, 37});
             EXPECT_TRUE(world->Find("orcMine")->GetComponent<MapGoldMine>()->ReachTo(hero, nullptr));
         },
         "The mine belongs to nobody now"},
        {"an allied hero reached",
         [this] {
             DrawPath* hero = HeroNamed("hero");
             DrawPath* friendly = HeroNamed("hero2");
             Place(hero, {20, 0, 38});
             EXPECT_TRUE(friendly->ReachTo(hero, &friendly->Object()));
         },
         "Reached an allied hero."},
        {"a hero kept in its squad (a rule of the squads, below the language files)",
         [this] {
             auto* leader = world->Find("hero-leader", true)->GetComponent<UniteProperties>();
             auto* other = world->Find("hero2-squad", true)->GetComponent<UniteSquad>();
             // The refusal is checked by its returned value here, and by the line it logs in the
             // loop below.
             EXPECT_EQ(SquadArrangement::Move(*leader, other, 0, 0), SquadArrangement::Refusals::HeroToOtherSquad);
         },
         "A hero cannot be moved to another squad."},
        {"explored catacombs chosen as the destination",
         [this] { HeroNamed("hero")->GetHitPoint(world->Find("crypt")); },
         "Someone has explored the catacombs already"},
    };
    // Catacombs whose guards are gone.
    const std::string crypt =
        R"(<Object name="crypt" id="crypt" position="30 0 20"><MapCatacombs GatesPoint="#crypt-gates"/>
        <BoxCollider Size="3 3 3"/><Object name="crypt-gates" id="crypt-gates" position="0 0 -3"/></Object>)";
    // The crypt is added to every case, though only the last one uses it, so all cases share one
    // map.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(R"(Gold="500")", crypt);
        // Made after Load, so that the lines examined are those of the action and not those of
        // loading.
        LogRecorder log;
        c.Play();
        EXPECT_TRUE(log.Contains(c.Line)) << c.Line;
        // Joins the diagnostic lines with the presenter's events, so one language check covers the
        // debug lines and the player's messages too.
        std::vector<std::string> written = log.Lines();
        for (const std::string& event : recorder.Events()) written.push_back(event);
        // In UTF-8 the letters of the Russian alphabet start with byte D0 or D1, and these values
        // cannot occur as the later bytes of another character. Finding either byte therefore
        // shows Cyrillic text, without listing words.
        for (const std::string& line : written)
            EXPECT_EQ(line.find_first_of("\xD0\xD1"), std::string::npos) << "Russian: " << line;
    }
}

// The computer's captures reach the debug log; the human player hears only of what it lost.
TEST_F(MapFeedback, TheComputersCapturesTellTheHumanPlayerOnlyWhatItLost) {
    struct Case {
        const char* Site;
        glm::vec3 StandAt;
        // An empty list is a real expectation: the human player must hear nothing, as when the orc
        // takes the ownerless mine.
        std::vector<std::string> Messages;
        const char* DebugPart;
    };
    const Case cases[] = {
        {"freeMine", {30, 0, 12}, {}, "takes the gold mine freeMine"},
        {"homeMine",
         {20, 0, 17},
         {"UserLine The enemy has driven you out of a gold mine."},
         "the gold mine homeMine no longer belongs to"},
        {"home", {10, 0, 22}, {"UserLine The enemy has taken your castle home."}, "takes the castle home from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Site);
        // The human owns homeMine in all three cases, which gives the orc a mine to drive it out
        // of; the other two leave it alone.
        Load(R"(PlayerGoldMines="#homeMine")", Mine("homeMine", "20 0 20"));
        DrawPath* orc = HeroNamed("orc");
        Place(orc, c.StandAt);
        SceneObject* site = world->Find(c.Site);
        MapItem* item = site->GetComponent<MapGoldMine>();
        if (!item) item = site->GetComponent<MapCastle>();
        EXPECT_TRUE(item->ReachTo(orc, nullptr));
        // The recorder hears both sides' events, so this also proves that no message written for
        // the capturing player reaches the human when the orc is the one capturing.
        EXPECT_EQ(UserLines(), c.Messages);
        EXPECT_TRUE(DebugLogHas(c.DebugPart));
    }
}

TEST_F(MapFeedback, TheDebugLogGetsALineForEveryTurnWithItsDayAndPlayer) {
    Load();
    // Hands the turn on from the human. The day becomes 2 once the orcs have played, so waiting
    // for the day also waits for the computer's turn; 120 is the limit that keeps a stuck turn
    // from hanging the test.
    Main()->NextPlayersExecute();
    ASSERT_TRUE(world.RunUntil([&] { return Main()->Day == 2; }, 120.0));
    Main()->NextPlayersExecute();
    ASSERT_TRUE(world.RunUntil([&] { return Main()->Day == 3; }, 120.0));
    // Drops a line only when it equals the one just kept. Three lines for the orcs on day 1 count
    // as one turn, but the same player on day 2 is a new entry because the day is in the text. The
    // result starts with the orcs, since Load cleared what was written earlier.
    std::vector<std::string> turns;
    for (const std::string& text : DebugTexts())
        if (text.find(". Turn of player ") != std::string::npos && (turns.empty() || turns.back() != text))
            turns.push_back(text);
    // A computer player writes the line at every decision of its turn; in a row they are one turn.
    // In the player's language (English here), as every other line.
    EXPECT_EQ(turns, (std::vector<std::string>{"Day 1. Turn of player orcs", "Day 2. Turn of player human",
                                               "Day 2. Turn of player orcs", "Day 3. Turn of player human"}));
}

// The battle for the neutral squad: the orc attacked it, whoever won.
TEST_F(MapFeedback, TheEndOfAMapBattleNamesBothSidesThePlaceAndTheWinner) {
    Load();
    // The squads are fetched once, after the single Load, and reused in both cases.
    UniteSquad* orcs = HeroNamed("orc")->CurrentUniteSquad();
    UniteSquad* bandits = world->Find("bandits-squad", true)->GetComponent<UniteSquad>();
    ASSERT_NE(orcs, nullptr);
    struct Case {
        const char* Name;
        UniteSquad* Winner;
        UniteSquad* Looser;
        const char* Line;
    };
    // Both squads stay alive, so the end of the battle leaves the map as it is.
    const Case cases[] = {
        {"the attacker wins", orcs, bandits, "Battle at (30, 30): orc against bandits, orc wins"},
        {"the defender wins", bandits, orcs, "Battle at (30, 30): orc against bandits, bandits wins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The scene is not reloaded between cases, so the first battle's line has to be removed
        // before the second is compared.
        recorder.Clear();
        // A new side is built from the bandits each time. The attacker is named first in both
        // expected lines, whoever wins, and the place comes from the bandits' x and z, 30 and 30.
        MapBattleSide side(world->Find("bandits")->GetComponent<MapUnite>());
        side.BattleEnded(c.Winner, c.Looser, false);
        EXPECT_EQ(DebugTexts(), (std::vector<std::string>{c.Line}));
    }
}

TEST_F(MapFeedback, AFindSaysWhatWasPickedUpAndWhenTheBagIsFull) {
    struct Case {
        const char* Name;
        std::vector<std::string> Pile;
        int Carried;
        std::string Message;
    };
    // Starts with a space because it is usually joined to a sentence; the full bag case, where it
    // stands alone, cuts that space off with substr(1).
    const std::string full = " The bag is full: some things are left where they lay.";
    // One item is named, several are counted. With MAX_INVENTORY_COUNT - 1 items carried there is
    // one free place, so of two things the first is taken and named, and the notice about the rest
    // follows in the same message.
    const Case cases[] = {
        {"one thing", {"Old lantern"}, 0, "You have found Old lantern."},
        {"several things", {"Old lantern", "Rusty key", "Bone dice"}, 0, "You have found 3 items."},
        {"a bag with room for one",
         {"Old lantern", "Rusty key"},
         Inventory::MAX_INVENTORY_COUNT - 1,
         "You have found Old lantern." + full},
        {"a full bag", {"Old lantern"}, Inventory::MAX_INVENTORY_COUNT, full.substr(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load("", Pile("chest", "12 0 10", c.Pile), c.Carried);
        DrawPath* hero = HeroNamed("hero");
        // Unlike the capture tests this one really walks: the hero goes two units, from x 10 to x
        // 12, and has 3 seconds for the message to come.
        hero->GoTo(*world->Find("chest"), {12, 0, 10});
        ASSERT_TRUE(world.RunUntil([&] { return !UserLines().empty(); }, 3.0));
        EXPECT_EQ(UserLines(), (std::vector<std::string>{"UserLine " + c.Message}));
        // Expected with a full bag as well, where nothing can be taken.
        EXPECT_TRUE(DebugLogHas("picks up"));
    }
}

// A tap on one of the human player's own heroes makes it the selected hero and sends nobody.
TEST_F(MapFeedback, ATapOnAnOwnHeroSelectsItAndPlansNoPath) {
    Load();
    DrawPath* hero = HeroNamed("hero");
    DrawPath* hero2 = HeroNamed("hero2");
    // Copied before the tap, to be compared with the destinations after it.
    const glm::vec3 heroDestination = hero->Agent->Destination();
    const glm::vec3 hero2Destination = hero2->Agent->Destination();
    // One unit up is the middle of the hero's collider, which is 2 high and centred at height 1,
    // so the tap meets the body and not the ground at its feet.
    world.ClickAt(hero2->GetTransform().Position() + glm::vec3(0, 1, 0));
    world.Frames(2);
    EXPECT_EQ(Player("human")->TargetMapHero.Get(), hero2);
    EXPECT_EQ(hero->Agent->Destination(), heroDestination) << "the hero selected before is not sent to it";
    EXPECT_EQ(hero2->Agent->Destination(), hero2Destination) << "the tapped hero is not sent to itself";
    // Selecting shows the portrait once; the count starts from the clearing in Load.
    EXPECT_EQ(recorder.Count("HeroPortraitShown Prefabs/UI/heroes/knight"), 1);

    // The hero is already selected now, which is the case where a tap could be mistaken for an
    // order to walk.
    world.ClickAt(hero2->GetTransform().Position() + glm::vec3(0, 1, 0));
    world.Frames(2);
    EXPECT_EQ(Player("human")->TargetMapHero.Get(), hero2) << "a second tap keeps it selected";
    EXPECT_EQ(hero2->Agent->Destination(), hero2Destination);
    EXPECT_FALSE(hero2->IsRunnig());

    // A computer player's hero is no selection: the tap plans a path to it.
    world.ClickAt(HeroNamed("orc")->GetTransform().Position() + glm::vec3(0, 1, 0));
    EXPECT_EQ(Player("human")->TargetMapHero.Get(), hero2);
    // Shows that the tap point does reach a hero and can plan a path, so the unchanged
    // destinations above are not due to missed taps.
    EXPECT_NE(hero2->Agent->Destination(), hero2Destination);
}

TEST_F(MapFeedback, ATapOnAnOwnCastleSelectsItAndStillSendsTheHeroThere) {
    Load();
    MapCastle* northwatch = world->Find("northwatch")->GetComponent<MapCastle>();
    // The scene starts with "home" selected, so without this reset the check below would pass even
    // if the tap did nothing.
    Player("human")->SetTargetMapCastle(nullptr);
    world.ClickAt({10, 1, 25});
    EXPECT_EQ(Player("human")->TargetMapCastle.Get(), world->Find("home")->GetComponent<MapCastle>());
    // The hero is sent to a point in front of the castle, about z 22, and not to its centre at z
    // 25, which would be 3 units off and fail the 1.5 limit.
    EXPECT_LT(glm::distance(HeroNamed("hero")->Agent->Destination(), glm::vec3(10, 0, 22)), 1.5f);

    world.ClickAt({45, 1, 20});  // not the player's
    // Only rules out selecting a castle the player does not own; what stays selected is left open.
    EXPECT_NE(Player("human")->TargetMapCastle.Get(), northwatch);
}

namespace {
// The map screen reduced to what a tap meets: a bag button, the found-items list with a cell and
// the item panel over the list, both modal and without a backdrop.
const char* MODAL_SCREEN = R"(
  <Object name="probes"><Object name="bagProbe" id="bagProbe"><TapProbe/></Object>
    <Object name="cellProbe" id="cellProbe"><TapProbe/></Object><Object name="okProbe" id="okProbe"><TapProbe/></Object></Object>
  <Object name="bag"><Button AnchorMin="0.5 0.5" AnchorMax="0.5 0.5" OffsetMin="-260 -180" OffsetMax="260 180"
      Color="0.2 0.2 0.2 1" Target="#bagProbe" Action="TapProbe.Press"/></Object>
  <Object name="list" active="false"><Widget Modal="true" AnchorMin="0.5 0.5" AnchorMax="0.5 0.5" OffsetMin="-250 -170" OffsetMax="250 170" Color="0 0 0 1"/>
    <Object name="cell"><Button AnchorMin="0 0" AnchorMax="0 0" OffsetMin="10 10" OffsetMax="90 90" Color="0.3 0.3 0.3 1"
        Target="#cellProbe" Action="TapProbe.Press"/></Object></Object>
  <Object name="info" active="false"><Widget Modal="true" AnchorMin="0.5 0.5" AnchorMax="0.5 0.5" OffsetMin="-100 -80" OffsetMax="100 80" Color="0 0 0 1"/>
    <Object name="ok"><Button AnchorMin="0.5 1" AnchorMax="0.5 1" OffsetMin="-40 -40" OffsetMax="40 -5" Color="0.2 0.5 0.2 1"
        Target="#okProbe" Action="TapProbe.Press"/></Object></Object>)";

// Links to nothing but the human player, so it fits a scene in which MODAL_SCREEN has replaced the
// usual screen and its objects.
const char* BARE_MAIN = R"(<Object name="main" id="main"><MainController UserPlayerController="#human"/></Object>)";
}  // namespace

// The window's widget pass routes the taps, as in the game.
TEST(MapModalPanels, WhileAPanelShowsNeitherTheMapNorWhatLiesUnderItTakesATap) {
    MapTestWorld world{MarkerTemplates()};
    // Works on the world it is given, so it is declared after the world and destroyed before it.
    WidgetSystem widgets(*world);
    ASSERT_TRUE(world->LoadSceneFromText(FeedbackGame("", "", 0, MODAL_SCREEN, BARE_MAIN)));
    world.Advance(0.2);
    DrawPath* hero = world->Find("hero")->GetComponent<DrawPath>();
    // Looks the probe up anew at each call and reads its running total, so the expected numbers
    // below add up over the whole test.
    auto presses = [&](const char* probe) { return world->Find(probe, true)->GetComponent<TapProbe>()->Presses; };
    auto tap = [&](glm::vec2 at) { world.TapScreen(at); };
    // The screen is 1280 by 720 with its centre at (640, 360). The list's lower left corner is
    // (390, 190) and the cell's middle is 50 further each way, at (440, 240). The item panel
    // begins at x 540, so it does not cover this point, but the bag button does lie under it.
    const glm::vec2 onCell{640 - 250 + 50, 360 - 170 + 50};  // the list's cell, beside the item panel
    // The item panel's top edge is at y 440 and the button fills y 400 to 435, so y 420 falls
    // inside it.
    const glm::vec2 onOk{640, 360 + 80 - 20};                // the item panel's OK button
    const glm::vec3 ground{3, 0, 30};
    const glm::vec2 onGround = world.ScreenPointOf(ground);
    // The bag button's rectangle is the largest of the three and contains both panels, so this one
    // check is enough. Without it a tap on the ground might be stopped by a widget for the wrong
    // reason.
    ASSERT_FALSE(UiRect({640 - 260, 360 - 180, 520, 360}).Contains(onGround.x, onGround.y)) << "outside every panel";

    // Both panels start inactive, hence the lookup with true; once active they are found without
    // it.
    world->Find("list", true)->SetActive(true);
    world->Find("info", true)->SetActive(true);
    glm::vec3 destination = hero->Agent->Destination();
    world.ClickAt(ground);
    world.Frames(2);
    EXPECT_EQ(hero->Agent->Destination(), destination) << "a tap beside the panels does not walk the hero";
    tap(onCell);
    // The cell is visible beside the item panel and the tap is right on it, so only the modal
    // panel above can hold the press back.
    EXPECT_EQ(presses("cellProbe"), 0) << "the list under the item panel waits";
    EXPECT_EQ(presses("bagProbe"), 0);
    tap(onOk);
    EXPECT_EQ(presses("okProbe"), 1) << "the panel on top takes its own taps";

    world->Find("info")->SetActive(false);
    tap(onCell);
    EXPECT_EQ(presses("cellProbe"), 1) << "with the item panel closed the list is on top";
    // The bag button lies under the cell too, so a press passing through the list would be counted
    // here.
    EXPECT_EQ(presses("bagProbe"), 0);

    world->Find("list")->SetActive(false);
    // The same tap as at the start, now taking effect: this proves that the point is walkable and
    // that it was the panels that held the first tap back.
    world.ClickAt(ground);
    world.Frames(2);
    EXPECT_LT(glm::distance(hero->Agent->Destination(), ground), 0.5f) << "with no panel the map takes the tap";
}

namespace {
// The Mission1 camera rig (pitch 50 degrees, field of view 55, heights 14 to 50) over a hero.
const char* CAMERA_MAP = R"(<Scene name="map">
  <Object name="rig" position="60 32 22"><CameraMove1 startPoint="60 0 22" Speed="15" maxHeight="50" minHeight="14"/>
    <Object name="cam" tag="MainCamera" rotation="50 0 0"><Camera FieldOfView="55"/></Object></Object>
  <Object name="hero" position="60 0 47"/>
</Scene>)";
}  // namespace

TEST(MapZoom, EveryWheelStepMovesAFractionOfTheHeightAndKeepsTheFollowedHeroInTheMiddleOfTheView) {
    MapTestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(CAMERA_MAP));
    world.Frames(1);
    CameraMove1& rig = *world->Find("rig")->GetComponent<CameraMove1>();
    // The camera starts with no target. The 3 seconds after this let it settle on the hero, so the
    // first wheel step is measured from rest.
    rig.SetTarget(world->Find("hero"));
    world.Advance(3.0);
    struct Step {
        float Wheel;
        int Times;
    };
    // The wheel's size counts as well as its sign, hence -0.5 and -3. The steps follow one another
    // without a reset, so each starts at the height the last one left, and the long runs push
    // towards the limits of 14 and 50.
    const Step steps[] = {{-1, 1}, {-1, 3}, {-1, 10}, {1, 1}, {1, 4}, {1, 20}, {-0.5f, 2}, {-3, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE("wheel " + std::to_string(step.Wheel) + " x" + std::to_string(step.Times));
        for (int i = 0; i < step.Times; ++i) {
            // Read again for every step, because the change is a fraction of the current height:
            // the same wheel step moves further from high up than from low down.
            float before = rig.tmpHeight;
            world->Input().Wheel = step.Wheel;
            world.Frames(1);
            // The input keeps its value from frame to frame, so it must be put back to zero or the
            // 3 seconds below would go on zooming.
            world->Input().Wheel = 0.0f;
            float expected = std::clamp(before * (1.0f + CameraMove1::ZOOM_STEP * step.Wheel), 14.0f, 50.0f);
            EXPECT_NEAR(rig.tmpHeight, expected, 1e-3f);
            // While the camera eases, the hero never leaves the view.
            glm::vec2 seen = world.ScreenPointOf(world->Find("hero")->GetTransform().Position());
            EXPECT_TRUE(UiRect({0, 0, 1280, 720}).Contains(seen.x, seen.y)) << seen.x << " " << seen.y;
        }
        // The exact position is checked only after the easing is over; before that the hero just
        // has to be on the screen.
        world.Advance(3.0);
        glm::vec2 seen = world.ScreenPointOf(world->Find("hero")->GetTransform().Position());
        EXPECT_NEAR(seen.x, 640.0f, 2.0f);
        // The vertical tolerance is wider than the horizontal one: 15 pixels against 2.
        EXPECT_NEAR(seen.y, 360.0f, 15.0f) << "at height " << rig.height << " the hero rests mid-screen";
    }
    // A view pitched 50 degrees down from height h meets the ground h / tan(50°) ahead, so the
    // camera must stay that far behind the hero: about 42 units at height 50.
    EXPECT_FLOAT_EQ(rig.FollowBehind(50.0f), 50.0f / std::tan(glm::radians(50.0f)));
}

TEST(MapZoom, TheWheelWaitsWhileAModalPanelShows) {
    MapTestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(CAMERA_MAP));
    world.Frames(1);
    CameraMove1& rig = *world->Find("rig")->GetComponent<CameraMove1>();
    float before = rig.tmpHeight;
    // Set by hand, as this test creates no WidgetSystem and opens no real panel.
    world->Input().ModalOpen = true;  // a list scrolls under the wheel
    world->Input().Wheel = 1.0f;
    world.Frames(1);
    EXPECT_FLOAT_EQ(rig.tmpHeight, before);
    // The wheel is still at 1, so the next frame differs from the last only in this flag. The
    // height rising now shows that the flag alone had stopped it.
    world->Input().ModalOpen = false;
    world.Frames(1);
    EXPECT_GT(rig.tmpHeight, before);
    world->Input().Wheel = 0.0f;
}
