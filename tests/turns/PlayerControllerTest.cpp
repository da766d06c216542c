/*
 * Tests what a PlayerController does with its gold, its mines and castles, and its selected hero
 * and castle. Load writes a scene with a human and an enemy player around the same heroes, castles
 * and mines, and each test hands out ownership through the attributes it passes. Most checks come
 * in pairs: the state of the player or site, and what the map screen or a flag shows for it.
 * Ownership is kept twice, in the player's list and in the site's owner, so tests that move a site
 * look at both.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapGoldMine.h"
#include "platform/MeshRenderer.h"
#include "platform/NavAgent.h"
#include "platform/Widget.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <climits>

using namespace map_scenes;

namespace {
// The human player "human" and the computer player "enemy" with the given PlayerController
// attributes, the heroes h1..h3 (h2's squad is dead), castles c1..c3 and mines m1..m3.
class Players : public ::testing::Test {
protected:
    // The attribute texts are pasted inside the open PlayerController tags, so they must be
    // complete name="value" pairs. The text in extra goes at the end of the scene as whole
    // objects. Tests may call Load repeatedly, and each call starts again from the scene's values.
    void Load(const std::string& humanAttributes, const std::string& enemyAttributes = "",
              const std::string& extra = "") {
        std::string body =
            std::string(MAIN_CONTROLLER) + SCREEN +
            R"(<Object name="human" id="human"><PlayerController IsMine="true" Color="0 0 1 1" )" + humanAttributes +
            R"(/></Object><Object name="enemy" id="enemy"><PlayerController Color="1 0 0 1" )" + enemyAttributes +
            "/></Object>" + Hero("h1", "10 0 10") + Hero("h2", "20 0 10", "", 0) + Hero("h3", "30 0 10") +
            Castle("c1", "10 0 30") + Castle("c2", "20 0 30") + Castle("c3", "30 0 30") + Mine("m1", "10 0 50") +
            Mine("m2", "20 0 50") + Mine("m3", "30 0 50") + extra;
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        world.ShowMapScreen();
        world.Frames(1);
    }
    // These helpers look the object up on each call, so they stay correct after a further Load,
    // where a stored pointer would belong to the earlier scene.
    PlayerController* Human() { return world->Find("human")->GetComponent<PlayerController>(); }
    PlayerController* Enemy() { return world->Find("enemy")->GetComponent<PlayerController>(); }
    DrawPath* HeroNamed(const std::string& name) { return world->Find(name, true)->GetComponent<DrawPath>(); }
    MapCastle* CastleNamed(const std::string& name) { return world->Find(name, true)->GetComponent<MapCastle>(); }
    MapGoldMine* MineNamed(const std::string& name) { return world->Find(name, true)->GetComponent<MapGoldMine>(); }
    std::string TextOf(const std::string& name) { return world->Find(name, true)->GetComponent<Text>()->Value; }
    std::string SpriteOf(const std::string& name) { return world->Find(name, true)->GetComponent<Image>()->Sprite; }
    // Null becomes "none", so a failed comparison prints names, and the case tables can use the
    // same word for no selection.
    static std::string Name(const DrawPath* hero) { return hero ? hero->Object().Name : "none"; }
    static std::string Name(const MapCastle* castle) { return castle ? castle->Object().Name : "none"; }

    MapTestWorld world{MarkerTemplates()};
};
}  // namespace

TEST_F(Players, DailyIncomeIsFiftyPerCastleHundredPerMineAndFiftyForEveryone) {
    struct Case {
        const char* Castles;
        const char* Mines;
        int Income;
    };
    // Worked out: two castles and a mine give 2 * 50 + 100 + 50 = 250, and two mines alone give
    // 200 + 50 = 250.
    for (Case c : {Case{"", "", 50}, Case{"#c1;#c2", "#m1", 250}, Case{"#c1", "", 100}, Case{"", "#m1;#m2", 250}}) {
        SCOPED_TRACE(std::string("castles ") + c.Castles + ", mines " + c.Mines);
        Load(std::string("MapCastles=\"") + c.Castles + "\" PlayerGoldMines=\"" + c.Mines + "\"");
        EXPECT_EQ(Human()->GoldPerDay(), c.Income);
        // GoldPerDay only works the sum out, while GetDayGold also pays it in. It is called once,
        // so the gold grows by one day's income.
        EXPECT_EQ(Human()->GetDayGold(), c.Income);
        EXPECT_EQ(Human()->Gold(), 500 + c.Income);
        EXPECT_EQ(TextOf("money"), std::to_string(500 + c.Income));
    }
}

TEST_F(Players, GoldOfTheComputerPlayerLeavesTheResourcesPanelAlone) {
    Load("");
    ASSERT_EQ(TextOf("money"), "500");
    Enemy()->SetGold(77);
    EXPECT_EQ(TextOf("money"), "500");
    Human()->SetGold(12);
    EXPECT_EQ(TextOf("money"), "12");
}

TEST_F(Players, PayingNeedsEnoughGold) {
    Load(R"(Gold="120")");
    // One more than the player has is refused and nothing is taken; the exact amount is accepted
    // and leaves 0.
    EXPECT_FALSE(Human()->TryGetGold(121));
    EXPECT_EQ(Human()->Gold(), 120);
    EXPECT_TRUE(Human()->TryGetGold(120));
    EXPECT_EQ(Human()->Gold(), 0);
}

TEST_F(Players, TakingAMineCostsTwoHundredAndMovesItToTheNewOwner) {
    // 200 is exactly the price, so the purchase must succeed and leave nothing.
    Load(R"(Gold="200")", R"(PlayerGoldMines="#m2")");
    MapGoldMine* free = MineNamed("m1");
    ASSERT_TRUE(Human()->GetNewMine(free));
    EXPECT_EQ(Human()->Gold(), 0);
    EXPECT_EQ(free->GetOwner(), Human());
    EXPECT_TRUE(free->IsMine());
    SceneObject* flag = free->Object().FindChild("Flag");
    EXPECT_TRUE(flag->ActiveSelf());
    EXPECT_EQ(flag->GetComponent<MeshRenderer>()->SharedMaterial.Color, glm::vec4(0, 0, 1, 1));
    // 50 for everyone plus 100 for the new mine.
    EXPECT_EQ(Human()->GoldPerDay(), 150);

    Human()->SetGold(1000);
    EXPECT_FALSE(Human()->GetNewMine(free)) << "already owned";
    EXPECT_EQ(Human()->Gold(), 1000);
    // One below the price: the mine stays without an owner and the gold is not touched.
    Human()->SetGold(199);
    EXPECT_FALSE(Human()->GetNewMine(MineNamed("m3")));
    EXPECT_EQ(Human()->Gold(), 199);
    EXPECT_TRUE(MineNamed("m3")->IsEmpty());

    Human()->SetGold(200);
    MapGoldMine* enemys = MineNamed("m2");
    ASSERT_TRUE(Human()->GetNewMine(enemys));
    EXPECT_TRUE(Enemy()->PlayerGoldMines.empty()) << "the old owner drops the mine";
    EXPECT_EQ(enemys->GetOwner(), Human());
    EXPECT_EQ(enemys->Object().FindChild("Flag")->GetComponent<MeshRenderer>()->SharedMaterial.Color,
              glm::vec4(0, 0, 1, 1));

    // Called on the mine, this also takes it off its owner's list. The human player held m1 and
    // m2, so one mine remains.
    enemys->RemoveOldOwner();
    EXPECT_TRUE(enemys->IsEmpty());
    EXPECT_FALSE(enemys->Object().FindChild("Flag")->ActiveSelf());
    EXPECT_EQ(Human()->PlayerGoldMines.size(), 1u);
}

TEST_F(Players, HeroesMinesAndCastlesTheSceneGivesAPlayerKnowTheirOwner) {
    // Both players list c1. The enemy comes later in the scene, so its start takes the castle over
    // and removes it from the human player's list.
    Load(R"(MapCastles="#c1" PlayerGoldMines="#m1" MapHeroes="#h1")", R"(MapCastles="#c2;#c1" MapHeroes="#h3")");
    EXPECT_EQ(HeroNamed("h1")->PlayerController.Get(), Human());
    EXPECT_EQ(HeroNamed("h3")->PlayerController.Get(), Enemy());
    EXPECT_EQ(world->Find("h3")->FindChild("Flag")->GetComponent<MeshRenderer>()->SharedMaterial.Color,
              glm::vec4(1, 0, 0, 1));
    // The enemy listed c1 too and started last: the castle is in one list only.
    EXPECT_EQ(CastleNamed("c1")->Owner.Get(), Enemy());
    EXPECT_TRUE(Human()->MapCastles.empty());
    EXPECT_EQ(CastleNamed("c2")->Owner.Get(), Enemy());
    EXPECT_EQ(CastleNamed("c2")->Object().FindChild("Flag")->GetComponent<MeshRenderer>()->SharedMaterial.Color,
              glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(CastleNamed("c3")->Object().FindChild("Flag")->ActiveSelf());

    MapGoldMine* mine = MineNamed("m1");
    EXPECT_EQ(mine->GetOwner(), Human());
    Enemy()->SetGold(200);
    ASSERT_TRUE(Enemy()->GetNewMine(mine));
    EXPECT_TRUE(Human()->PlayerGoldMines.empty()) << "a taken mine leaves its old owner's list";
}

TEST_F(Players, ForeignSitesAreThoseOfOthersAndOwnerlessButNeverACapitalCity) {
    Load(R"(MapCastles="#c1" PlayerGoldMines="#m1")", R"(MapCastles="#c2;#c3" PlayerGoldMines="#m2")",
         Castle("capitalFree", "40 0 30", R"(IsCapitalCity="true")"));
    // With c1 and c3 made capitals, the human player is left with c2 as the only foreign castle:
    // c3 and the ownerless capitalFree are ruled out. For the enemy, c1 and capitalFree are both
    // capitals, so its list is empty.
    CastleNamed("c3")->IsCapitalCity = true;
    CastleNamed("c1")->IsCapitalCity = true;
    std::vector<std::string> castles;
    for (MapCastle* castle : Human()->ForeignCastles()) castles.push_back(Name(castle));
    EXPECT_EQ(castles, std::vector<std::string>{"c2"});
    castles.clear();
    for (MapCastle* castle : Enemy()->ForeignCastles()) castles.push_back(Name(castle));
    EXPECT_EQ(castles, std::vector<std::string>{});
    EXPECT_EQ(Enemy()->CapitalCityCastle(), CastleNamed("c3"));
    EXPECT_EQ(Human()->CapitalCityCastle(), CastleNamed("c1"));

    std::vector<std::string> mines;
    for (MapGoldMine* mine : Human()->ForeignMapGoldMines()) mines.push_back(mine->Object().Name);
    // m2 belongs to the enemy and m3 to nobody, and both count as foreign. The player's own m1
    // does not.
    EXPECT_EQ(mines, (std::vector<std::string>{"m2", "m3"}));
}

TEST_F(Players, SelectingAHeroWithADeadSquadDoesNotMakeItTheRememberedHero) {
    Load(R"(MapHeroes="#h1;#h2;#h3")");
    Human()->SetTargetMapHero(HeroNamed("h3"));
    // h2 has a dead squad, so h3 stays the remembered hero. If nothing were remembered, going on
    // from no selection would give h1, the first in the list.
    Human()->SetTargetMapHero(HeroNamed("h2"));
    Human()->SetTargetMapHero(nullptr);
    Human()->NextTargetMapHero();
    EXPECT_EQ(Name(Human()->TargetMapHero.Get()), "h3");
}

TEST_F(Players, CyclingHeroesSkipsHeldBackHeroesForwardButNotBackward) {
    struct Case {
        const char* Selected;
        bool Forward;
        const char* Expected;
    };
    // Forward works on the heroes that are not held back, h1 and h3: from h3 it wraps to h1, and
    // from h2, which is not among them, it starts at h1. Backward uses the full list, so h3 leads
    // to h2, and h1 or no selection leads to the end, h3.
    const Case cases[] = {
        {"h1", true, "h3"},   {"h3", true, "h1"},  {"h2", true, "h1"},  // h2 is held back: not a candidate
        {"none", true, "h1"}, {"h1", false, "h3"}, {"h3", false, "h2"}, {"none", false, "h3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Forward ? "next from " : "last from ") + c.Selected);
        Load(R"(MapHeroes="#h1;#h2;#h3")");
        // The hero is held back only after loading, and before the selection that the case starts
        // from.
        HeroNamed("h2")->Deactiveted = true;
        if (std::string(c.Selected) != "none") Human()->SetTargetMapHero(HeroNamed(c.Selected));
        c.Forward ? Human()->NextTargetMapHero() : Human()->LastTargetMapHero();
        EXPECT_EQ(Name(Human()->TargetMapHero.Get()), c.Expected);
    }
}

TEST_F(Players, CyclingHeroesWaitsWhileTheSelectedHeroRunsAndEmptiesWithoutCandidates) {
    Load(R"(MapHeroes="#h1;#h3" TargetMapHero="#h1")");
    // A speed above zero makes the hero count as running, and then neither direction may change
    // the selection.
    HeroNamed("h1")->Agent->Speed = 10.0f;
    Human()->NextTargetMapHero();
    Human()->LastTargetMapHero();
    EXPECT_EQ(Name(Human()->TargetMapHero.Get()), "h1");
    HeroNamed("h1")->Agent->Speed = 0.0f;
    HeroNamed("h1")->Deactiveted = true;
    HeroNamed("h3")->Deactiveted = true;
    // Now the hero stands, but both are held back. With no candidate left the selection is
    // cleared, not kept.
    Human()->NextTargetMapHero();
    EXPECT_EQ(Human()->TargetMapHero.Get(), nullptr);
}

TEST_F(Players, RememberedHeroThatWentToAnotherPlayerIsNotSelectedAgain) {
    Load(R"(MapHeroes="#h1;#h3" TargetMapHero="#h3")");
    DrawPath* moved = HeroNamed("h3");
    Human()->SetTargetMapHero(nullptr);
    // h3 is the last entry, so pop_back removes it. The move is done by hand in all three places:
    // the old list, the new list and the hero's owner. h3 is still the remembered hero, so
    // choosing h1 shows that the owner is checked.
    Human()->MapHeroes.pop_back();
    Enemy()->MapHeroes.emplace_back(moved);
    moved->PlayerController = Enemy();
    Human()->NextTargetMapHero();
    EXPECT_EQ(Name(Human()->TargetMapHero.Get()), "h1");
}

TEST_F(Players, CyclingCastlesMovesFromTheSelectedCastle) {
    Load(R"(MapCastles="#c1;#c2;#c3" TargetMapCastle="#c2")");
    ASSERT_EQ(Human()->TargetMapHero.Get(), nullptr);
    // Starting from c2: next gives c3, next wraps to c1, and last wraps back to c3. With nothing
    // selected, last takes the end of the list, and an empty list clears the selection.
    Human()->NextTargetMapCastle();
    EXPECT_EQ(Name(Human()->TargetMapCastle.Get()), "c3");
    EXPECT_EQ(SpriteOf("castleImage"), "Prefabs/UI/castles/c3");
    Human()->NextTargetMapCastle();
    EXPECT_EQ(Name(Human()->TargetMapCastle.Get()), "c1");
    Human()->LastTargetMapCastle();
    EXPECT_EQ(Name(Human()->TargetMapCastle.Get()), "c3");
    Human()->SetTargetMapCastle(nullptr);
    Human()->LastTargetMapCastle();
    EXPECT_EQ(Name(Human()->TargetMapCastle.Get()), "c3");
    Human()->MapCastles.clear();
    Human()->NextTargetMapCastle();
    EXPECT_EQ(Human()->TargetMapCastle.Get(), nullptr);
}

TEST_F(Players, ComputerPlayersSelectionLeavesTheMapScreenAlone) {
    Load(R"(MapCastles="#c1" TargetMapCastle="#c1")", R"(MapCastles="#c2" TargetMapCastle="#c2")");
    // The enemy selected c2 while loading and started after the human player, yet the picture is
    // still c1.
    EXPECT_EQ(SpriteOf("castleImage"), "Prefabs/UI/castles/c1");
    Enemy()->NextTargetMapCastle();
    EXPECT_EQ(SpriteOf("castleImage"), "Prefabs/UI/castles/c1");
}

TEST_F(Players, SelectionShowsPortraitAndAllowanceOrTheDefaultPortrait) {
    Load(R"(MapHeroes="#h1" TargetMapHero="#h1" MapCastles="#c1")");
    EXPECT_EQ(SpriteOf("heroImage"), "Prefabs/UI/heroes/knight");
    EXPECT_EQ(TextOf("heroSteps"), "50/50");
    EXPECT_TRUE(HeroNamed("h1")->Agent->Enabled());
    EXPECT_TRUE(world->Find("h1-effect", true)->ActiveSelf()) << "the selected hero's marker shows";
    // With a castle selected, dropping the hero resets only the hero's portrait and keeps the
    // castle's picture. The hero also loses its marker, and its agent is switched off.
    Human()->SetTargetMapCastle(CastleNamed("c1"));
    Human()->SetTargetMapHero(nullptr);
    EXPECT_EQ(SpriteOf("heroImage"), PlayerController::DEFAULT_ICON_PATH);
    EXPECT_EQ(SpriteOf("castleImage"), "Prefabs/UI/castles/c1");
    EXPECT_FALSE(HeroNamed("h1")->Agent->Enabled());
    EXPECT_FALSE(world->Find("h1-effect", true)->ActiveSelf());
    Human()->SetTargetMapCastle(nullptr);
    Human()->SetTargetMapHero(nullptr);
    EXPECT_EQ(SpriteOf("castleImage"), PlayerController::DEFAULT_ICON_PATH);
}

TEST_F(Players, AllowanceShowsWholeUnitsNeverBelowZero) {
    struct Case {
        const char* Hero;
        float Left;
        const char* Shown;
    };
    // The fraction is cut off, so 12.9 shows as 12, and anything below zero shows as 0. The second
    // number is the hero's own limit, which is 25 for h2.
    for (Case c : {Case{"h1", -3.7f, "0/50"}, Case{"h1", 12.9f, "12/50"}, Case{"h1", 50.0f, "50/50"},
                   Case{"h2", 10.5f, "10/25"}}) {
        SCOPED_TRACE(std::string(c.Hero) + " with " + std::to_string(c.Left));
        Load(std::string("MapHeroes=\"#") + c.Hero + "\" TargetMapHero=\"#" + c.Hero + "\"");
        // Set after Load, because a loaded hero starts with a full allowance. The text is then
        // redrawn by calling SetUiSteps.
        HeroNamed(c.Hero)->CurrentStrokeRange = c.Left;
        Human()->SetUiSteps();
        EXPECT_EQ(TextOf("heroSteps"), c.Shown);
    }
}

TEST_F(Players, ObjectiveMarkerOfACastleHidesWhileTheHumanPlayerOwnsIt) {
    Load("", "", R"(<Object name="goal" id="goal"/>)");
    MapCastle* castle = CastleNamed("c1");
    castle->TargetEffect = world->Find("goal");
    castle->ForAction = true;
    // Under the enemy the marker shows, as the human player still has to win the castle.
    Enemy()->AddNewMapCastle(castle);
    EXPECT_TRUE(world->Find("goal", true)->ActiveSelf());
    Enemy()->RemoveCastle(castle);
    Human()->AddNewMapCastle(castle);
    // Added twice on purpose: the list must not hold the castle a second time, or it would be paid
    // for twice a day.
    Human()->AddNewMapCastle(castle);
    EXPECT_EQ(Human()->MapCastles.size(), 1u) << "a castle is counted once";
    EXPECT_FALSE(world->Find("goal", true)->ActiveSelf());
    Human()->RemoveCastle(castle);
    EXPECT_TRUE(world->Find("goal", true)->ActiveSelf());
    // No longer an objective: taking the castle hides the marker as before, but losing it must not
    // bring the marker back.
    castle->ForAction = false;
    Human()->AddNewMapCastle(castle);
    Human()->RemoveCastle(castle);
    EXPECT_FALSE(world->Find("goal", true)->ActiveSelf()) << "only an objective shows its marker again";
}

TEST_F(Players, ExceptionListsMakeOneSet) {
    // c1 stands in two of the lists, which must do no harm, and each list alone is enough to make
    // an object an exception. Null is never one.
    Load("", R"(AIExceptions="#c1" AICastlesExceptions="#c2;#c1" AIHeroesExceptions="#h1")");
    EXPECT_TRUE(Enemy()->IsAIException(world->Find("c1")));
    EXPECT_TRUE(Enemy()->IsAIException(world->Find("c2")));
    EXPECT_TRUE(Enemy()->IsAIException(world->Find("h1")));
    EXPECT_FALSE(Enemy()->IsAIException(world->Find("c3")));
    EXPECT_FALSE(Enemy()->IsAIException(nullptr));
}

TEST_F(Players, GoldStopsAtTheTopOfTheIntRangeInsteadOfWrapping) {
    struct Case {
        const char* Label;
        const char* Attributes;
        // A plain function pointer is enough, because the lambdas below capture nothing and get
        // the player as an argument.
        void (*Act)(PlayerController&);
        int Gold;
    };
    // 2147483597 + 50 lands exactly on the largest int, 2147483647. In the case before it the
    // income is 3 * 50 + 100 + 50 = 300, which would go 253 past it. A negative price adds gold,
    // so it needs the same limit.
    const Case cases[] = {
        {"the day's income on the most gold there is", R"(Gold="2147483647")",
         [](PlayerController& p) { p.GetDayGold(); }, INT_MAX},
        {"income over the top", R"(Gold="2147483600" MapCastles="#c1;#c2;#c3" PlayerGoldMines="#m1")",
         [](PlayerController& p) { p.GetDayGold(); }, INT_MAX},
        {"income up to the top", R"(Gold="2147483597")", [](PlayerController& p) { p.GetDayGold(); }, INT_MAX},
        {"a negative price", R"(Gold="2147483647")", [](PlayerController& p) { EXPECT_TRUE(p.TryGetGold(-10)); },
         INT_MAX},
        {"paying everything", R"(Gold="2147483647")", [](PlayerController& p) { EXPECT_TRUE(p.TryGetGold(INT_MAX)); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        Load(c.Attributes);
        c.Act(*Human());
        EXPECT_EQ(Human()->Gold(), c.Gold);
        // The panel must show the limited amount as well, not a sum from before the limit was
        // applied.
        EXPECT_EQ(TextOf("money"), std::to_string(c.Gold));
    }
}
