#include "support/TestWorld.h"

#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

namespace {
const char* SQUAD = R"(<Scene name="squad">
  <Object name="squad" id="squad"><UniteSquad/>
    <Object name="leader"><UniteProperties IsHero="true" Line="0" Position="1"/></Object>
    <Object name="archer"><UniteProperties Line="1" Position="1" Hp="0"/></Object>
    <Object name="runaway"><UniteProperties Line="1" Position="2" BattleUniteState="LiveBattle"/></Object>
    <Object name="reserve" active="false"><UniteProperties Line="0" Position="0"/></Object>
    <Object name="lost"><UniteProperties Line="2" Position="5"/></Object>
  </Object>
</Scene>)";
}  // namespace

TEST(UniteSquad, IndexHoldsTheActiveUnitsOnTheirCellsAndFindsTheHero) {
    TestWorld world;
    LogRecorder log;
    ASSERT_TRUE(world->LoadSceneFromText(SQUAD));
    auto* squad = world->Find("squad")->GetComponent<UniteSquad>();
    std::vector<std::string> names;
    for (const auto& unit : squad->Unites) names.push_back(unit->Object().Name);
    EXPECT_EQ(names, (std::vector<std::string>{"leader", "archer", "runaway", "lost"}));
    ASSERT_NE(squad->Hero.Get(), nullptr);
    EXPECT_EQ(squad->Hero->Object().Name, "leader");
    EXPECT_EQ(squad->Lines[0][1].Get(), squad->Hero.Get());
    EXPECT_EQ(squad->Lines[0][0].Get(), nullptr) << "an inactive unit stands nowhere";
    EXPECT_EQ(squad->Lines[1][1]->Object().Name, "archer");
    EXPECT_TRUE(log.Contains("outside the 2 x 3 grid"));
    EXPECT_EQ(world->Find("archer")->GetComponent<UniteProperties>()->CurrentUniteSquad(), squad);

    world->Find("leader")->SetActive(false);
    squad->Init();
    EXPECT_EQ(squad->Unites.size(), 3u);
    EXPECT_NE(squad->Hero.Get(), nullptr) << "the hero is kept when no unit is one";
}

TEST(UniteSquad, LivenessCountsHitPointsAndWhetherTheUnitLeftTheBattle) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(SQUAD));
    auto* squad = world->Find("squad")->GetComponent<UniteSquad>();
    auto* runaway = world->Find("runaway")->GetComponent<UniteProperties>();
    EXPECT_TRUE(runaway->IsAlive(true));
    EXPECT_FALSE(runaway->IsAlive(false));
    EXPECT_FALSE(runaway->IsAliveAndNotLiveBattle());
    runaway->BattleUniteState = UniteProperties::BattleUniteStates::StepBack;
    EXPECT_TRUE(runaway->IsAlive(false));
    EXPECT_FALSE(runaway->IsAliveAndNotLiveBattle());
    runaway->BattleUniteState = UniteProperties::BattleUniteStates::LiveBattle;

    std::vector<std::string> alive, dead;
    for (UniteProperties* unit : squad->GetAllAliveUnites()) alive.push_back(unit->Object().Name);
    for (UniteProperties* unit : squad->GetAllDeadUnites()) dead.push_back(unit->Object().Name);
    EXPECT_EQ(alive, (std::vector<std::string>{"leader", "lost"}));
    EXPECT_EQ(dead, (std::vector<std::string>{"archer", "runaway"}));
    EXPECT_FALSE(squad->HasFullHp());

    world->Find("leader")->GetComponent<UniteProperties>()->Hp = 0;
    world->Find("lost")->GetComponent<UniteProperties>()->Hp = -5;
    EXPECT_TRUE(squad->IsAlive(true)) << "the unit that left the battle still has hit points";
    EXPECT_FALSE(squad->IsAlive(false));
    runaway->Hp = 0;
    EXPECT_FALSE(squad->IsAlive(true));
}
