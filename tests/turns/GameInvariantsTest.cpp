/*
 * Plays a small two-player game and checks that GameInvariants stays silent while the game is
 * sound and reports exactly one entry when a single rule is broken. The fixture builds a whole
 * world in Load, and Check runs the rules on the current MainController. Tests either change the
 * game through its normal calls, which must keep gold, ledger and owner lists together, or write
 * fields directly to break one rule. DayChangeCheckRecorder collects what the check finds at a day
 * change, so it has to exist before the day is played.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"
#include "support/DayChangeCheckRecorder.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapGoldMine.h"
#include "turns/GameInvariants.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace map_scenes;

namespace {
// A knight who may lead six (five Commander skills), with a giant in the middle of the front line and an archer at the
// right end of it.
const char* KNIGHT = R"(
  <Object name="knight" id="knight" position="10 0 10"><DrawPath/><NavAgent/><Inventory/>
    <Object name="lead1"><BonusEffect BonusEffectType="Commander" BonusEffectTimeType="AllTime"/></Object>
    <Object name="lead2"><BonusEffect BonusEffectType="Commander" BonusEffectTimeType="AllTime"/></Object>
    <Object name="lead3"><BonusEffect BonusEffectType="Commander" BonusEffectTimeType="AllTime"/></Object>
    <Object name="lead4"><BonusEffect BonusEffectType="Commander" BonusEffectTimeType="AllTime"/></Object>
    <Object name="lead5"><BonusEffect BonusEffectType="Commander" BonusEffectTimeType="AllTime"/></Object>
    <Object name="knight-squad"><UniteSquad/>
      <Object name="leader"><UniteProperties IsHero="true" Hp="100" MaxHp="100"/></Object>
      <Object name="ogre"><UniteProperties IsGiant="true" Position="1" Hp="80" MaxHp="80"/></Object>
      <Object name="archer"><UniteProperties Position="2" Hp="30" MaxHp="30"/></Object>
    </Object></Object>)";

// The order matters for the expected messages: the human player comes first and is player 0, and
// the orcs are player 1. The names appear in the messages too.
const char* PLAYERS = R"(
  <Object name="human" id="human"><PlayerController IsMine="true" Name="Westholm" MapHeroes="#knight"
      MapCastles="#castle" PlayerGoldMines="#mine"/></Object>
  <Object name="orcs" id="orcs"><PlayerController Name="Grimhold" MapHeroes="#orc" MapCastles="#orcCastle"/></Object>)";

// Two players on the flat field, each with a hero and a castle; the human player also holds a mine.
class Invariants : public ::testing::Test {
public:
    void SetUp() override { Load(); }
    // A fresh world with the game loaded.
    void Load() {
        // The new world is built before the assignment destroys the old one, so pointers taken
        // from the earlier world must not be used after Load.
        _world = std::make_unique<MapTestWorld>(MarkerTemplates());
        std::string body = std::string(MAIN_CONTROLLER) + FIELD + PLAYERS + KNIGHT + Hero("orc", "40 0 40") +
                           Castle("castle", "10 0 30") + Castle("orcCastle", "40 0 30") + Mine("mine", "20 0 50");
        ASSERT_TRUE(W()->LoadSceneFromText(Scene(body)));
        W().Frames(2);
        ASSERT_NE(Main(), nullptr);
    }
    MainController* Main() { return MainController::CurrentMainController.Get(); }
    template <class T>
    T* Get(const std::string& name) {
        // Passing true lets Find return inactive objects as well.
        return W()->Find(name, true)->GetComponent<T>();
    }
    PlayerController* Human() { return Get<PlayerController>("human"); }
    PlayerController* Orcs() { return Get<PlayerController>("orcs"); }
    UniteSquad* KnightSquad() { return Get<UniteSquad>("knight-squad"); }
    std::vector<GameInvariants::Broken> Check() { return GameInvariants::Check(*Main()); }
    // Ends the human turn directly and steps the world until the day counter has gone up by one.
    // It returns false if that takes longer than the limit of 120, so callers assert on it.
    bool PlayOneDay() {
        int day = Main()->Day;
        Main()->NextPlayersExecute();
        return W().RunUntil([&] { return Main()->Day == day + 1; }, 120.0);  // computer heroes walk their turns
    }

    MapTestWorld& W() { return *_world; }

private:
    std::unique_ptr<MapTestWorld> _world;
};
}  // namespace

TEST_F(Invariants, ASoundGameBreaksNoneThroughItsDaysOfIncomeAndSpending) {
    DayChangeCheckRecorder check;
    EXPECT_TRUE(Check().empty());
    ASSERT_TRUE(Human()->TryGetGold(120));
    Human()->AddIncome(45);
    // Lowering the gold through ChangeGoldTo is booked as spending, here 3, unlike SetGold, which
    // leaves the ledger untouched.
    Human()->ChangeGoldTo(Human()->Gold() - 3);
    // Item trade pays through the hero: a purchase of 40, a sale for 20.
    DrawPath* knight = Get<DrawPath>("knight");
    // The ledger books the difference to the old amount, so each call must start from the current
    // gold: 40 less counts as spending, 20 more as income.
    knight->SetPlayerGold(*knight->PlayerGold() - 40);
    knight->SetPlayerGold(*knight->PlayerGold() + 20);
    // The mine goes to the orcs before any day is played, so the human player's GoldPerDay stays
    // the same for all three days and can be multiplied by 3 below.
    EXPECT_TRUE(Orcs()->GetNewMine(Get<MapGoldMine>("mine"))) << "a mine taken keeps both sides together";
    for (int day = 0; day < 3; ++day) ASSERT_TRUE(PlayOneDay());
    for (const auto& broken : check.Found) ADD_FAILURE() << broken.Message();
    // With 50 a day for everyone and 50 for the castle, the income is 45 + 20 + 300 = 365 and the
    // spending 163, so the gold ends at 500 + 365 - 163 = 702.
    EXPECT_EQ(Human()->Gold(), Human()->StartGold() + Human()->GoldIncome() - Human()->GoldSpending());
    EXPECT_EQ(Human()->GoldSpending(), 120 + 3 + 40);
    EXPECT_EQ(Human()->GoldIncome(), 45 + 20 + 3 * Human()->GoldPerDay());
}

TEST_F(Invariants, EachBrokenInvariantIsFoundAndNamedWithTheDayAndTheObject) {
    struct Case {
        const char* Label;
        std::function<void(Invariants&)> Break;
        const char* Invariant;
        const char* Object;  // a part of the message's object
        const char* Detail;  // a part of what it says disagrees
    };
    // Every Break disturbs one rule and leaves the others intact. The owner cases therefore change
    // either a list or an owner field, but not both. In the position limit case the squad has
    // three units, yet takes 4 positions because the giant counts for two: 1 + 2 + 1.
    const Case cases[] = {
        {"gold changed behind the ledger", [](Invariants& t) { t.Human()->SetGold(t.Human()->Gold() + 7); },
         GameInvariants::GOLD_LEDGER, "\"Westholm\"", "gold 507 but the ledger says 500 + 0 income - 0 spent = 500"},
        {"a castle in two lists", [](Invariants& t) { t.Orcs()->MapCastles.emplace_back(t.Get<MapCastle>("castle")); },
         GameInvariants::OWNER_LISTS, "castle \"castle\"", "in 2 owner lists"},
        {"a mine in two lists",
         [](Invariants& t) { t.Orcs()->PlayerGoldMines.emplace_back(t.Get<MapGoldMine>("mine")); },
         GameInvariants::OWNER_LISTS, "mine \"mine\"", "in 2 owner lists"},
        {"a castle whose owner field disagrees", [](Invariants& t) { t.Get<MapCastle>("castle")->Owner = t.Orcs(); },
         GameInvariants::OWNER_FIELD, "castle \"castle\"",
         "names player 1 \"Grimhold\" but it is in the list of player 0"},
        {"an owned castle in no list",
         [](Invariants& t) { std::erase_if(t.Orcs()->MapCastles, [](const auto&) { return true; }); },
         GameInvariants::OWNER_FIELD, "castle \"orcCastle\"", "but it is in the list of nobody"},
        {"a unit off its grid cell", [](Invariants& t) { t.Get<UniteProperties>("archer")->Line = 1; },
         GameInvariants::SQUAD_GRID, "squad of \"knight\"", "\"archer\", which stands at (1,2)"},
        {"a giant with a unit behind",
         [](Invariants& t) {
             // Puts the archer at (1,1), directly behind the ogre at (0,1). Init then rebuilds the
             // grid from the new places; without it the archer would be reported as off its cell,
             // as in the case above.
             UniteProperties* archer = t.Get<UniteProperties>("archer");
             archer->Line = 1;
             archer->Position = 1;
             t.KnightSquad()->Init();
         },
         GameInvariants::SQUAD_GRID, "squad of \"knight\"", "\"archer\" stands behind giant \"ogre\" at (1,1)"},
        {"a giant in the second line",
         [](Invariants& t) {
             t.Get<UniteProperties>("ogre")->Line = 1;
             // The grid is rebuilt here as well, so that only the giant's line is at fault.
             t.KnightSquad()->Init();
         },
         GameInvariants::SQUAD_GRID, "squad of \"knight\"", "giant \"ogre\" stands in line 1"},
        {"a squad over its position limit", [](Invariants& t) { t.Get<UniteProperties>("leader")->MaxCountUnites = 3; },
         GameInvariants::SQUAD_GRID, "squad of \"knight\"", "4 positions taken, over its limit of 3"},
        {"a dead hero on the map",
         [](Invariants& t) {
             // All units have to die, since one living unit is enough to keep the hero on the map.
             for (const auto& unit : t.KnightSquad()->Unites) unit->Hp = 0;
         },
         GameInvariants::DEAD_HERO, "hero \"knight\"", "its squad has no living unit but it is on the map"},
        {"a hero just off the mesh",
         [](Invariants& t) {
             t.Get<DrawPath>("knight")->GetTransform().SetPosition({61.5f, 0, 30});
         },
         GameInvariants::HERO_ON_MESH, "hero \"knight\"", "stands at (61.5, 30.0), "},
        {"a hero far from the mesh",
         [](Invariants& t) {
             t.Get<DrawPath>("knight")->GetTransform().SetPosition({90, 0, 90});
         },
         GameInvariants::HERO_ON_MESH, "hero \"knight\"", "stands at (90.0, 90.0), with no mesh near"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // Each case gets a fresh game, so damage done by one case cannot show up in the next.
        Load();
        // The game must be sound before the break, otherwise the entry found below could not be
        // put down to it.
        ASSERT_TRUE(Check().empty()) << Check().front().Message();
        c.Break(*this);
        std::vector<GameInvariants::Broken> broken = Check();
        // Exactly one entry proves that the break does not set off a second rule. It is an ASSERT
        // because broken[0] is read next.
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_EQ(broken[0].Invariant, c.Invariant);
        EXPECT_EQ(broken[0].Day, 1);
        std::string message = broken[0].Message();
        EXPECT_NE(message.find("invariant \"" + std::string(c.Invariant) + "\" broken on day 1: "), std::string::npos)
            << message;
        EXPECT_NE(broken[0].Object.find(c.Object), std::string::npos) << message;
        EXPECT_NE(broken[0].Detail.find(c.Detail), std::string::npos) << message;
    }
}

TEST_F(Invariants, TheDayChangeCheckRunsOnlyWhenSwitchedOnAndReportsTheDayThatEnds) {
    // SetGold goes past the ledger, so the gold is 9 while the ledger still says 500. The rule
    // stays broken through the first day, which passes without a check.
    Human()->SetGold(9);
    ASSERT_TRUE(PlayOneDay());
    EXPECT_FALSE(GameInvariants::DayChangeCheckOn());
    // Creating the recorder switches the day change check on, so the next day played is the first
    // one checked.
    DayChangeCheckRecorder check;
    ASSERT_TRUE(PlayOneDay());
    ASSERT_EQ(check.Found.size(), 1u);
    EXPECT_EQ(check.Found[0].Invariant, GameInvariants::GOLD_LEDGER);
    // The world has reached day 3 by now, but the entry carries the number of the day that was
    // ending.
    EXPECT_EQ(check.Found[0].Day, 2);
    // Opens the ledger again at the current gold. The count then stays at 1 after another day,
    // which shows that nothing new was found.
    Human()->ResetGoldLedger();
    ASSERT_TRUE(PlayOneDay());
    EXPECT_EQ(check.Found.size(), 1u) << "a ledger opened again at the gold agrees";
}
