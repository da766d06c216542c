/*
 * Checks the screen on which a hero spends skill points, from loading a scene with a chosen level
 * and skill list to learning and closing. SceneWith edits the hero's scene text, Load turns it
 * into a running world and fetches the screen, and the tests then tap lines and press the learn
 * button. Points follow from the level, one for each level above the first, less the skills
 * learned. The screen pointer belongs to the loaded scene, so Load must run before anything else
 * in a test.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "items/AvailableEffectsLevelOfHero.h"
#include "items/BonusEffect.h"
#include "map/DrawPath.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/AvailableEffectsLine.h"
#include "screens/AvailableEffectsUiController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <string>

using namespace map_scenes;

namespace {
std::string L(const std::string& key) { return MainController::LocalString(key); }

// Joins numbered template paths with semicolons: a count of 2 gives
// "Prefabs/SkillScreen/Skill1;Prefabs/SkillScreen/Skill2", and 0 gives an empty list.
std::string Skills(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i)
        list += (i > 1 ? ";" : "") + std::string("Prefabs/SkillScreen/Skill") + std::to_string(i);
    return list;
}

// The human player's hero at the level, with `skills` skills on its list of which `learned` are
// marked learned ("true;false;..."), the map screen and the skill screen.
std::string SceneWith(int level, int skills, const std::string& learned = "") {
    std::string hero = Hero("hero", "30 0 10");
    // The 11 here and the 13 below are the lengths of the texts being replaced, so they must
    // change along with them. If a marker is missing from the hero's text, find returns npos and
    // replace throws std::out_of_range.
    hero.replace(hero.find("<NavAgent/>"), 11,
                 "<NavAgent/><AvailableEffectsLevelOfHero BonusEffectsPrefabs=\"" + Skills(skills) + "\"" +
                     (learned.empty() ? "" : " CheckedEffects=\"" + learned + "\"") + "/>");
    hero.replace(hero.find("IsHero=\"true\""), 13, "IsHero=\"true\" Level=\"" + std::to_string(level) + "\"");
    return Scene(
        std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero" TargetMapHero="#hero"/></Object>
                    <Object name="skills" template="Prefabs/UI/Skills/SkillsScreen"/>)" +
        hero);
}

class SkillsScreen : public ::testing::Test {
protected:
    void Load(int level, int skills, const std::string& learned = "") {
        ASSERT_TRUE(world->LoadSceneFromText(SceneWith(level, skills, learned)));
        world.ShowMapScreen();
        world.Advance(0.2);
        screen = AvailableEffectsUiController::Current();
        ASSERT_NE(screen, nullptr);
    }
    UniteSquad* Squad() { return world->Find("hero", true)->GetComponent<DrawPath>()->CurrentUniteSquad(); }
    AvailableEffectsLevelOfHero* List() {
        return world->Find("hero", true)->GetComponent<AvailableEffectsLevelOfHero>();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (AvailableEffectsLine* line : screen->VisibleLines()) names.push_back(line->Text->Value);
        return names;
    }
    // Counts among the visible lines, not the full skill list: once Skill 2 is learned, index 1
    // means Skill 3.
    void Tap(int visible) { screen->VisibleLines()[visible]->GetComponent<Button>()->Click(); }
    bool PlusShown() { return world->Find("plus", true)->ActiveSelf(); }

    MapTestWorld world;
    AvailableEffectsUiController* screen = nullptr;
};

// Level 3 gives 2 points, spent on Skill 2 and then Skill 1. The screen offers four of the eight
// skills, and a learned one is not replaced by Skill 5, so the offer shrinks from 4 lines to 3 and
// then 2.
TEST_F(SkillsScreen, LearningSpendsThePointsUntilThereAreNoneLeft) {
    Load(3, 8);
    ASSERT_TRUE(screen->TryOpen(Squad()));
    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(Names(), (std::vector<std::string>{L("Skill 1"), L("Skill 2"), L("Skill 3"), L("Skill 4")}));
    EXPECT_EQ(screen->PointsText->Value, L("Points") + ": 2");
    // A tap selects a skill and describes it; a second tap lets it go.
    Tap(1);
    EXPECT_TRUE(screen->VisibleLines()[1]->IsHighlighted());
    EXPECT_EQ(screen->DescriptionText->Value, L("What skill 2 does"));
    Tap(1);
    EXPECT_FALSE(screen->VisibleLines()[1]->IsHighlighted());
    EXPECT_EQ(screen->DescriptionText->Value, "");
    // Learning: the line goes, a point is spent, the hero carries the skill.
    Tap(1);
    screen->CheckSelectedEffect();
    EXPECT_EQ(Names(), (std::vector<std::string>{L("Skill 1"), L("Skill 3"), L("Skill 4")}));
    EXPECT_EQ(screen->PointsText->Value, L("Points") + ": 1");
    EXPECT_TRUE(List()->CheckedEffects[1]);
    EXPECT_EQ(screen->SelectedLine.Get(), nullptr);
    Tap(0);
    screen->CheckSelectedEffect();
    EXPECT_EQ(Names(), (std::vector<std::string>{L("Skill 3"), L("Skill 4")}));
    EXPECT_EQ(screen->PointsText->Value, L("Points") + ": 0");
    // No points left: the skill stays on offer and the screen says why.
    Tap(0);
    screen->CheckSelectedEffect();
    EXPECT_EQ(screen->DescriptionText->Value, L("Not enough points."));
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_FALSE(List()->CheckedEffects[2]);
    int learned = 0;
    // Effects marked for destruction may still be found below the hero, so they are left out of
    // the count.
    for (BonusEffect* effect : world->Find("hero", true)->GetComponentsInChildren<BonusEffect>(true))
        learned += effect->Object().IsDestroying() ? 0 : 1;
    EXPECT_EQ(learned, 2);
    // Without a selection the learn button learns nothing and asks for a skill.
    screen->CheckSelectedEffect();
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(screen->DescriptionText->Value, L("Select a skill to learn first"));
}

TEST_F(SkillsScreen, LearnWithNoSkillSelectedAsksForOneAndKeepsThePoints) {
    Load(3, 8);
    ASSERT_TRUE(screen->TryOpen(Squad()));
    screen->CheckSelectedEffect();
    EXPECT_EQ(screen->DescriptionText->Value, L("Select a skill to learn first"));
    EXPECT_EQ(screen->PointsText->Value, L("Points") + ": 2");
    EXPECT_EQ(Names().size(), 4u);
    for (bool learned : List()->CheckedEffects) EXPECT_FALSE(learned);
}

// The second case has 3 points from level 4 and 2 learned skills, so 1 point remains and the
// exhausted offer alone keeps the screen shut. The third has skills but no points, the fourth 2
// points but no skills.
TEST_F(SkillsScreen, OpensOnlyWhenASkillCanBeLearned) {
    struct Case {
        int Level;
        int Skills;
        const char* Learned;
        bool Opens;
    };
    const Case cases[] = {
        {3, 8, "", true},
        {4, 2, "true;true", false},  // points left, every offered skill learned
        {1, 8, "", false},           // no points yet
        {3, 0, "", false},           // no skills at all
    };
    for (const Case& c : cases) {
        Load(c.Level, c.Skills, c.Learned);
        // After a level-up the game offers the screen.
        MainController::CurrentMainController->TryOpenAvailableEffectsUiController(*Squad());
        EXPECT_EQ(screen->IsShown(), c.Opens) << c.Level << " " << c.Skills << " " << c.Learned;
    }
}

TEST_F(SkillsScreen, PlusButtonShowsWhilePointsRemainAndOpensTheScreen) {
    Load(2, 4);
    PlayerController* human = MainController::CurrentUserPlayer();
    // Choosing the hero that is already the target brings the plus button up to date with that
    // hero's points.
    human->SetTargetMapHero(human->TargetMapHero.Get());
    EXPECT_TRUE(PlusShown());
    world->Find("plus", true)->GetComponent<Button>()->Click();
    ASSERT_TRUE(screen->IsShown());
    EXPECT_EQ(screen->PointsText->Value, L("Points") + ": 1");
    Tap(0);
    screen->CheckSelectedEffect();
    // Escape closes the screen; with every point spent the plus button goes.
    world->Input().KeysPressed.insert("Escape");
    world.Frames(1);
    EXPECT_FALSE(screen->IsShown());
    // Three of the four skills are still unlearned here, so the button goes because the single
    // point is spent, and choosing the hero again does not bring it back.
    EXPECT_FALSE(PlusShown());
    human->SetTargetMapHero(human->TargetMapHero.Get());
    EXPECT_FALSE(PlusShown());
}
}  // namespace
