/*
 * Loads a map with a human and a computer player, each with a hero, a garrisoned castle and a
 * career tree of its own, then gives units experience and learns professions. A recorder installed
 * as the map presenter collects what the screen is told, so the tests can compare whole event
 * lists, order included. Stage names are the same in both trees, which lets the tests show that a
 * unit follows its own player's tree.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"
#include "units/CareerFixture.h"

#include "map/MapCastle.h"
#include "map/MapPresenter.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

using namespace map_scenes;

namespace {
// Writes down what the map screen was told about levels, professions and skills.
class ProgressRecorder : public MapPresenter {
public:
    std::vector<std::string> Events;
    void OfferHeroSkills(UniteSquad& squad) override { Events.push_back("OfferHeroSkills " + squad.Object().Name); }
    void ShowPlusButton(bool shown) override { Events.push_back(shown ? "Plus on" : "Plus off"); }
    bool DebugLine(const std::string& line) override {
        // Drops everything up to the first space, so a line "x level up: ..." is stored as "Debug
        // level up: ...". Without a space, find returns npos, adding 1 wraps to 0, and the whole
        // line is kept.
        Events.push_back("Debug " + line.substr(line.find(' ') + 1));
        return true;
    }
    void UserLine(const std::string& text) override { Events.push_back("User " + text); }
};

// A castle with a garrison of one recruit "<id>-recruit".
std::string CastleWithRecruit(const std::string& id, const std::string& position) {
    // The id prefixes the child names, so castle "c" holds "c-garrison" and "c-recruit" and
    // lookups by name stay unambiguous between the two castles.
    return "<Object name=\"" + id + "\" id=\"" + id + "\" position=\"" + position + "\"><MapCastle Name=\"" + id +
           "\"/><BoxCollider Size=\"4 4 4\"/><Object name=\"" + id +
           "-garrison\"><UniteSquad MaxCountUnites=\"6\"/><Object name=\"" + id +
           "-recruit\"><UniteProperties Name=\"Recruit\" MainUnitePrefabPath=\"Prefabs/Careers/Recruit\"/>"
           "</Object></Object></Object>";
}

// The human player (hero h1, castle c, its own career tree "race") and a computer player (hero
// e1, castle ec, tree "enemyRace"), with a recorder for what the map screen is told.
class CareersOnTheMap : public ::testing::Test {
protected:
    void SetUp() override {
        // Each career tree is nested inside its player's object, and each player lists its own
        // castle; these links are what separate the two sides in the tests.
        std::string body = std::string(MAIN_CONTROLLER) + FIELD +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#h1"
                                  MapCastles="#c" TargetMapHero="#h1"/>)" +
                           career_fixture::Race("race") +
                           R"(</Object><Object name="enemy" id="enemy"><PlayerController MapHeroes="#e1"
                                  MapCastles="#ec"/>)" +
                           career_fixture::Race("enemyRace") + "</Object>" + Hero("h1", "10 0 10") +
                           Hero("e1", "40 0 40") + CastleWithRecruit("c", "10 0 30") +
                           CastleWithRecruit("ec", "40 0 30");
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.Frames(2);
        ASSERT_NE(MainController::CurrentMainController.Get(), nullptr);
        // Installed only after the first frames, so events from loading the scene do not reach the
        // recorder.
        MainController::CurrentMainController->SetPresenter(&recorder);
        // The expected messages quote these names.
        Unit("h1-leader")->Name = "Roland";
        Unit("e1-leader")->Name = "Urul";
    }
    // The recorder is declared after the world and so is destroyed before it; the controller has
    // to let go of the pointer first. The null check covers a SetUp that failed early, since gtest
    // still calls TearDown then.
    void TearDown() override {
        if (MainController* main = MainController::CurrentMainController.Get()) main->SetPresenter(nullptr);
    }
    UniteProperties* Unit(const std::string& name) {
        SceneObject* object = world->Find(name, true);
        return object ? object->GetComponent<UniteProperties>() : nullptr;
    }
    // Searches below the named race object, because a world-wide search for "recruit" or
    // "swordsman" could return the other player's stage. Both names must exist, as neither result
    // is checked for null.
    CareerUniteStage* Stage(const std::string& race, const std::string& name) {
        return world->Find(race, true)->FindChild(name)->GetComponent<CareerUniteStage>();
    }

    MapTestWorld world{MarkerTemplates()};
    ProgressRecorder recorder;
};
}  // namespace

TEST_F(CareersOnTheMap, AHumanHerosLevelUpOffersItsSkillsAndIsTold) {
    // Exactly the 100 points of the first level, so the hero reaches level 2 with 0 points left
    // over.
    Unit("h1-leader")->SetExperiance(100);
    EXPECT_EQ(recorder.Events,
              (std::vector<std::string>{"Debug level up: Roland level 2, experience 0",
                                        "User Roland has reached level 2.", "OfferHeroSkills h1-squad", "Plus on"}));

    recorder.Events.clear();
    Unit("e1-leader")->SetExperiance(100);
    // Proves the level-up did happen, so the empty event list means silence and not a missing
    // level.
    EXPECT_EQ(Unit("e1-leader")->Level, 2);
    EXPECT_TRUE(recorder.Events.empty()) << "a computer player's hero is not the player's business";
}

TEST_F(CareersOnTheMap, AGarrisonFollowsItsCastleOwnersCareerTree) {
    UniteProperties* recruit = Unit("c-recruit");
    // Both recruits have the same template path, so only the owner of the castle can make the
    // difference between the two stages.
    ASSERT_EQ(recruit->FindCareerStage(), Stage("race", "recruit"));
    ASSERT_EQ(Unit("ec-recruit")->FindCareerStage(), Stage("enemyRace", "recruit"));

    // Without a learned follow-up the recruit cannot pass the threshold of 100: the 150 points are
    // cut to 99, one short, and the surplus is lost.
    recruit->SetExperiance(150);
    EXPECT_EQ(recruit->Experience, 99) << "waiting for the human player's next profession";
    EXPECT_TRUE(recorder.Events.empty());

    // A local purse pays here, so this test does not involve the player's own gold.
    int gold = 300;
    ASSERT_TRUE(CareerUniteStage::LearnProfession(*Stage("race", "swordsman"), Stage("race", "recruit"), gold));
    // One point is enough: 99 + 1 reaches 100, and with the swordsman learned the unit is now
    // replaced.
    recruit->SetExperiance(1);
    ASSERT_NE(recruit->ReplacedBy(), nullptr);
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{
                                   "Debug profession change: Prefabs/Careers/Recruit -> Prefabs/Careers/Swordsman, "
                                   "level 2",
                                   "User Recruit has a new profession: Swordsman."}));

    recorder.Events.clear();
    UniteProperties* enemyRecruit = Unit("ec-recruit");
    // By now the human tree has its swordsman, but the enemy tree still has only its root learned,
    // so these 100 points stop at 99 as well.
    enemyRecruit->SetExperiance(100);
    EXPECT_EQ(enemyRecruit->Experience, 99) << "the human player's learning is not the computer player's";
    EXPECT_EQ(enemyRecruit->ReplacedBy(), nullptr);
    EXPECT_TRUE(recorder.Events.empty());
}

// The player's command pays for a profession through the gold ledger; every refusal leaves the
// gold, the ledger and the tree as they were.
TEST_F(CareersOnTheMap, ThePlayerLearnsAProfessionForItsGoldThroughItsLedger) {
    using Refusals = CareerUniteStage::LearnRefusals;
    PlayerController* human = world->Find("human")->GetComponent<PlayerController>();
    CareerUniteStage* recruit = Stage("race", "recruit");
    CareerUniteStage* swordsman = Stage("race", "swordsman");
    // Read from the stage so that the test does not depend on a fixed price. It must be positive,
    // or one coin less would be a negative purse and prove nothing.
    const int price = swordsman->MoneyCostToLearnUniteProfession;
    ASSERT_GT(price, 0);
    // The ledger is reset after the gold is set, so each part starts from the new amount with no
    // spending carried over.
    auto startWith = [human](int gold) {
        human->SetGold(gold);
        human->ResetGoldLedger();
    };

    startWith(price - 1);
    // The check and the command must give the same reason for the same state.
    EXPECT_EQ(human->CheckLearnProfession(*swordsman, recruit), Refusals::NotEnoughGold);
    EXPECT_EQ(human->LearnProfession(*swordsman, recruit).Refusal, Refusals::NotEnoughGold);
    // The knight's parent, the swordsman, is still unlearned at this point, so the refusal is
    // about the tree.
    EXPECT_EQ(human->LearnProfession(*Stage("race", "knight"), swordsman).Refusal, Refusals::ParentNotLearned);
    EXPECT_EQ(human->Gold(), price - 1);
    EXPECT_EQ(human->GoldSpending(), 0);
    EXPECT_FALSE(swordsman->Selected);

    startWith(price + 50);
    EXPECT_TRUE(human->LearnProfession(*swordsman, recruit));
    EXPECT_TRUE(swordsman->Selected);
    EXPECT_EQ(human->Gold(), 50);
    EXPECT_EQ(human->GoldSpending(), price);
    // The ledger must balance: a start of price + 50, less the price spent, leaves the 50 seen
    // above.
    EXPECT_EQ(human->Gold(), human->StartGold() + human->GoldIncome() - human->GoldSpending());

    EXPECT_EQ(human->LearnProfession(*swordsman, recruit).Refusal, Refusals::AlreadyLearned);
    // The bowman shares its parent with the swordsman, so learning one closes the other.
    EXPECT_EQ(human->LearnProfession(*Stage("race", "bowman"), recruit).Refusal, Refusals::NotEnabled)
        << "one profession per branch point";
    EXPECT_EQ(human->Gold(), 50);
    EXPECT_EQ(human->GoldSpending(), price);
}
