/*
 * Checks how career stages find their follow-ups, when a unit may level past a stage, and what
 * learning a profession costs and closes. Scenes are loaded from inline text, and stages are then
 * picked by object name. Learning marks one stage as Selected and clears Enabled on the competing
 * branch; the level queries depend on those flags, so a test sets them before it asks. The last
 * tests cover the map from unit template path to stage that a race record builds on first use and
 * then keeps.
 */
#include "units/CareerFixture.h"

#include "support/TestComponentEnvironment.h"

#include "platform/Log.h"

#include <functional>

using namespace career_fixture;

BANNERET_TEST_COMPONENT(CareerTestHero);
BANNERET_TEST_COMPONENT(CareerTestCastle);

namespace {
std::vector<std::string> Names(const std::vector<Ref<CareerUniteStage>>& stages) {
    std::vector<std::string> names;
    // Empty references are skipped, so a lost stage shows up as a shorter list.
    for (const auto& stage : stages)
        if (stage) names.push_back(stage->Object().Name);
    return names;
}

// Null becomes the text "none", which lets the case table below hold plain strings for both
// outcomes.
std::string NameOf(const CareerUniteStage* stage) { return stage ? stage->Object().Name : "none"; }
}  // namespace

TEST(CareerTree, FollowUpsAreTheActiveStagesExactlyOneLevelDeeperInSceneOrder) {
    // A follow-up may lie deeper than a direct child; an inactive one and a stage two levels
    // down are not follow-ups.
    CareerWorld careers(R"(<Object name="root"><CareerUniteStage Level="1" UnitePrefabPath="a"/>
        <Object name="first"><CareerUniteStage Level="2" UnitePrefabPath="b"/>
          <Object name="grandchild"><CareerUniteStage Level="3" UnitePrefabPath="c"/></Object></Object>
        <Object name="hidden" active="false"><CareerUniteStage Level="2" UnitePrefabPath="d"/></Object>
        <Object name="folder"><Object name="deeper"><CareerUniteStage Level="2" UnitePrefabPath="e"/></Object></Object>
      </Object>)");
    CareerUniteStage* root = careers.Stage("root");
    // "first" is a direct child; "deeper" sits below "folder", which has no stage of its own, and
    // still counts because its Level is 2.
    EXPECT_EQ(Names(root->NextCareerUniteStages()), (std::vector<std::string>{"first", "deeper"}));
    EXPECT_EQ(Names(careers.Stage("first")->NextCareerUniteStages()), (std::vector<std::string>{"grandchild"}));
    EXPECT_TRUE(careers.Stage("grandchild")->NextCareerUniteStages().empty());

    // "hidden" is now an active Level 2 stage and would qualify, so its absence shows that the
    // list of the first call was kept.
    careers.world->Find("hidden", true)->SetActive(true);
    EXPECT_EQ(Names(root->NextCareerUniteStages()), (std::vector<std::string>{"first", "deeper"}))
        << "the follow-ups are read once, on first use";
}

TEST(CareerTree, AUnitIsHeldBackOnlyWhileAFollowUpCanStillBeChosenButNoneWasLearned) {
    // MayLevel and Next are the result and the written stage of TryGetNextLevel, LeadsOn and
    // InfoNext those of TryGetNextLevelCareerInfo. The results differ on purpose: two open
    // follow-ups give false and true, two closed ones true and true, two switched off true and
    // false.
    struct Case {
        const char* What;
        const char* Stage;
        std::function<void(CareerWorld&)> Prepare;
        bool MayLevel;
        const char* Next;
        bool LeadsOn;  // TryGetNextLevelCareerInfo
        const char* InfoNext;
    };
    const Case cases[] = {
        {"a last profession levels freely", "warden", [](CareerWorld&) {}, true, "none", false, "none"},
        {"two open follow-ups, none learned", "recruit", [](CareerWorld&) {}, false, "none", true, "none"},
        {"the swordsman learned", "recruit", [](CareerWorld& c) { c.Learn("swordsman", "recruit"); }, true, "swordsman",
         true, "swordsman"},
        {"every follow-up switched off in the scene", "recruit",
         [](CareerWorld& c) {
             // SetEnabled switches the component itself off, and the stage then counts as having
             // no follow-ups. The Enabled field used further down is the career flag that learning
             // clears.
             c.Stage("swordsman")->SetEnabled(false);
             c.Stage("bowman")->SetEnabled(false);
         },
         true, "none", false, "none"},
        {"every follow-up's object inactive", "ranger",
         [](CareerWorld& c) { c.world->Find("warden", true)->SetActive(false); }, true, "none", false, "none"},
        {"every follow-up closed", "recruit",
         [](CareerWorld& c) {
             c.Stage("swordsman")->Enabled = false;
             c.Stage("bowman")->Enabled = false;
         },
         true, "none", true, "none"},
        {"one closed and one switched off: nothing can be chosen", "recruit",
         [](CareerWorld& c) {
             // The closed swordsman is still switched on, so the stage leads on, yet nothing is
             // left to choose and the unit is not held back.
             c.Stage("swordsman")->Enabled = false;
             c.Stage("bowman")->SetEnabled(false);
         },
         true, "none", true, "none"},
        {"one closed, one still open", "recruit", [](CareerWorld& c) { c.Stage("swordsman")->Enabled = false; }, false,
         "none", true, "none"},
    };
    for (const auto& c : cases) {
        // Each case needs its own world, since flags are changed and the follow-ups are read only
        // once.
        CareerWorld careers(Race());
        CareerUniteStage* stage = careers.Stage(c.Stage);
        // The objects are read as they are when first asked; an inactive object was read as one.
        c.Prepare(careers);
        // Starting from the stage itself rather than null makes "none" prove that the call
        // overwrote the pointer.
        CareerUniteStage* next = stage;
        EXPECT_EQ(stage->TryGetNextLevel(next), c.MayLevel) << c.What;
        EXPECT_EQ(NameOf(next), c.Next) << c.What;
        CareerUniteStage* infoNext = stage;
        EXPECT_EQ(stage->TryGetNextLevelCareerInfo(infoNext), c.LeadsOn) << c.What;
        EXPECT_EQ(NameOf(infoNext), c.InfoNext) << c.What;
    }
}

TEST(CareerTree, LearningAProfessionPaysOnceAndClosesTheOtherBranchOneLevelDown) {
    CareerWorld careers(Race());
    int gold = 500;
    // Race() sets no price, so the stage's default of 300 is taken from the gold passed in: 500 -
    // 300 = 200.
    ASSERT_TRUE(CareerUniteStage::LearnProfession(*careers.Stage("swordsman"), careers.Stage("recruit"), gold));
    EXPECT_EQ(gold, 200);
    EXPECT_TRUE(careers.Stage("swordsman")->Selected);
    EXPECT_TRUE(careers.Stage("swordsman")->Enabled);
    // Closing starts at the sibling and goes one level further: bowman (Level 2) and ranger (Level
    // 3) are closed, warden (Level 4) is not reached.
    EXPECT_FALSE(careers.Stage("bowman")->Enabled) << "the competing profession";
    EXPECT_FALSE(careers.Stage("ranger")->Enabled) << "and its follow-up";
    EXPECT_TRUE(careers.Stage("warden")->Enabled) << "two levels down stays as it was";
    EXPECT_TRUE(careers.Stage("knight")->Enabled) << "the learned profession's own follow-ups stay open";

    EXPECT_FALSE(CareerUniteStage::LearnProfession(*careers.Stage("swordsman"), careers.Stage("recruit"), gold))
        << "learned already";
    EXPECT_FALSE(CareerUniteStage::LearnProfession(*careers.Stage("bowman"), careers.Stage("recruit"), gold))
        << "closed";
    EXPECT_EQ(gold, 200) << "a refusal costs nothing";
    // The knight is open and its parent is learned, so only the price stands in the way: 200 is
    // less than 300.
    EXPECT_FALSE(CareerUniteStage::LearnProfession(*careers.Stage("knight"), careers.Stage("swordsman"), gold))
        << "the knight costs 300";
    EXPECT_EQ(gold, 200);
    gold = 300;
    EXPECT_TRUE(CareerUniteStage::LearnProfession(*careers.Stage("knight"), careers.Stage("swordsman"), gold));
    EXPECT_EQ(gold, 0) << "exactly the price is enough";
}

TEST(CareerTree, AProfessionUnderAnUnlearnedParentCannotBeLearned) {
    CareerWorld careers(Race());
    // Far more than the price of 300, so the refusals below cannot come from a lack of gold.
    int gold = 5000;
    EXPECT_FALSE(CareerUniteStage::LearnProfession(*careers.Stage("ranger"), careers.Stage("bowman"), gold));
    EXPECT_EQ(gold, 5000) << "and costs nothing";
    EXPECT_FALSE(careers.Stage("ranger")->Selected);
    EXPECT_TRUE(careers.Stage("swordsman")->Enabled) << "nothing was closed";

    // Race() loads the recruit with Selected="true"; clearing it leaves the swordsman open but
    // under an unlearned parent.
    careers.Stage("recruit")->Selected = false;
    EXPECT_FALSE(CareerUniteStage::LearnProfession(*careers.Stage("swordsman"), careers.Stage("recruit"), gold))
        << "a root the scene did not mark as learned opens nothing";
    EXPECT_EQ(gold, 5000);
}

TEST(CareerTree, ALearnedSiblingStaysLearnedWhenAnotherIsLearned) {
    CareerWorld careers(Race());
    // Both siblings end up learned. Closing passes over a learned one, and so its follow-up ranger
    // stays open too.
    careers.Stage("bowman")->Selected = true;  // as a save may hold it
    careers.Learn("swordsman", "recruit");
    EXPECT_TRUE(careers.Stage("bowman")->Enabled);
    EXPECT_TRUE(careers.Stage("ranger")->Enabled);
}

TEST(RaceCareers, EveryStageOfTheRaceIsFoundByItsUnitTemplate) {
    CareerWorld careers(Race());
    const auto& stages = careers.RaceRecord()->AllCareerUniteStages();
    // The key is the unit template path, and the six stages of Race() each have a different one.
    ASSERT_EQ(stages.size(), 6u);
    EXPECT_EQ(NameOf(stages.at("Prefabs/Careers/Recruit").Get()), "recruit");
    EXPECT_EQ(NameOf(stages.at("Prefabs/Careers/Warden").Get()), "warden");
    EXPECT_EQ(stages.count("Prefabs/Careers/Nobody"), 0u);
}

TEST(RaceCareers, TwoStagesWithOneUnitTemplateAreReportedAndTheFirstIsKept) {
    // Recording starts before the scene loads, so a report made during the load would be counted
    // as well.
    LogRecorder log;
    CareerWorld careers(R"(<Object name="race" id="race"><RaceOfUnites/>
        <Object name="spearman"><CareerUniteStage Level="1" UnitePrefabPath="Prefabs/Careers/Recruit"/>
          <Object name="pikeman"><CareerUniteStage Level="2" UnitePrefabPath="Prefabs/Careers/Recruit"/></Object>
        </Object></Object>)");
    const auto& stages = careers.RaceRecord()->AllCareerUniteStages();
    ASSERT_EQ(stages.size(), 1u);
    // The parent comes before its child in the scene, so "spearman" takes the key and "pikeman" is
    // left out of the map.
    EXPECT_EQ(NameOf(stages.at("Prefabs/Careers/Recruit").Get()), "spearman");
    ASSERT_EQ(log.Count("both have the unit template"), 1) << "reported once, when the map is built";
    EXPECT_TRUE(log.Contains("\"spearman\" and \"pikeman\""));
    // A second call returns the map already built, so the count stays at 1.
    careers.RaceRecord()->AllCareerUniteStages();
    EXPECT_EQ(log.Count("both have the unit template"), 1);
}
