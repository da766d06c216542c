/*
 * Plays a small mission game headless and checks what the turn code tells its map presenter, and
 * in which order. MapGame builds the scene text, and Load puts it into the world, attaches the
 * recorder and runs the first frames. The tests then act through taps, direct calls on heroes and
 * players, or NextPlayersExecute, and compare the text lines the recorder has gathered. Clearing
 * the recorder before an action leaves only that action's lines, so checks on the first or last
 * event depend on it. The last test builds its own world without a presenter and reads the scene's
 * widgets instead.
 */
#include "map/MapEventRecorder.h"
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "map/DrawPath.h"
#include "map/MapInput.h"
#include "map/MapShop.h"
#include "platform/NavAgent.h"
#include "platform/Widget.h"
#include "screens/ButtonMeasure.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

using namespace map_scenes;

namespace {
// The human player's heroes "hero" (with a bag) and "hero2", a castle and a mine; a computer
// player with the hero "orc", held back so that the computer's turns pass without moves; a shop
// with goods east of "hero" and a neutral squad north-east of it; the full map screen.
std::string MapGame(const std::string& heroAttributes) {
    std::string hero = Hero("hero", "10 0 10", heroAttributes);
    // The 11 is the length of "<NavAgent/>", whose first match is on the hero object itself, so
    // the bag lands beside its DrawPath. If Hero() stops writing exactly this text, find gives
    // npos and replace throws std::out_of_range.
    hero.replace(hero.find("<NavAgent/>"), 11, "<NavAgent/><Inventory/>");
    // The attributes go to both human heroes but not to "orc". The first literal is wrapped in
    // std::string because two character pointers cannot be joined with +.
    return Scene(
        std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero;#hero2"
                        TargetMapHero="#hero" MapCastles="#castle" TargetMapCastle="#castle" PlayerGoldMines="#mine" Color="0 0 1 1"/></Object>
                    <Object name="orcs" id="orcs"><PlayerController MapHeroes="#orc" TargetMapHero="#orc"
                        MapCastles="#orcCastle" TargetMapCastle="#orcCastle" Color="1 0 0 1"/></Object>)" +
        hero + Hero("hero2", "10 0 40", heroAttributes) + Hero("orc", "50 0 50", "Deactiveted=\"true\"") +
        Castle("castle", "10 0 25") + Castle("orcCastle", "50 0 30") + Mine("mine", "50 0 10") +
        R"(<Object name="shop" id="shop" position="20 0 10"><MapShop/><Inventory/><BoxCollider Size="3 3 3"/></Object>
                    <Object name="bandits" id="bandits" position="30 0 30"><MapUnite Name="bandits"/><BoxCollider Size="1 2 1"/>
                      <Object name="bandits-squad"><UniteSquad/><Object name="bandit"><UniteProperties Hp="20"/></Object></Object>
                    </Object>)");
}

// A mission game whose presenter is an event recorder (attached the way MapView attaches itself:
// after loading, before the first frame).
class MapPresenterCalls : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it. The 0.2 seconds are
    // about 12 frames of 1/60, in which the game's start sends its first events to the recorder.
    void Load(const std::string& heroAttributes = "") {
        ASSERT_TRUE(world->LoadSceneFromText(MapGame(heroAttributes)));
        Main()->SetPresenter(&recorder);
        world.Advance(0.2);
    }
    MainController* Main() { return MainController::CurrentMainController.Get(); }
    PlayerController* Player(const std::string& name) { return world->Find(name)->GetComponent<PlayerController>(); }
    DrawPath* HeroNamed(const std::string& name) { return world->Find(name, true)->GetComponent<DrawPath>(); }
    // Waits in two stages, since the hero need not be running yet when SetDestination returns;
    // with the second wait alone, a hero that has not set off would count as arrived. The result
    // is false if it does not start within 1 second or still runs 10 seconds later. True means
    // only that it stopped, perhaps short of the goal.
    bool Walk(DrawPath* hero, const glm::vec3& to) {
        hero->SetDestination(to, true);
        return world.RunUntil([&] { return hero->IsRunnig(); }, 1.0) &&
               world.RunUntil([&] { return !hero->IsRunnig(); }, 10.0);
    }

    // Members are destroyed in reverse order of declaration, so this one has to stay above the
    // world.
    MapEventRecorder recorder;  // outlives the world it is attached to
    MapTestWorld world{MarkerTemplates()};
};
}  // namespace

TEST_F(MapPresenterCalls, TheSelectionAtTheStartShowsThePortraitTheCastleAndTheAllowance) {
    Load();
    // Comparing the whole list also proves that the line came exactly once.
    EXPECT_EQ(recorder.Starting("ResourcesChanged"), (std::vector<std::string>{"ResourcesChanged gold=500 day=1"}));
    EXPECT_EQ(recorder.Count("HeroPortraitShown Prefabs/UI/heroes/knight"), 1);
    EXPECT_EQ(recorder.Count("CastlePictureShown Prefabs/UI/castles/castle"), 1);
    EXPECT_EQ(recorder.Count("AllowanceShown 50/50"), 1);
    EXPECT_TRUE(recorder.Starting("DayStarted").empty()) << "day 1 begins without the day panel";
    EXPECT_TRUE(recorder.Starting("CastlePictureShown Prefabs/UI/castles/orcCastle").empty())
        << "the computer player's selection stays off the map screen";
}

TEST_F(MapPresenterCalls, ANewDayShowsTheDayPanelWithTheIncomeOnceTheGoldIsPaid) {
    Load();
    recorder.Clear();
    Main()->NextPlayersExecute();
    ASSERT_FALSE(recorder.Events().empty());
    EXPECT_EQ(recorder.Events().front(), "EndTurnPulse off");
    // No frame has run since NextPlayersExecute, so these are the events of the call itself. Debug
    // lines are dropped from a copy, as one of them could otherwise be the last entry.
    std::vector<std::string> shown = recorder.Events();
    // rfind with position 0 tries only the start of the string, which makes it a prefix test.
    std::erase_if(shown, [](const std::string& event) { return event.rfind("DebugLine", 0) == 0; });
    EXPECT_EQ(shown.back(), "EnemyTurnShown on") << "the computer player's turn runs in a later step";
    // RunUntil looks at the condition before each frame, so it stops right after the frame in
    // which Day becomes 2. The events checked below must have arrived by then.
    ASSERT_TRUE(world.RunUntil([&] { return Main()->Day == 2; }, 120.0));

    // Only the human player's gold reaches the resources panel.
    EXPECT_EQ(recorder.Starting("ResourcesChanged"), (std::vector<std::string>{"ResourcesChanged gold=700 day=2"}));
    // The income of 200 explains the gold above: 500 + 200 = 700.
    EXPECT_EQ(recorder.Starting("DayStarted"),
              (std::vector<std::string>{"DayStarted human day=2 income=200 castles=1 mines=1"}));
    int paid = recorder.IndexOf("ResourcesChanged gold=700 day=2");
    int panel = recorder.IndexOf("DayStarted human day=2 income=200 castles=1 mines=1");
    int banner = recorder.IndexOf("EnemyTurnShown off");
    int message = recorder.IndexOf("UserLine Day 2. It's your turn.");
    // The four comparisons form one chain: gold paid, day panel, banner off, message, portrait.
    EXPECT_LT(paid, panel);
    EXPECT_LT(panel, banner) << "the banner goes once the day panel is open";
    EXPECT_LT(banner, message);
    EXPECT_GT(recorder.IndexOf("HeroPortraitShown Prefabs/UI/heroes/knight"), message)
        << "the remembered hero is selected again after the day's message";
}

TEST_F(MapPresenterCalls, ThePulseStartsOnlyWhenEveryHeroHasWalkedItsFill) {
    // Each hero gets a fill of 5 but is sent 30 units, for example from x = 10 to x = 40, so it
    // stops because the fill is used up.
    Load(R"(DefaultMaxStrokeRange="5")");
    ASSERT_TRUE(Walk(HeroNamed("hero"), {40, 0, 10}));
    EXPECT_LE(HeroNamed("hero")->CurrentStrokeRange, 0.0f);
    EXPECT_EQ(recorder.Count("EndTurnPulse on"), 0) << "hero2 has not walked yet";
    EXPECT_EQ(recorder.Starting("AllowanceShown").back(), "AllowanceShown 0/5");

    Player("human")->SetTargetMapHero(HeroNamed("hero2"));
    ASSERT_TRUE(Walk(HeroNamed("hero2"), {40, 0, 40}));
    // The recorder has not been cleared since loading, so this counts the pulses of the whole
    // test.
    EXPECT_EQ(recorder.Count("EndTurnPulse on"), 1);
    EXPECT_EQ(recorder.Starting("AllowanceShown").back(), "AllowanceShown 0/5");

    recorder.Clear();
    Main()->NextPlayersExecute();
    EXPECT_EQ(recorder.Events().front(), "EndTurnPulse off");
}

TEST_F(MapPresenterCalls, AShopVisitOpensTheShopForTheHumanPlayersHeroOnly) {
    Load();
    // The first tap plans the path to the shop and the second, at the same point, sets the hero
    // walking.
    world.ClickAt({20, 0, 10});
    world.Frames(1);
    world.ClickAt({20, 0, 10});
    ASSERT_TRUE(world.RunUntil([&] { return recorder.Count("ShopOpened hero shop") > 0; }, 10.0));
    EXPECT_EQ(recorder.Count("ShopOpened hero shop"), 1);

    recorder.Clear();
    DrawPath* orc = HeroNamed("orc");
    // MapGame gives a bag only to "hero". With one added here, a missing bag cannot be the reason
    // that no shop opens for "orc".
    orc->Object().AddComponent<Inventory>();
    // "orc" is held back and will not walk here by itself, so it is put down half a unit outside
    // the shop's box (z = 11.5) and ReachTo is called directly.
    orc->GetTransform().SetPosition({20, 0, 12});
    MapShop* shop = world->Find("shop")->GetComponent<MapShop>();
    EXPECT_TRUE(shop->ReachTo(orc, &shop->Object())) << "the computer's hero arrives";
    EXPECT_TRUE(recorder.Starting("ShopOpened").empty()) << "but no screen opens for it";
}

TEST_F(MapPresenterCalls, TappingANeutralSquadNamesItAndItsLabelShowsWithThePath) {
    Load();
    recorder.Clear();
    world.ClickAt({30, 0, 30});
    world.Frames(2);
    // This is the complete list for three frames, so an extra event fails the test too. The tap
    // first lets go of the old targets, even when there were none, and then names the new squad.
    EXPECT_EQ(recorder.Events(),
              (std::vector<std::string>{"SquadTargeted none", "CatacombsTargeted none", "SquadTargeted bandits",
                                        "SquadLabelHidden", "TargetLabelsShown"}));
    EXPECT_EQ(HeroNamed("hero")->LastDestinationTarget2(), world->Find("bandits")->GetComponent<MapUnite>());

    recorder.Clear();
    world.ClickAt({20, 0, 30});  // the ground
    // Only the first two events are fixed here; at() throws if fewer came, where an index would
    // read past the end.
    EXPECT_EQ(recorder.Events().at(0), "SquadTargeted none") << "a new tap lets go of the squad";
    EXPECT_EQ(recorder.Events().at(1), "CatacombsTargeted none");
}

TEST_F(MapPresenterCalls, ReselectingAHeroAimedAtASquadShowsItsLabelAtOnce) {
    Load();
    DrawPath* hero = HeroNamed("hero");
    hero->SetDestination(hero->GetHitPoint(world->Find("bandits")), false);
    world.Frames(2);
    // Dropping the selection first makes the next call a real change of hero, and clearing
    // afterwards leaves only what the reselection causes.
    Player("human")->SetTargetMapHero(nullptr);
    recorder.Clear();
    Player("human")->SetTargetMapHero(hero);
    // Leaves time for the delayed path update plus about three frames, so a repeated label would
    // be counted as well.
    world.Advance(DrawPath::UPDATE_PATH_DELAY + 0.05);
    EXPECT_EQ(recorder.Count("SquadTargeted bandits now"), 1);
}

TEST_F(MapPresenterCalls, TheDebugLogCountsOnlyTheLinesThePresenterTook) {
    Load();
    // The game's start wrote the first turn's line already.
    const std::size_t before = recorder.Starting("DebugLine").size();
    ASSERT_GE(before, 1u);
    EXPECT_NE(recorder.Starting("DebugLine").front().find("Turn of player human"), std::string::npos);
    recorder.DebugLogShown = false;
    MainController::DebugLog("unseen");
    recorder.DebugLogShown = true;
    MainController::DebugLog("a");
    MainController::DebugLog("b");
    std::vector<std::string> lines = recorder.Starting("DebugLine");
    // The recorder keeps the refused line too, hence three more lines. If "unseen" carries number
    // 2, "a" carries 2 again and "b" carries 3.
    ASSERT_EQ(lines.size(), before + 3);
    // stoi reads the digits after the prefix and stops at the space before the text.
    int first = std::stoi(lines[before].substr(std::string("DebugLine ").size()));
    EXPECT_EQ(lines[before + 1], "DebugLine " + std::to_string(first) + " a")
        << "the refused line kept its number free";
    EXPECT_EQ(lines[before + 2], "DebugLine " + std::to_string(first + 1) + " b");
}

// Taps are commands of the human player only: every player carries one MapInput, and the
// computer player's selected hero and a hero in battle ignore taps.
TEST_F(MapPresenterCalls, OnlyTheHumanPlayersSelectedHeroTakesTaps) {
    Load();
    for (const char* player : {"human", "orcs"}) {
        int inputs = 0;
        // The scene text names no MapInput, so those counted here were added by the game's own
        // code.
        for (const auto& component : world->Find(player)->Components())
            inputs += dynamic_cast<MapInput*>(component.get()) ? 1 : 0;
        EXPECT_EQ(inputs, 1) << player;
    }
    glm::vec3 orcDestination = HeroNamed("orc")->Agent->Destination();
    world.ClickAt({20, 0, 30});
    // The tap passes through screen coordinates and a navigation mesh with cells of 0.5, so the
    // destination is compared with a tolerance. The orc's must stay exactly equal.
    EXPECT_LT(glm::distance(HeroNamed("hero")->Agent->Destination(), glm::vec3(20, 0, 30)), 0.5f);
    EXPECT_EQ(HeroNamed("orc")->Agent->Destination(), orcDestination);

    HeroNamed("hero")->InBattle = true;
    world.ClickAt({30, 0, 20});
    // The ignored tap at (30,0,20) lies about 14 units from the earlier destination, far beyond
    // the tolerance.
    EXPECT_LT(glm::distance(HeroNamed("hero")->Agent->Destination(), glm::vec3(20, 0, 30)), 0.5f)
        << "a hero in battle takes no taps";
}

// A game without a presenter, as in a headless run: the days go by and the map screen that the
// scene holds is never touched.
TEST(HeadlessMapGame, PlaysDaysWithoutTouchingTheMapScreen) {
    MapTestWorld world{MarkerTemplates()};
    ASSERT_TRUE(world->LoadSceneFromText(MapGame("")));
    world.Advance(0.2);
    MainController* main = MainController::CurrentMainController.Get();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Presenter(), nullptr);
    PlayerController* human = world->Find("human")->GetComponent<PlayerController>();
    DrawPath* hero = world->Find("hero")->GetComponent<DrawPath>();
    // The same two taps as in the shop test, so the hero's visit to the shop also runs with a null
    // presenter.
    world.ClickAt({20, 0, 10});
    world.Frames(1);
    world.ClickAt({20, 0, 10});
    ASSERT_TRUE(world.RunUntil([&] { return hero->IsRunnig(); }, 1.0)) << "taps still command the hero";
    ASSERT_TRUE(world.RunUntil([&] { return !hero->IsRunnig(); }, 10.0));
    // Each day must have begun before the next turn is ended. Two day changes bring two incomes,
    // so 500 + 2 * 200 = 900.
    for (int day = 2; day <= 3; ++day) {
        main->NextPlayersExecute();
        ASSERT_TRUE(world.RunUntil([&] { return main->Day == day; }, 120.0)) << "day " << day;
    }
    EXPECT_EQ(human->Gold(), 500 + 2 * 200);
    // The true argument matters for "dayNumber" and "goldProfit", which lie inside the inactive
    // day panel.
    auto text = [&](const char* name) { return world->Find(name, true)->GetComponent<Text>()->Value; };
    for (const char* name : {"money", "days", "heroSteps", "dayNumber", "goldProfit", "userConsole", "debugConsole"})
        EXPECT_EQ(text(name), "") << name;
    EXPECT_EQ(world->Find("heroImage")->GetComponent<Image>()->Sprite, "");
    EXPECT_FALSE(world->Find("dayPanel", true)->ActiveSelf());
    EXPECT_FALSE(world->Find("enemyPanel", true)->ActiveSelf());
    EXPECT_FALSE(world->Find("nextStep")->GetComponent<ButtonMeasure>()->IsMeasuring());
}
