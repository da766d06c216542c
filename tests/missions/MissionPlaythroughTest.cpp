#include "missions/CarefulPlayer.h"
#include "missions/MissionPlay.h"

#include "battle/BattleController.h"
#include "battle/WinChance.h"
#include "items/AvailableEffectsLevelOfHero.h"
#include "map/CastleActions.h"
#include "map/MapCastle.h"
#include "missions/ActivateFailMission.h"
#include "missions/BaseAction.h"
#include "missions/DialogAction.h"
#include "missions/TriggerForAction.h"
#include "turns/GameInvariants.h"
#include "units/CareerUniteStage.h"
#include "units/RaceOfUnites.h"
#include "units/SquadArrangement.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

// The shipped missions played from their start to their end as a player would: heroes sent along
// the map with its taps, battles fought by automatic combat, turns ended while the computer player
// plays its own. Each run has its own seed, so it plays the same way every time.
namespace {
bool Owns(MissionPlay& play, const std::string& castle, PlayerController* player) {
    SceneObject* object = play.Object(castle);
    MapCastle* site = object ? object->GetComponent<MapCastle>() : nullptr;
    return site && site->Owner.Get() == player;
}

// Every map trigger of the story has fired on the way to the win: each but those that fail the
// mission (a sentry who sees the hero). A scripted event the winning player never meets is one
// the mission's way does not lead to.
void ExpectEveryStoryTriggerFired(MissionPlay& play) {
    int story = 0;
    for (TriggerForAction* trigger : play.W().FindAll<TriggerForAction>(true)) {
        if (!trigger->Object().GetComponentsInChildren<ActivateFailMission>(true).empty()) continue;
        ++story;
        EXPECT_TRUE(trigger->IsTriggered)
            << "the events of \"" << trigger->Object().Name << "\" never ran on the way to the win; " << Trace(play);
    }
    EXPECT_GT(story, 0) << "the mission tells its story in map triggers";
}

// Objective numbers of Mission1, in story order.
enum Mission1Objectives { OPENING, BANDITS, BANNER, EASTWATCH, GRIMHOLD, DONE };
}  // namespace

// A careful player who hires the garrison's men, learns professions, rests and fights the camps
// on the way wins the mission in the days it is meant to take: the camps and Grimhold's guard
// are beaten by a company that has learned its professions, not by the first recruits.
TEST(MissionPlaythrough, Mission1IsWonByFollowingItsStory) {
    MissionPlay play("Mission1", 3);
    ASSERT_TRUE(play.Loaded());
    MissionController* mission = play.Mission();
    ASSERT_NE(mission, nullptr);
    ASSERT_EQ(mission->SequentialActions.size(), std::size_t{DONE});
    EXPECT_EQ(mission->SequentialActionsIndex, BANDITS) << "the opening dialog is read at once without a screen";
    DialogAction* opening = play.Object("Opening")->GetComponent<DialogAction>();
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->MessagesCount(), 4);
    EXPECT_EQ(opening->MessageIndex, opening->MessagesCount());
    auto at = [&](int objective) {
        return [&play, objective] { return play.Mission()->SequentialActionsIndex >= objective; };
    };
    auto beaten = [&](const std::string& site) {
        return [&play, site] {
            SceneObject* object = play.Object(site);
            UniteSquad* squad = object ? object->GetComponentInChildren<UniteSquad>() : nullptr;
            return !squad || !squad->IsAlive(true);
        };
    };
    PlayerController* human = play.Human();
    CarefulPlayer player(play);

    // Sir Roland first calls at Westholm and takes a swordsman and an archer of its garrison along.
    ASSERT_TRUE(RolandTakesTheGarrisonAlong(play));

    ASSERT_TRUE(player.Take("BanditCamp", at(BANNER), 3)) << Trace(play);
    EXPECT_FALSE(play.Object("BanditCamp")->ActiveSelf()) << "the bandits are beaten";
    ASSERT_TRUE(player.Take("RobberCamp", beaten("RobberCamp"), 3)) << Trace(play);
    ASSERT_TRUE(player.Take("CatacombsByTheRiver", beaten("CatacombsByTheRiver"), 3)) << Trace(play);

    // At the banner's chest the first trigger brings the orc raider into play for the computer.
    DrawPath* skarg = play.Hero("HeroSkarg");
    ASSERT_NE(skarg, nullptr);
    EXPECT_FALSE(skarg->Object().ActiveSelf()) << "the raider waits hidden";
    ASSERT_TRUE(player.Take("ChestOfTheBanner", at(EASTWATCH), 3)) << Trace(play);
    if ((skarg = play.Hero("HeroSkarg"))) {  // he may already have met his end
        EXPECT_TRUE(skarg->Object().ActiveSelf());
        EXPECT_EQ(skarg->PlayerController.Get(), play.Object("ComputerPlayer")->GetComponent<PlayerController>());
        ASSERT_TRUE(player.Take(
            "HeroSkarg", [&] { return !play.Hero("HeroSkarg"); }, 2))
            << Trace(play);
    }

    // On the road to Eastwatch the second trigger gives Captain Brand to the player.
    ASSERT_TRUE(player.Take("CastleEastwatch", at(GRIMHOLD), 6)) << Trace(play);
    DrawPath* brand = play.Hero("HeroBrand");
    ASSERT_NE(brand, nullptr);
    EXPECT_TRUE(brand->Object().ActiveSelf());
    EXPECT_EQ(brand->PlayerController.Get(), human);
    EXPECT_FALSE(brand->Deactiveted) << "the player leads him after the talk";
    EXPECT_TRUE(Owns(play, "CastleEastwatch", human));

    // The ogre band is worth the experience the guard of Grimhold asks for.
    ASSERT_TRUE(player.Take("OgreCamp", beaten("OgreCamp"), 4)) << Trace(play);

    // Grimhold falls last; the mission is won at the evaluation after the capture.
    ASSERT_TRUE(player.Take(
        "CastleEnemy", [&] { return Owns(play, "CastleEnemy", human); }, 6))
        << Trace(play);
    ASSERT_TRUE(play.EndDay()) << play.Error();
    EXPECT_TRUE(mission->IsWon()) << Trace(play);
    EXPECT_FALSE(mission->IsFailed()) << Trace(play);
    EXPECT_GE(play.Day(), 15) << "won too soon for what the mission asks; " << Trace(play);
    EXPECT_LE(play.Day(), 25) << "won too late; " << Trace(play);
    ExpectEveryStoryTriggerFired(play);
    for (const GameInvariants::Broken& broken : GameInvariants::Check(*play.Game())) ADD_FAILURE() << broken.Message();
}

// A player who fills Sir Roland's squad at Westholm and fights the camps on the way to the river
// (the bandits, the robbers in the woods, the guards of the catacombs) sees him rise to level 2
// within the first five days: the six of them share what each beaten squad is worth.
TEST(MissionPlaythrough, Mission1SirRolandRisesToLevelTwoWithinFiveDays) {
    MissionPlay play("Mission1", 2);
    ASSERT_TRUE(play.Loaded());
    ASSERT_TRUE(RolandTakesTheGarrisonAlong(play));
    UniteProperties* knight = nullptr;
    for (UniteProperties* unit : play.Hero("HeroHuman1")->CurrentUniteSquad()->GetAllAliveUnites())
        if (unit->IsHero) knight = unit;
    ASSERT_NE(knight, nullptr);
    ASSERT_EQ(knight->Level, 1);
    for (const char* camp : {"BanditCamp", "RobberCamp", "CatacombsByTheRiver"}) {
        SceneObject* site = play.Object(camp);
        ASSERT_NE(site, nullptr) << camp;
        UniteSquad* guards = site->GetComponentInChildren<UniteSquad>();
        ASSERT_NE(guards, nullptr) << camp;
        ASSERT_TRUE(play.Reach(
            "HeroHuman1", camp, [&] { return !guards->IsAlive(true); }, 5 - play.Day()))
            << camp << "; " << Trace(play);
        ASSERT_LE(play.Day(), 5) << camp << "; " << Trace(play);
    }
    EXPECT_GE(knight->Level, 2) << "experience " << knight->Experience << "; " << Trace(play);
}

// The sack by the road holds a potion, not the Lion Banner: picked up on the first day, it does not
// complete the banner's task once that task comes; the chest by the catacombs still has to be found.
TEST(MissionPlaythrough, Mission1TheSackByTheRoadIsNotTheLionBanner) {
    MissionPlay play("Mission1", 2);
    ASSERT_TRUE(play.Loaded());
    MissionController* mission = play.Mission();
    ASSERT_NE(mission, nullptr);
    SceneObject* sack = play.Object("SackByTheRoad");
    ASSERT_NE(sack, nullptr);
    ASSERT_TRUE(play.Reach(
        "HeroHuman1", "SackByTheRoad", [&] { return !sack->ActiveSelf(); }, 0))
        << Trace(play);
    ASSERT_EQ(mission->SequentialActionsIndex, BANDITS);
    for (UniteProperties* bandit : play.Object("BanditCamp")->GetComponentsInChildren<UniteProperties>(true))
        bandit->Hp = 0;  // driven off elsewhere
    ASSERT_TRUE(play.EndDay()) << play.Error();
    ASSERT_EQ(mission->SequentialActionsIndex, BANNER) << Trace(play);
    ASSERT_TRUE(play.EndDay()) << play.Error();
    EXPECT_EQ(mission->SequentialActionsIndex, BANNER) << "the banner is still by the catacombs; " << Trace(play);
    EXPECT_TRUE(play.Object("ChestOfTheBanner")->ActiveSelf());
}

TEST(MissionPlaythrough, Mission1IsLostWhenSirRolandFalls) {
    MissionPlay play("Mission1", 2);
    ASSERT_TRUE(play.Loaded());
    MissionController* mission = play.Mission();
    ASSERT_NE(mission, nullptr);
    // His first squad has no weapon that harms the werewolves of the hills.
    DrawPath* roland = play.Hero("HeroHuman1");
    Ref<UniteSquad> squad(roland->CurrentUniteSquad());
    ASSERT_TRUE(play.Reach(
        "HeroHuman1", "WerewolfCamp", [&] { return !squad || !squad->IsAlive(true); }, 10))
        << Trace(play);
    EXPECT_TRUE(mission->IsFailed()) << Trace(play);
    EXPECT_EQ(mission->SequentialActionsIndex, BANDITS) << "the bandits were never fought";
    EXPECT_FALSE(mission->IsWon());
}

// The story's words fit whoever brings them about: Captain Brand hails Sir Roland, the werewolf
// is Grash's curse, the sentries at the northern bridge spot an elf. Another hero of the player
// walking through the spot leaves it armed.
TEST(MissionPlaythrough, StoryTriggersWaitForTheHeroTheirWordsAreFor) {
    struct Case {
        const char* Scene;
        const char* Trigger;
        const char* Passer;  // a hero of the player whom the words do not fit
        const char* Needed;
    };
    const Case cases[] = {
        {"Mission1", "TriggerEastwatchRoad", "HeroHuman2", "HeroHuman1"},
        {"Mission2", "TriggerStones", "HeroHuman2", "HeroGrash"},
        {"Mission2", "TriggerNorthBridge", "HeroGrash", "HeroHuman2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Scene);
        MissionPlay play(c.Scene, 1);
        ASSERT_TRUE(play.Loaded());
        auto* trigger = play.Object(c.Trigger)->GetComponent<TriggerForAction>();
        ASSERT_NE(trigger, nullptr);
        DrawPath* needed = play.Hero(c.Needed);
        DrawPath* passer = play.Hero(c.Passer);
        ASSERT_NE(needed, nullptr);
        ASSERT_NE(passer, nullptr);
        for (DrawPath* hero : {needed, passer})
            hero->PlayerController = play.Human();  // Grash has gone over by the time he gets there
        EXPECT_FALSE(trigger->Fire(*passer));
        EXPECT_FALSE(trigger->IsTriggered);
        EXPECT_TRUE(trigger->Fire(*needed));
    }
}

namespace {
// Objective numbers of Mission2, in story order.
enum Mission2Objectives { M2_OPENING, M2_BANDITS, M2_HOLD, M2_DONE };
}  // namespace

TEST(MissionPlaythrough, Mission2IsWonWithTheDeserterWhoTurnsIntoAWerewolf) {
    MissionPlay play("Mission2", 1);
    ASSERT_TRUE(play.Loaded());
    MissionController* mission = play.Mission();
    ASSERT_NE(mission, nullptr);
    ASSERT_EQ(mission->SequentialActions.size(), std::size_t{M2_DONE});
    EXPECT_EQ(mission->SequentialActionsIndex, M2_BANDITS);
    PlayerController* human = play.Human();
    PlayerController* horde = play.Object("ComputerPlayer")->GetComponent<PlayerController>();
    auto lists = [](PlayerController* player, DrawPath* hero) {
        return std::count(player->MapHeroes.begin(), player->MapHeroes.end(), hero);
    };

    // Elwen sets out for the bandits of the north road, the mission's first task; on the way the
    // deserter goes over to the player.
    DrawPath* grash = play.Hero("HeroGrash");
    ASSERT_NE(grash, nullptr);
    ASSERT_EQ(grash->PlayerController.Get(), horde);
    EXPECT_TRUE(grash->Deactiveted) << "he waits where he stands";
    ASSERT_TRUE(play.Reach(
        "HeroHuman2", "BanditCamp", [&] { return grash->PlayerController.Get() == human; }, 5))
        << Trace(play);
    EXPECT_EQ(lists(human, grash), 1);
    EXPECT_EQ(lists(horde, grash), 0);
    EXPECT_FALSE(grash->Deactiveted);
    EXPECT_EQ(mission->SequentialActionsIndex, M2_BANDITS) << "the bandits wait further up the road";

    // He walks on up the road; at the old stones, which lie on it, the werewolf takes his place
    // and his player.
    DrawPath* wolf = play.Hero("HeroWolf");
    ASSERT_NE(wolf, nullptr);
    ASSERT_FALSE(wolf->Object().ActiveSelf());
    ASSERT_TRUE(play.Reach(
        "HeroGrash", "BanditCamp", [&] { return wolf->Object().ActiveSelf(); }, 3))
        << Trace(play);
    play.W().Frame(MissionPlay::STEP);
    EXPECT_FALSE(grash->Object().ActiveSelf());
    EXPECT_EQ(wolf->PlayerController.Get(), human);
    EXPECT_EQ(lists(human, wolf), 1);
    EXPECT_EQ(lists(human, grash), 0);

    // No sword harms the werewolf: he drives the bandits off, then the days are held.
    ASSERT_TRUE(play.Reach(
        "HeroWolf", "BanditCamp", [&] { return mission->SequentialActionsIndex >= M2_HOLD; }, 4))
        << Trace(play);
    for (int day = 0; day < 4 && !mission->IsWon(); ++day) ASSERT_TRUE(play.EndDay()) << play.Error();
    EXPECT_TRUE(mission->IsWon()) << Trace(play);
    EXPECT_FALSE(mission->IsFailed()) << Trace(play);
    ExpectEveryStoryTriggerFired(play);
    for (const GameInvariants::Broken& broken : GameInvariants::Check(*play.Game())) ADD_FAILURE() << broken.Message();
}

TEST(MissionPlaythrough, Mission2IsLostWhenElwenIsSeenAtTheNorthernBridge) {
    MissionPlay play("Mission2", 3);
    ASSERT_TRUE(play.Loaded());
    MissionController* mission = play.Mission();
    ASSERT_NE(mission, nullptr);
    ASSERT_TRUE(play.Reach(
        "HeroHuman2", "TriggerNorthBridge", [&] { return mission->IsFailed(); }, 8))
        << Trace(play);
    EXPECT_TRUE(play.Object("TriggerNorthBridge")->GetComponent<TriggerForAction>()->IsTriggered);
    EXPECT_TRUE(play.Hero("HeroHuman2")->CurrentUniteSquad()->IsAlive(true)) << "she was seen, not beaten";
    EXPECT_FALSE(mission->IsWon());
}

namespace {
// Sir Roland's squad raised as a player raises it: every soldier learns `professions` (in tree
// order) and is given the experience of one more level `times` times; Roland rises with them.
void Raise(MissionPlay& play, const std::vector<std::string>& professions, int times) {
    PlayerController* human = play.Human();
    human->SetGold(100000);
    const auto& stages = human->RaceOfUnites()->AllCareerUniteStages();
    for (const std::string& name : professions) {
        auto it = stages.find("Prefabs/Unites/Human/" + name);
        ASSERT_NE(it, stages.end()) << name;
        human->LearnProfession(*it->second, ParentStage(*human, *it->second));
        ASSERT_TRUE(it->second->Selected) << name;
    }
    for (int time = 0; time < times; ++time) {
        for (UniteProperties* unit : play.Hero("HeroHuman1")->CurrentUniteSquad()->GetAllAliveUnites())
            unit->SetExperiance(unit->GetExperianceForNextLevel() - unit->Experience);
        play.W().Frame(MissionPlay::STEP);  // replaced soldiers go at the end of the frame
    }
}
}  // namespace

// The win chances the prompt shows for the key battles of Mission1, for Sir Roland's squad as a
// player has it then: his own four at the start, the six with Westholm's garrison, the same with
// their first professions, and risen to the last professions. The first camps ask for the
// garrison, Grimhold's guard asks for professions: recruits do not rush it.
TEST(MissionPlaythrough, Mission1KeyBattlesAskForTheGarrisonAndThenForProfessions) {
    enum Companies { OWN_FOUR, RECRUITS, PROFESSIONS, RISEN, COMPANIES };
    struct Company {
        bool Garrison;
        std::vector<std::string> Professions;
        int Levels;
    };
    const Company companies[COMPANIES] = {
        {false, {}, 0},
        {true, {}, 0},
        {true, {"ManAtArms", "Marksman"}, 1},
        {true, {"ManAtArms", "Marksman", "Abbot", "Paladin", "MasterArcher"}, 2},
    };
    struct Band {
        int Least, Most;
    };
    struct Battle {
        const char* Site;
        Band Chances[COMPANIES];  // in per cent, for each company
    };
    const Battle battles[] = {
        {"BanditCamp", {{40, 90}, {90, 100}, {95, 100}, {95, 100}}},
        {"CatacombsByTheRiver", {{30, 85}, {85, 100}, {95, 100}, {95, 100}}},
        {"HeroSkarg", {{0, 90}, {80, 100}, {95, 100}, {95, 100}}},
        {"OgreCamp", {{0, 10}, {40, 90}, {85, 100}, {95, 100}}},
        {"CastleEnemy", {{0, 5}, {10, 55}, {85, 100}, {95, 100}}},
    };
    constexpr int BATTLES = 300;
    for (int c = 0; c < COMPANIES; ++c) {
        SCOPED_TRACE("company " + std::to_string(c));
        MissionPlay play("Mission1", 1);
        ASSERT_TRUE(play.Loaded());
        if (companies[c].Garrison) {
            ASSERT_TRUE(RolandTakesTheGarrisonAlong(play));
        }
        Raise(play, companies[c].Professions, companies[c].Levels);
        UniteSquad* mine = play.Hero("HeroHuman1")->CurrentUniteSquad();
        mine->InCastle = false;  // out on the road, where the battles are fought
        play.Object("HeroSkarg")->SetActive(true);
        for (const Battle& battle : battles) {
            SceneObject* site = play.Object(battle.Site);
            ASSERT_NE(site, nullptr) << battle.Site;
            UniteSquad* other = nullptr;
            if (MapCastle* castle = site->GetComponent<MapCastle>())
                other = castle->CastleGarrisonUniteSquad.Get();
            else
                other = site->GetComponentInChildren<UniteSquad>();
            ASSERT_NE(other, nullptr) << battle.Site;
            ASSERT_TRUE(other->IsAlive(true)) << battle.Site;
            int percent = WinChance::CountWins(*mine, *other, 1, BATTLES) * 100 / BATTLES;
            EXPECT_GE(percent, battle.Chances[c].Least) << battle.Site;
            EXPECT_LE(percent, battle.Chances[c].Most) << battle.Site;
        }
    }
}
