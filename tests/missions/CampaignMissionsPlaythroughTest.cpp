#include "missions/MissionPlay.h"

#include "map/CastleActions.h"
#include "map/MapCastle.h"
#include "missions/ActivateFailMission.h"
#include "missions/TriggerForAction.h"
#include "turns/GameInvariants.h"
#include "units/CareerUniteStage.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// The campaign missions after the first two, each played from its start to its win as a player
// would: the hero calls at his castle and hires a soldier, the player learns a profession, then
// the hero follows the story, resting a night between the fights; and each one lost the way its story warns of. Each
// run has its own seed, so it plays the same way every time.
namespace {
// One leg of the story: the hero walks to the target (over as many days as given) until the goal
// holds.
struct Leg {
    enum class Goals { Beat, Take, PickUp, Visit };
    const char* Hero;
    const char* Target;
    Goals Goal;
    int Days;
};

struct Route {
    const char* Scene;
    std::uint64_t Seed;
    const char* Castle;        // where the first hero hires
    const char* Hire;          // the unit template he hires there
    std::vector<Leg> Legs;     // the story, in order
    int DaysToWait;            // turns ended after the last leg (a task of holding out)
    const char* LosingHero;    // the hero whose walk loses the mission
    const char* LosingTarget;  // where he walks
};

// The route's name in the test's messages.
void PrintTo(const Route& route, std::ostream* out) { *out << route.Scene; }

std::function<bool()> GoalOf(MissionPlay& play, const Leg& leg) {
    SceneObject* target = play.Object(leg.Target);
    switch (leg.Goal) {
        case Leg::Goals::Beat: {
            Ref<UniteSquad> guards(target ? target->GetComponentInChildren<UniteSquad>(true) : nullptr);
            return [guards] { return !guards || !guards->IsAlive(true); };
        }
        case Leg::Goals::Take: {
            Ref<MapCastle> castle(target ? target->GetComponent<MapCastle>() : nullptr);
            return [castle, &play] { return castle && castle->Owner.Get() == play.Human(); };
        }
        case Leg::Goals::PickUp: {
            Ref<SceneObject> item(target);
            return [item] { return !item || !item->ActiveSelf(); };
        }
        case Leg::Goals::Visit: {
            Ref<TriggerForAction> trigger(target ? target->GetComponent<TriggerForAction>() : nullptr);
            return [trigger] { return trigger && trigger->IsTriggered; };
        }
    }
    return [] { return false; };
}

const std::vector<Route>& Routes() {
    using G = Leg::Goals;
    static const std::vector<Route> routes = {
        {"Mission3",
         1,
         "CastleHuman",
         "Prefabs/Unites/Human/Swordsman",
         {{"HeroRoland", "RaiderCamp", G::Beat, 3}, {"HeroRoland", "CastleEnemy", G::Take, 6}},
         0,
         "HeroRoland",
         "TriggerBarrow"},
        {"HordeMission1",
         3,
         "CastleHuman",
         "Prefabs/Unites/Horde/WildOrc",
         {{"HeroGorthak", "TriggerWell", G::Visit, 1},
          {"HeroGorthak", "CaravanCamp", G::Beat, 3},
          {"HeroGorthak", "ChestOfTheTotem", G::PickUp, 3}},
         0,
         "HeroGorthak",
         "TriggerTower"},
        {"HordeMission2",
         4,
         "CastleHuman",
         "Prefabs/Unites/Horde/WildOrc",
         {{"HeroGorthak", "TriggerCrossing", G::Visit, 3}, {"HeroGorthak", "CastleEnemy", G::Take, 12}},
         3,
         "HeroGorthak",
         "TriggerBlackPool"},
        {"HordeMission3",
         3,
         "CastleHuman",
         "Prefabs/Unites/Horde/WildOrc",
         {{"HeroGorthak", "TriggerRuins", G::Visit, 3},
          {"HeroGorthak", "HeroRoland", G::Beat, 6},
          {"HeroGorthak", "CastleEnemy", G::Take, 10}},
         0,
         "HeroGorthak",
         "TriggerChapel"},
    };
    return routes;
}

class CampaignMissionRoute : public ::testing::TestWithParam<Route> {};
}  // namespace

TEST_P(CampaignMissionRoute, IsWonByFollowingItsStory) {
    const Route& route = GetParam();
    MissionPlay play(route.Scene, route.Seed);
    ASSERT_TRUE(play.Loaded());
    MissionController* mission = play.Mission();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->SequentialActionsIndex, 1) << "the opening dialog is read at once without a screen";

    // The first hero calls at his castle and hires a soldier into his squad.
    const char* first = route.Legs.front().Hero;
    DrawPath* hero = play.Hero(first);
    ASSERT_NE(hero, nullptr);
    MapCastle* castle = play.Object(route.Castle)->GetComponent<MapCastle>();
    ASSERT_TRUE(play.Reach(
        first, route.Castle, [&] { return hero->LastCastle.Get() == castle; }, 1))
        << Trace(play);
    const std::size_t before = hero->CurrentUniteSquad()->GetAllAliveUnites().size();
    auto hired = CastleActions::HireUnite(*castle, *hero->CurrentUniteSquad(), route.Hire);
    ASSERT_TRUE(hired) << hired.Text();
    EXPECT_EQ(hero->CurrentUniteSquad()->GetAllAliveUnites().size(), before + 1);

    // The player learns a profession of the race's career tree with the gold left.
    PlayerController* human = play.Human();
    ASSERT_NE(human, nullptr);
    bool learned = false;
    for (CareerUniteStage* stage : human->Object().GetComponentsInChildren<CareerUniteStage>()) {
        SceneObject* above = stage->Object().Parent();
        CareerUniteStage* parent = above ? above->GetComponentInParent<CareerUniteStage>() : nullptr;
        if (parent && human->CheckLearnProfession(*stage, parent) == CareerUniteStage::LearnRefusals::None) {
            learned = static_cast<bool>(human->LearnProfession(*stage, parent));
            break;
        }
    }
    EXPECT_TRUE(learned) << "no profession to learn with " << human->Gold() << " gold";

    for (const Leg& leg : route.Legs) {
        SCOPED_TRACE(std::string(leg.Hero) + " to " + leg.Target);
        ASSERT_TRUE(play.Reach(leg.Hero, leg.Target, GoalOf(play, leg), leg.Days)) << Trace(play);
        ASSERT_FALSE(mission->IsFailed()) << Trace(play);
        ASSERT_TRUE(play.EndDay()) << play.Error();  // the night's rest after the fight
    }
    for (int day = 0; day < route.DaysToWait && !mission->IsWon(); ++day) ASSERT_TRUE(play.EndDay()) << play.Error();
    EXPECT_TRUE(mission->IsWon()) << Trace(play);
    EXPECT_FALSE(mission->IsFailed()) << Trace(play);
    // Every story trigger but those that lose the mission has run on the way.
    for (TriggerForAction* trigger : play.W().FindAll<TriggerForAction>(true)) {
        if (!trigger->Object().GetComponentsInChildren<ActivateFailMission>(true).empty()) continue;
        EXPECT_TRUE(trigger->IsTriggered) << trigger->Object().Name << " never ran; " << Trace(play);
    }
    for (const GameInvariants::Broken& broken : GameInvariants::Check(*play.Game())) ADD_FAILURE() << broken.Message();
}

TEST_P(CampaignMissionRoute, IsLostTheWayItsStoryWarnsOf) {
    const Route& route = GetParam();
    MissionPlay play(route.Scene, route.Seed);
    ASSERT_TRUE(play.Loaded());
    MissionController* mission = play.Mission();
    ASSERT_NE(mission, nullptr);
    ASSERT_TRUE(play.Reach(
        route.LosingHero, route.LosingTarget, [&] { return mission->IsFailed(); }, 8))
        << Trace(play);
    EXPECT_FALSE(mission->IsWon());
}

INSTANTIATE_TEST_SUITE_P(CampaignMissions, CampaignMissionRoute, ::testing::ValuesIn(Routes()),
                         [](const ::testing::TestParamInfo<Route>& param) { return std::string(param.param.Scene); });
