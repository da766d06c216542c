/*
 * Checks what a won battle does to two winners whose experience reaches the next level: one
 * changes profession and is replaced by a new unit, the other has to wait. The squads are fought
 * in a fixture world that also holds the race with its professions, and a presenter records what
 * is shown. The player's single attack ends the battle, after which the squad, the cell and the
 * recorded lines are compared.
 */
#include "battle/BattleFixture.h"
#include "units/CareerFixture.h"

#include "battle/presentation/UiUniteIndication.h"
#include "platform/Random.h"

using namespace battle_fixture;

namespace {
// Adds the two calls that the base recorder does not note down, in the same list, so Has and Count
// find them too.
class CareerRecordingPresenter : public RecordingPresenter {
public:
    // Has compares whole lines, so a check for a line without the suffix also demands that the
    // icon was not mirrored.
    void UnitRedrawn(UniteProperties& unit, bool iconReverse) override {
        Calls.push_back("Redrawn " + unit.Object().Name + (iconReverse ? " mirrored" : ""));
    }
    void UnitReplaced(UniteProperties& unit, UniteProperties& replacement, bool iconReverse) override {
        Calls.push_back("Replaced " + unit.Object().Name + " by " + replacement.MainUnitePrefabPath +
                        (iconReverse ? " mirrored" : ""));
    }
};
}  // namespace

TEST(BattleEndCareers, TheWinnersProfessionChangeAndWaitingUnitAreShownOnTheirCells) {
    // The recruit's next profession (the swordsman) was learned; the swordsman's (the knight) was
    // not. The victim is worth 60 points: 30 for each of the two.
    CareerRecordingPresenter presenter;
    BattleWorld battle(
        career_fixture::InHero(Squad(
            "a",
            {Unit("recruit",
                  "Initiative=\"90\" Accuracy=\"95\" Experience=\"80\" MainUnitePrefabPath=\"Prefabs/Careers/Recruit\"",
                  {"Damage=\"50\""}),
             Unit("veteran",
                  "Position=\"1\" Initiative=\"20\" Level=\"2\" MinLevel=\"2\" NextExperience=\"300\" "
                  "Experience=\"280\" MainUnitePrefabPath=\"Prefabs/Careers/Swordsman\"")})),
        Squad("b", {Unit("victim", "Initiative=\"10\" Hp=\"1\" ExperienceForKilling=\"60\"")}),
        career_fixture::Race("race", "Selected=\"true\""));
    SceneObject* cell = battle.world->CreateObject("cell");
    UiUniteIndication* indication = cell->AddComponent<UiUniteIndication>();
    // Set by hand, so the test can see this very indication pass to the new unit.
    battle.Unit("recruit")->UiUniteIndication = indication;
    battle.WatchAsPlayer(presenter);
    battle.Start();
    ASSERT_TRUE(battle.RunUntilWaiting());
    ASSERT_EQ(battle.Acting(), "recruit");
    Random::Force({0, 99});
    battle.Battle->SetBattlePositionForAction(battle.Unit("victim"));
    EXPECT_FALSE(battle.RunUntilWaiting()) << "the victim fell and the battle ended";

    UniteSquad* squad = battle.A;
    ASSERT_EQ(squad->Unites.size(), 2u);
    // The recruit's own place. With the size still 2, the new unit has replaced the old one and
    // was not added beside it.
    UniteProperties* swordsman = squad->Lines[0][0].Get();
    ASSERT_NE(swordsman, nullptr);
    EXPECT_EQ(swordsman->MainUnitePrefabPath, "Prefabs/Careers/Swordsman");
    EXPECT_EQ(swordsman->UiUniteIndication.Get(), indication) << "the new unit took over the old one's cell";
    EXPECT_TRUE(swordsman->LastBattlePosition) << "and its battle position";
    EXPECT_TRUE(presenter.Has("Replaced recruit by Prefabs/Careers/Swordsman"));
    EXPECT_TRUE(presenter.Has("LevelUp " + swordsman->Object().Name + " 0"));
    EXPECT_FALSE(presenter.Has("Redrawn recruit"));

    // 280 plus 30 would be 310, past the 300 needed. The unit is held one point short, so the gain
    // shown below is 299 - 280 = 19.
    EXPECT_EQ(battle.Unit("veteran")->Experience, 299) << "waits for the knight";
    EXPECT_TRUE(presenter.Has("Redrawn veteran")) << "its cell shows that it waits";
    EXPECT_TRUE(presenter.Has("Experience veteran 19"));

    // The old object is looked up only after two more frames, which gives the world time to
    // destroy it.
    battle.world.Frames(2);
    EXPECT_EQ(battle.Unit("recruit"), nullptr) << "the old unit is gone";
}
