#include "missions/CarefulPlayer.h"
#include "missions/MissionPlay.h"

#include "map/CastleActions.h"
#include "map/MapCastle.h"
#include "missions/ActivateFailMission.h"
#include "missions/Campaign.h"
#include "missions/CampaignsController.h"
#include "missions/SceneLoader.h"
#include "missions/TriggerForAction.h"
#include "persistence/SavesController.h"
#include "screens/ExportHeroPanelController.h"
#include "turns/GameInvariants.h"
#include "units/CareerUniteStage.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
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
    enum class Goals { Beat, Take, PickUp, Visit, Join, Appear };
    const char* Hero;
    const char* Target;
    Goals Goal;
    int Days;
    const char* GoalObject = nullptr;  // what the goal is about when it is not the target
    bool Rests = true;                 // the turn ends after the leg
};

struct Route {
    const char* Scene;
    std::uint64_t Seed;
    const char* Castle;                                       // where the first hero hires
    const char* Hire;                                         // the unit template he hires there
    std::vector<Leg> Legs;                                    // the story, in order
    int DaysToWait;                                           // turns ended after the last leg (a task of holding out)
    const char* LosingHero;                                   // the hero whose walk loses the mission
    const char* LosingTarget;                                 // where he walks
    int Hires = 1;                                            // soldiers he hires there
    std::vector<std::pair<const char*, int>> MoreHires = {};  // other soldiers he hires there, and how many
    int HireDays = 0;  // days he then waits there, hiring what each day's gold pays, up to a full squad
    // What the player does before the story instead of the hire and the profession, when set.
    std::function<::testing::AssertionResult(MissionPlay&)> Prepare = nullptr;
};

// The route's name in the test's messages.
void PrintTo(const Route& route, std::ostream* out) { *out << route.Scene; }

std::function<bool()> GoalOf(MissionPlay& play, const Leg& leg) {
    SceneObject* target = play.Object(leg.GoalObject ? leg.GoalObject : leg.Target);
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
        case Leg::Goals::Join: {
            Ref<DrawPath> hero(target ? target->GetComponent<DrawPath>() : nullptr);
            return [hero, &play] { return hero && hero->PlayerController.Get() == play.Human(); };
        }
        case Leg::Goals::Appear: {
            Ref<SceneObject> object(target);
            return [object] { return object && object->ActiveSelf(); };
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

namespace {
// The first hero calls at his castle and hires soldiers into his squad; the player learns a
// profession of the race's career tree with the gold left.
void HireAndLearn(MissionPlay& play, const Route& route) {
    const char* first = route.Legs.front().Hero;
    DrawPath* hero = play.Hero(first);
    ASSERT_NE(hero, nullptr);
    MapCastle* castle = play.Object(route.Castle)->GetComponent<MapCastle>();
    ASSERT_TRUE(play.Reach(
        first, route.Castle, [&] { return hero->LastCastle.Get() == castle; }, 1))
        << Trace(play);
    const std::size_t before = hero->CurrentUniteSquad()->GetAllAliveUnites().size();
    for (int hire = 0; hire < route.Hires; ++hire) {
        auto hired = CastleActions::HireUnite(*castle, *hero->CurrentUniteSquad(), route.Hire);
        ASSERT_TRUE(hired) << hired.Text();
    }
    std::size_t hires = static_cast<std::size_t>(route.Hires);
    for (const auto& [unit, count] : route.MoreHires)
        for (int hire = 0; hire < count; ++hire, ++hires) {
            auto hired = CastleActions::HireUnite(*castle, *hero->CurrentUniteSquad(), unit);
            ASSERT_TRUE(hired) << hired.Text();
        }
    EXPECT_EQ(hero->CurrentUniteSquad()->GetAllAliveUnites().size(), before + hires);
    for (int day = 0; day < route.HireDays; ++day) {
        ASSERT_TRUE(play.EndDay()) << play.Error();
        while (CastleActions::HireUnite(*castle, *hero->CurrentUniteSquad(), route.Hire)) {
        }
    }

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
}

// Plays the opened mission along the route to its win.
void PlayToWin(MissionPlay& play, const Route& route) {
    MissionController* mission = play.Mission();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->SequentialActionsIndex, 1) << "the opening dialog is read at once without a screen";

    if (route.Prepare) {
        ASSERT_TRUE(route.Prepare(play));
    } else {
        HireAndLearn(play, route);
        if (::testing::Test::HasFatalFailure()) return;
    }

    for (const Leg& leg : route.Legs) {
        SCOPED_TRACE(std::string(leg.Hero) + " to " + leg.Target);
        ASSERT_TRUE(play.Reach(leg.Hero, leg.Target, GoalOf(play, leg), leg.Days)) << Trace(play);
        ASSERT_FALSE(mission->IsFailed()) << Trace(play);
        if (leg.Rests) {
            ASSERT_TRUE(play.EndDay()) << play.Error();  // the night's rest after the fight
        }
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
}  // namespace

TEST_P(CampaignMissionRoute, IsWonByFollowingItsStory) {
    const Route& route = GetParam();
    MissionPlay play(route.Scene, route.Seed);
    ASSERT_TRUE(play.Loaded());
    PlayToWin(play, route);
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

// Each campaign of the start scene played from its first mission on as a player would: a mission
// won along its route, then the strongest hero exported, the next mission unlocked and loaded,
// where the exported hero leads in place of the mission's own first hero, alone, and hires his
// soldiers anew. The first two missions are won so; the last one is opened with the hero carried
// from the second.
namespace {
struct Chain {
    const char* Campaign;  // the campaign's object in the start scene
    std::uint64_t Seed;
    std::vector<Route> Missions;  // in campaign order
    std::size_t Won;              // missions, from the first, played to their win
};

void PrintTo(const Chain& chain, std::ostream* out) { *out << chain.Campaign; }

const Route& RouteOf(const char* scene) {
    for (const Route& route : Routes())
        if (std::string(route.Scene) == scene) return route;
    throw std::logic_error(std::string("no route for ") + scene);
}

constexpr int HIRES_AFTER_IMPORT = 5;

const std::vector<Chain>& Chains() {
    using G = Leg::Goals;
    // The campaigns' first two human missions have stories of their own: Sir Roland takes the
    // bandits, the banner and two castles; in the second mission the deserter joins the hero at
    // the north road and turns into the werewolf who drives the bandits off.
    // Mission1 is won as its own story test wins it, by a careful player who learns careers and rests.
    static const Route mission1 = {"Mission1",
                                   3,
                                   "CastleHuman",
                                   "Prefabs/Unites/Human/Swordsman",
                                   {},
                                   1,
                                   nullptr,
                                   nullptr,
                                   0,
                                   {},
                                   0,
                                   WinMission1AsACarefulPlayer};
    static const Route mission2 = {"Mission2",
                                   1,
                                   "CastleHuman",
                                   "Prefabs/Unites/Human/Swordsman",
                                   {{"HeroHuman2", "BanditCamp", G::Join, 5, "HeroGrash"},
                                    // The werewolf goes on at once, in the deserter's turn.
                                    {"HeroGrash", "BanditCamp", G::Appear, 3, "HeroWolf", false},
                                    {"HeroWolf", "BanditCamp", G::Beat, 4}},
                                   4,
                                   nullptr,
                                   nullptr,
                                   0};
    // A mission after the first starts with the exported hero alone: he hires his soldiers anew.
    auto imported = [](const char* scene) {
        Route route = RouteOf(scene);
        route.Hires = HIRES_AFTER_IMPORT;
        return route;
    };
    static const std::vector<Chain> chains = {
        {"HumanCampaign", 1, {mission1, mission2, imported("Mission3")}, 2},
        {"HordeCampaign", 3, {RouteOf("HordeMission1"), imported("HordeMission2"), imported("HordeMission3")}, 2},
    };
    return chains;
}

// The scene the campaign list loads, once it has replaced the one before.
::testing::AssertionResult Loaded(MissionPlay& play, const std::string& scene) {
    play.Frames(1);
    std::shared_ptr<SceneLoad> load = SceneLoader::TakeFinished();
    if (!load || !load->Error.empty())
        return ::testing::AssertionFailure() << scene << " did not load" << (load ? ": " + load->Error : "");
    play.Frames(10);
    if (play.W().ActiveSceneName() != scene)
        return ::testing::AssertionFailure() << play.W().ActiveSceneName() << " opened, not " << scene;
    return ::testing::AssertionSuccess();
}

class CampaignChain : public ::testing::TestWithParam<Chain> {};
}  // namespace

TEST_P(CampaignChain, CarriesTheExportedHeroFromEachWonMissionIntoTheNext) {
    const Chain& chain = GetParam();
    SceneLoader::TakeFinished();
    MissionPlay play(Campaign::START_GAME_SCENE, chain.Seed);
    ASSERT_TRUE(play.Loaded());
    CampaignsController* list = CampaignsController::Instance.Get();
    ASSERT_NE(list, nullptr);
    SceneObject* object = play.Object(chain.Campaign);
    ASSERT_NE(object, nullptr);
    Campaign* campaign = object->GetComponent<Campaign>();
    ASSERT_NE(campaign, nullptr);
    ASSERT_EQ(campaign->MissionCount(), static_cast<int>(chain.Missions.size()));
    list->SelectCampaign(campaign);
    campaign->SetMissionScenesIndex(0);
    ASSERT_TRUE(SceneLoader::StartLoad(play.W(), campaign->MissionScenes.front()));
    ASSERT_TRUE(Loaded(play, campaign->MissionScenes.front()));

    std::string exportedTemplate;
    int exportedLevel = 0;
    for (std::size_t i = 0; i < chain.Missions.size(); ++i) {
        const Route& route = chain.Missions[i];
        SCOPED_TRACE(route.Scene);
        ASSERT_EQ(campaign->MissionScenes[i], route.Scene);
        if (i > 0) {
            // The exported hero leads, rested and healed, without the soldiers he had.
            PlayerController* human = play.Human();
            ASSERT_NE(human, nullptr);
            ASSERT_FALSE(human->MapHeroes.empty());
            DrawPath* lead = human->MapHeroes.front().Get();
            ASSERT_NE(lead, nullptr);
            EXPECT_EQ(lead->PrefabPath, exportedTemplate);
            EXPECT_FLOAT_EQ(lead->CurrentStrokeRange, lead->MaxStrokeRange);
            UniteSquad* squad = lead->CurrentUniteSquad();
            ASSERT_NE(squad, nullptr);
            ASSERT_TRUE(squad->Hero);
            EXPECT_EQ(squad->Hero->Level, exportedLevel);
            EXPECT_EQ(squad->Hero->Hp, squad->Hero->MaxHp);
            EXPECT_EQ(squad->GetAllAliveUnites().size(), 1u);
        }
        if (i >= chain.Won) break;
        PlayToWin(play, route);
        if (HasFatalFailure() || !play.Mission() || !play.Mission()->IsWon()) return;

        // The export panel's first hero, the strongest, goes on.
        std::vector<DrawPath*> heroes = ExportHeroPanelController::HeroesStrongestFirst();
        ASSERT_FALSE(heroes.empty());
        DrawPath* best = heroes.front();
        exportedTemplate = best->PrefabPath;
        ASSERT_NE(best->CurrentUniteSquad(), nullptr);
        ASSERT_TRUE(best->CurrentUniteSquad()->Hero);
        exportedLevel = best->CurrentUniteSquad()->Hero->Level;
        campaign->UnlockNextMission();
        auto written = SavesController::ExportHero(SavesController::CreateNewExportName(), *best);
        ASSERT_TRUE(written) << written.Error();
        list->LoadSelectedCampaignNextMission();
        const bool last = i + 1 == chain.Missions.size();
        if (!last) {
            EXPECT_FALSE(campaign->IsMissionLocked(static_cast<int>(i + 1)));
        }
        ASSERT_TRUE(Loaded(play, last ? Campaign::START_GAME_SCENE : campaign->MissionScenes[i + 1]));
    }
}

INSTANTIATE_TEST_SUITE_P(Campaigns, CampaignChain, ::testing::ValuesIn(Chains()),
                         [](const ::testing::TestParamInfo<Chain>& param) {
                             return std::string(param.param.Campaign);
                         });
