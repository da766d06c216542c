/*
 * Checks that a unit whose profession changes in mid-battle hands its place on the battle screen
 * to the unit that replaces it. Both tests run one routine and differ in the side alone: it opens
 * a battle, makes the new unit with ModifyUnite, reports the pair to the BattleView and compares
 * the screen with what it showed before. The old unit's indication and figure are therefore looked
 * up before the change.
 */
#include "battle/presentation/BattleScreenFixture.h"

#include "battle/BattlePosition.h"
#include "battle/presentation/UiUniteBattlePanel.h"
#include "battle/presentation/VisualUniteController.h"
#include "platform/Widget.h"
#include "units/CareerUniteStage.h"

namespace {
class BattleScreenCareers : public BattleScreenFixture {
protected:
    // The last unit of the left (or the mirrored right) squad changes its profession to the
    // battle mage, and the battle screen is told.
    void ChangeProfession(bool mirrored) {
        Open("Prefabs/Squads/HumanHeroSquad", "Prefabs/Squads/HordeSquad");
        UniteSquad* squad = mirrored ? battle->Team2.Get() : battle->Team1.Get();
        UniteProperties* old = squad->Unites.back().Get();
        UiUniteIndication* indication = IndicationOf(old);
        ASSERT_NE(indication, nullptr);
        SceneObject* oldFigure = &old->VisualUniteController->Object();
        auto* stage = world->CreateObject("stage")->AddComponent<CareerUniteStage>();
        stage->UnitePrefabPath = "Prefabs/Unites/Human/BattleMage";

        UniteProperties* mage = old->ModifyUnite(*stage, 0, mirrored);
        ASSERT_NE(mage, nullptr);
        BattleView* view = world->FindFirst<BattleView>(true);
        view->UnitReplaced(*old, *mage, mirrored);

        EXPECT_FALSE(oldFigure->ActiveSelf()) << "the old figure is switched off";
        ASSERT_NE(mage->VisualUniteController.Get(), nullptr);
        EXPECT_NE(&mage->VisualUniteController->Object(), oldFigure);
        EXPECT_TRUE(mage->VisualUniteController->Object().ActiveInHierarchy());
        // The new figure must stand on the new unit's own cell; a hundredth of a unit is allowed
        // for rounding.
        glm::vec3 cell = mage->LastBattlePosition->Object().GetTransform().Position();
        EXPECT_LT(glm::distance(mage->VisualUniteController->Object().GetTransform().Position(), cell), 0.01f);
        EXPECT_EQ(IndicationOf(mage), indication);
        EXPECT_EQ(indication->Unite.Get(), mage);
        EXPECT_EQ(indication->Panel()->UniteImage->Sprite,
                  mirrored ? UiUniteIndication::MirroredSpritePath(mage->UniteSpritePath) : mage->UniteSpritePath);
        // The old unit goes in this frame, and its going must not clear the indication that now
        // belongs to the new one.
        world.Frames(1);
        EXPECT_EQ(indication->Unite.Get(), mage) << "after the old unit is gone";
    }
};
}  // namespace

TEST_F(BattleScreenCareers, AProfessionChangeGivesTheNewUnitTheOldCellItsOwnFigureAndPortrait) {
    ChangeProfession(false);
}

TEST_F(BattleScreenCareers, OnTheRightSideTheNewPortraitIsMirrored) { ChangeProfession(true); }
