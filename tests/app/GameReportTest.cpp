/*
 * Checks the JSON text of GameReport::Build: a player's heroes, castles, mines and battle counts,
 * and the list of battles. Each test loads a scene, lets two frames pass, builds the report and
 * looks for pieces of it with all white space removed. The pieces are matched as plain text, so
 * the order of keys and records counts as much as their values.
 */
#include "GameReport.h"

#include "battle/BattleController.h"

#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "turns/MainController.h"
#include "units/UniteProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using namespace map_scenes;

namespace {
// Removes white space inside quoted strings as well, so expected text must be written without it.
// The unsigned char matters because isspace is undefined for the negative values that a plain char
// can hold.
std::string WithoutSpaces(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return text;
}
}  // namespace

TEST(GameReport, EachHeroIsARecordWithItsLevelItsLearnedSkillsAndItsSquad) {
    // The hero carries one learned skill; an item's effect and a one-day effect are not skills.
    MapTestWorld world{MarkerTemplates()};
    // Two effects last for all time, but the one below the ring belongs to an item, and the potion
    // lasts one day, so Might alone is a skill. The level 3 and experience 50 of the record come
    // from the unit marked IsHero, not from the archer at level 2.
    std::string hero =
        R"(<Object name="h1" id="h1" position="10 0 10"><DrawPath/><NavAgent/>
             <Object name="might"><BonusEffect Name="Might" BonusEffectTimeType="AllTime"/></Object>
             <Object name="bag"><Inventory/>
               <Object name="ring"><ItemInventory ItemType="Artifact"/>
                 <Object name="ringEffect"><BonusEffect Name="RingPower" BonusEffectTimeType="AllTime"/></Object>
               </Object></Object>
             <Object name="h1-squad"><UniteSquad/>
               <Object name="leader"><UniteProperties IsHero="true" Name="Roland" Level="3" Experience="50" Hp="10"
                   MaxHp="121" MainUnitePrefabPath="t/Leader"/>
                 <Object name="potion"><BonusEffect Name="Strength" BonusEffectTimeType="OneDay"/></Object></Object>
               <Object name="archer"><UniteProperties Position="1" Level="2" Hp="0" MaxHp="55"
                   MainUnitePrefabPath="t/Archer"/></Object>
             </Object></Object>)";
    std::string body =
        std::string(MAIN_CONTROLLER) + FIELD +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#h1;#h2"/></Object>)" + hero +
        R"(<Object name="h2" id="h2" position="20 0 10"><DrawPath/><NavAgent/></Object>)";
    ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
    world.Frames(2);
    std::string report = WithoutSpaces(GameReport::Build(*world));
    // The piece runs from the start of the hero list to the next key, so an extra hero, skill or
    // soldier would break the match. An archer with 0 Hp stays in the squad, and a hero without a
    // squad is still listed, with zeros and empty lists.
    EXPECT_NE(report.find(R"("heroes":[{"name":"h1","level":3,"experience":50,"skills":["Might"],"squad":[)"
                          R"({"template":"t/Leader","level":3,"hp":10,"maxHp":121},)"
                          R"({"template":"t/Archer","level":2,"hp":0,"maxHp":55}]},)"
                          R"({"name":"h2","level":0,"experience":0,"skills":[],"squad":[]}],"castles":)"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(R"("isMine":true,"gold":)"), std::string::npos) << "the other keys stay";
}

TEST(GameReport, EachPlayerCountsItsBattlesItsCastlesAndMinesAndWhetherItIsEliminated) {
    // The human player keeps a hero; the orcs keep a castle and a mine but no hero; the undead have
    // nothing left.
    MapTestWorld world{MarkerTemplates()};
    std::string body = std::string(MAIN_CONTROLLER) + FIELD +
                       R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#knight"/></Object>
           <Object name="orcs" id="orcs"><PlayerController MapCastles="#keep" PlayerGoldMines="#mine"/></Object>
           <Object name="undead" id="undead"><PlayerController/></Object>
           <Object name="battles"><BattleController/></Object>)" +
                       Hero("knight", "10 0 10") + Castle("keep", "40 0 30") + Mine("mine", "20 0 50");
    ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
    world.Frames(2);
    BattleController* battles = world->FindFirst<BattleController>(true);
    ASSERT_NE(battles, nullptr);
    // Won by the human player against the orcs, a computer battle of the orcs against a neutral
    // squad that the orcs lost, one the undead lost to the human player, and one without a winner.
    battles->BattleRecords = {{1, "knight", "keep", "knight", 0, 1, 0},
                              {1, "orcs", "wolves", "wolves", 1, -1, -1},
                              {2, "ghost", "knight", "knight", 2, 0, 0},
                              {2, "knight", "bandits", "", 0, -1, -1}};
    std::string report = WithoutSpaces(GameReport::Build(*world));
    // The pieces for the players name none of them all the way through; their differing battle
    // counts tell the three apart.
    EXPECT_NE(report.find(R"("castlesHeld":0,"minesHeld":0,"battlesWon":2,"battlesLost":0,"eliminated":false})"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(R"("castles":["keep"],"mines":["mine"],"castlesHeld":1,"minesHeld":1,"battlesWon":0,)"
                          R"("battlesLost":2,"eliminated":false})"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(R"("castlesHeld":0,"minesHeld":0,"battlesWon":0,"battlesLost":1,"eliminated":true})"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(R"({"day":1,"attacker":"orcs","defender":"wolves","winner":"wolves",)"
                          R"("attackerPlayer":1,"defenderPlayer":-1,"winnerPlayer":-1})"),
              std::string::npos)
        << report;
}
