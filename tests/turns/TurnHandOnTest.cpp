#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "battle/BattleController.h"
#include "map/DrawPath.h"
#include "map/MapUnite.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/Attack.h"
#include "units/UniteProperties.h"

#include <gtest/gtest.h>

using namespace map_scenes;

namespace {
// The human player (its hero held back) and the computer player "orcs" whose hero "orc" stands
// by the neutral squad "wolves"; the orc leader strikes hard and never misses.
class TurnHandOn : public ::testing::Test {
protected:
    void SetUp() override {
        std::string body =
            std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
            R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero" TargetMapHero="#hero"
                   Color="0 0 1 1"/></Object>
               <Object name="orcs" id="orcs"><PlayerController MapHeroes="#orc" Gold="0" Color="1 0 0 1"/></Object>)" +
            Hero("hero", "4 0 4", "Deactiveted=\"true\"") + Hero("orc", "30 0 30") +
            R"(<Object name="wolves" id="wolves" position="30 0 36"><MapUnite Name="Wolves"/>
                 <SphereCollider IsTrigger="true" Radius="2"/>
                 <Object name="pack"><UniteSquad/><Object name="wolf"><UniteProperties Hp="1" MaxHp="1"/></Object></Object></Object>
               <Object name="battle"><BattleController/></Object>)";
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.Frames(2);
        UniteProperties* leader = world->Find("orc-leader", true)->GetComponent<UniteProperties>();
        Attack* axe = leader->Object().CreateChild("axe")->AddComponent<Attack>();
        axe->Damage = 50;
        leader->Accuracy = 95;
        leader->InitAttacks();
        battle = world->FindFirst<BattleController>(true);
        ASSERT_NE(battle, nullptr);
    }
    MainController* Main() { return MainController::CurrentMainController.Get(); }
    DrawPath* Orc() { return world->Find("orc", true)->GetComponent<DrawPath>(); }
    MapUnite* Wolves() { return world->Find("wolves", true)->GetComponent<MapUnite>(); }

    MapTestWorld world{MarkerTemplates()};
    BattleController* battle = nullptr;
};
}  // namespace

// A computer hero may fight while another player acts (a scripted walk, a hero it was sent after).
// A battle without the human player that ends in the human player's turn leaves the map as every
// other battle does, and the computer player's next turn ends: the watchdog of the turn fails the
// test when the turn waits for that battle for ever.
TEST_F(TurnHandOn, ABattleOfTheComputerThatEndsInTheHumanPlayersTurnDoesNotHoldItsNextTurn) {
    ASSERT_EQ(Main()->TargetPlayerController.Get(), Main()->UserPlayerController.Get());
    ASSERT_TRUE(Wolves()->StartAttack(Orc()));
    ASSERT_TRUE(world.RunUntil([&] { return battle->BattleState != BattleController::BattleStates::Battle; }, 60.0))
        << "the battle never ended";
    EXPECT_FALSE(Wolves()->Object().ActiveInHierarchy()) << "the beaten wolves leave the map";
    EXPECT_TRUE(battle->IsReturnedToMap()) << "the map comes back although nobody watched";
    EXPECT_FALSE(Orc()->InBattle);
    // The watchdog: two whole days, each turn given far more time than it needs.
    for (int day = Main()->Day + 1; day <= 3; ++day) {
        Main()->NextPlayersExecute();
        ASSERT_TRUE(world.RunUntil([&] { return Main()->Day == day; }, 120.0))
            << "the turn of \"" << Main()->TargetPlayerController->Object().Name << "\" never ended (day " << day
            << ")";
    }
}
