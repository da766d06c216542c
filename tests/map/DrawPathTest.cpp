/*
 * Sends a hero over an open field by taps or by SetDestination and checks the path it draws, when
 * it runs and where it stops. A first tap gives a destination and, a frame or more later, markers
 * in Points (corners) and Lines (dashes); a second tap within 2 units starts the run. Running uses
 * up CurrentStrokeRange, and markers past it are white and flagged NoStepsForThis. Most checks
 * come after world.Frames, because the path arrives later than the tap.
 */
#include "map/MapScenes.h"
#include "map/MapTestWorld.h"

#include "map/DrawPath.h"
#include "map/MapCastle.h"
#include "map/MapGoldMine.h"
#include "map/PointIndicator.h"
#include "platform/MeshRenderer.h"
#include "platform/NavAgent.h"
#include "platform/Widget.h"
#include "screens/ButtonMeasure.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <gtest/gtest.h>

#include <limits>

using namespace map_scenes;

namespace {
// Must match the position "10 0 10" that Load gives the hero; walked distances and dash positions
// are measured from it.
const glm::vec3 START{10.0f, 0.0f, 10.0f};
// The colour of markers beyond the allowance. The single value fills all four components, alpha
// included.
const glm::vec4 WHITE{1.0f};
// Marks a finish at something foreign, or a stretch of path under threat.
const glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 GREEN{0.0f, 1.0f, 0.0f, 1.0f};

// Needs a marker with a renderer; a null entry, as left by a missing finish template, must be
// checked before calling this.
glm::vec4 ColorOf(SceneObject* marker) { return marker->GetComponent<MeshRenderer>()->SharedMaterial.Color; }
PointIndicator* IndicatorOf(SceneObject* marker) { return marker->GetComponent<PointIndicator>(); }

// The human player's hero "hero" at START on an open field, a second own hero "friend", and a
// computer player with the hero "enemyHero"; extra goes into the scene as it stands.
class HeroOnField : public ::testing::Test {
protected:
    void Load(const std::string& heroAttributes = "", const std::string& extra = "",
              const std::string& enemyAttributes = "") {
        // The fixture has a member called Hero that hides the scene helper of the same name, so
        // the helper is written with its namespace.
        std::string body = std::string(MAIN_CONTROLLER) + FIELD + SCREEN +
                           R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero;#friend"
                                  TargetMapHero="#hero" Color="0 0 1 1"/></Object>
                              <Object name="enemy" id="enemy"><PlayerController MapHeroes="#enemyHero" Color="1 0 0 1" )" +
                           enemyAttributes + "/></Object>" + map_scenes::Hero("hero", "10 0 10", heroAttributes) +
                           map_scenes::Hero("friend", "10 0 40") + map_scenes::Hero("enemyHero", "40 0 40") + extra;
        ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
        // Comes before time advances, so the map screen is already showing when the selected hero
        // first builds its path.
        world.ShowMapScreen();
        world.Advance(0.2);  // start, then the selection's path rebuild
        ASSERT_NE(Hero(), nullptr);
    }
    // Returns null for an unknown name instead of following it, which lets Load report a missing
    // hero as a failed assertion.
    DrawPath* Hero(const std::string& name = "hero") {
        SceneObject* object = world->Find(name, true);
        return object ? object->GetComponent<DrawPath>() : nullptr;
    }
    glm::vec3 Position(const std::string& name = "hero") { return world->Find(name, true)->GetTransform().Position(); }
    // Shows the path to the point (the tap's destination) and lets the path arrive.
    void ShowPathTo(const glm::vec3& point) {
        // With false a first call shows the path and waits; the tests that pass true get a hero
        // that starts by itself once its path is found.
        Hero()->SetDestination(point, false);
        world.Frames(2);
    }
    // Also true at once for a hero that has not started, so tests assert or wait for IsRunnig
    // first.
    bool WaitUntilStopped(double seconds = 10.0) {
        return world.RunUntil([&] { return !Hero()->IsRunnig(); }, seconds);
    }
    // Counts the markers flagged as out of reach. Each entry must exist and carry an indicator.
    int CountNoSteps(const std::vector<Ref<SceneObject>>& markers) {
        int count = 0;
        for (const auto& marker : markers) count += IndicatorOf(marker.Get())->NoStepsForThis ? 1 : 0;
        return count;
    }

    MapTestWorld world{MarkerTemplates()};
};
}  // namespace

TEST_F(HeroOnField, FirstTapShowsThePathSecondTapOnTheSameSpotRuns) {
    Load();
    // Goes through the real input path, from a screen point to the ground, while ShowPathTo skips
    // that and sets the destination directly.
    world.ClickAt({20, 0, 10});
    EXPECT_FALSE(Hero()->IsRunnig());
    EXPECT_NEAR(glm::distance(Hero()->LastHitPoint, glm::vec3(20, 0, 10)), 0.0f, 0.01f);
    EXPECT_TRUE(Hero()->Points().empty()) << "the path comes with the next frame";
    world.Frames(1);
    ASSERT_EQ(Hero()->Points().size(), 2u);
    SceneObject* atHero = Hero()->Points()[0].Get();
    SceneObject* finish = Hero()->Points()[1].Get();
    EXPECT_FALSE(atHero->ActiveSelf()) << "the marker at the hero is hidden";
    EXPECT_EQ(finish->Name, "Finish");
    EXPECT_NEAR(glm::distance(finish->GetTransform().Position(), glm::vec3(20, 0.01f, 10)), 0.0f, 0.01f);
    // Ten units at a spacing of 2 make five pieces, and five pieces have four borders between
    // them; the ends get no dash.
    EXPECT_EQ(Hero()->Lines().size(), 4u);  // 10 units at a spacing of 2
    EXPECT_EQ(IndicatorOf(finish)->PointIndex, 1);
    EXPECT_EQ(IndicatorOf(finish)->Owner(), Hero());

    world.ClickAt({20.5f, 0, 10});  // within 2 of the destination
    EXPECT_TRUE(Hero()->IsRunnig());
    // Checked without a frame in between, so the markers have to go at the moment the run starts.
    EXPECT_TRUE(Hero()->Points().empty()) << "a running hero shows no path";
    ASSERT_TRUE(WaitUntilStopped());
    EXPECT_NEAR(glm::distance(Position(), glm::vec3(20, 0, 10)), 0.0f, 0.2f);
    // The default allowance of 50 less the 10 units walked.
    EXPECT_NEAR(Hero()->CurrentStrokeRange, 40.0f, 0.05f);
    const std::string& steps = world->Find("heroSteps")->GetComponent<Text>()->Value;
    // The remaining allowance lies within 0.05 of 40, so the whole number in the text may come out
    // as 39 or 40.
    EXPECT_TRUE(steps == "39/50" || steps == "40/50") << steps;
}

TEST_F(HeroOnField, TapFartherThanTwoFromTheDestinationOnlyRedraws) {
    Load();
    world.ClickAt({20, 0, 10});
    world.Frames(1);
    // Three units from the first destination, past the limit of 2, so this tap counts as a new
    // first tap.
    world.ClickAt({20, 0, 13});
    EXPECT_FALSE(Hero()->IsRunnig());
    world.Frames(1);
    ASSERT_EQ(Hero()->Points().size(), 2u);
    EXPECT_NEAR(Hero()->Points()[1]->GetTransform().Position().z, 13.0f, 0.05f);
}

TEST_F(HeroOnField, PressesOverWidgetsAndTouchesThatDidNotBeginThisFrameAreIgnored) {
    Load();
    // The true marks the press as lying over a widget, which must keep it from reaching the ground
    // behind.
    world.ClickAt({20, 0, 10}, true);
    world.Frames(1);
    EXPECT_TRUE(Hero()->Points().empty());
    world.TouchAt({20, 0, 10}, Touch::Phases::Moved);
    world.Frames(1);
    EXPECT_TRUE(Hero()->Points().empty());
    // With a touch present the mouse does not count.
    world->Input().MousePressed = true;
    world->Input().MousePosition = world.ScreenPointOf({20, 0, 10});
    world.TouchAt({30, 0, 10}, Touch::Phases::Stationary);
    world.Frames(1);
    EXPECT_TRUE(Hero()->Points().empty());
    // The same kind of touch in its Began phase is accepted, which shows that the phase made the
    // difference in the earlier tries.
    world.TouchAt({20, 0, 10}, Touch::Phases::Began);
    world.Frames(1);
    EXPECT_EQ(Hero()->Points().size(), 2u);
}

TEST_F(HeroOnField, HeroRunningOutOfAllowanceStopsAndShowsTheRestOfThePathAsUnreachable) {
    Load(R"(DefaultMaxStrokeRange="8")");
    ASSERT_FLOAT_EQ(Hero()->CurrentStrokeRange, 8.0f);
    // The end turn button looks at all heroes of the player, so the second one must be spent too
    // before it pulses.
    Hero("friend")->CurrentStrokeRange = 0.0f;
    // The target is 20 units away with an allowance of 8, so the hero has to give up on the way.
    world.ClickAt({30, 0, 10});
    world.Frames(1);
    world.ClickAt({30, 0, 10});
    ASSERT_TRUE(Hero()->IsRunnig());
    ASSERT_TRUE(WaitUntilStopped());
    // The allowance is compared after a tick has moved the hero, so it ends slightly below 0; half
    // a unit is the most accepted here.
    EXPECT_LE(Hero()->CurrentStrokeRange, 0.0f);
    EXPECT_GT(Hero()->CurrentStrokeRange, -0.5f);
    EXPECT_NEAR(glm::distance(Position(), START), 8.0f, 0.5f);
    // The text shows 0 even though the value behind it may be a little negative.
    EXPECT_EQ(world->Find("heroSteps")->GetComponent<Text>()->Value, "0/8");
    // The remaining path is drawn again, all of it beyond the allowance.
    ASSERT_EQ(Hero()->Points().size(), 2u);
    // Even the marker at the hero's feet counts as out of reach once nothing is left.
    EXPECT_EQ(CountNoSteps(Hero()->Points()), 2);
    EXPECT_EQ(ColorOf(Hero()->Points()[1].Get()), WHITE);
    ASSERT_FALSE(Hero()->Lines().empty());
    EXPECT_EQ(CountNoSteps(Hero()->Lines()), static_cast<int>(Hero()->Lines().size()));
    EXPECT_TRUE(world->Find("nextStep")->GetComponent<ButtonMeasure>()->IsMeasuring())
        << "no hero of the human player has allowance left";

    world.ClickAt({30, 0, 10});
    EXPECT_FALSE(Hero()->IsRunnig()) << "without allowance the same spot only shows the path";
}

TEST_F(HeroOnField, EndTurnButtonPulsesOnlyWhenEveryHeroOfThePlayerIsSpent) {
    // Limits the hero alone; the friend keeps its default allowance and so keeps the button quiet.
    Load(R"(DefaultMaxStrokeRange="3")");
    world.Frames(1);
    Hero()->SetDestination({30, 0, 10}, true);
    // The run begins once the path has been found. Without this wait, WaitUntilStopped would
    // return true before the hero had moved.
    ASSERT_TRUE(world.RunUntil([&] { return Hero()->IsRunnig(); }, 1.0));
    ASSERT_TRUE(WaitUntilStopped());
    EXPECT_FALSE(world->Find("nextStep")->GetComponent<ButtonMeasure>()->IsMeasuring()) << "friend can still walk";
}

TEST_F(HeroOnField, PathBeyondTheAllowanceTurnsWhiteFromWhereTheAllowanceEnds) {
    Load(R"(DefaultMaxStrokeRange="20")");
    ShowPathTo({40, 0, 10});  // 30 units
    ASSERT_EQ(Hero()->Points().size(), 2u);
    SceneObject* finish = Hero()->Points()[1].Get();
    EXPECT_TRUE(IndicatorOf(finish)->NoStepsForThis);
    EXPECT_EQ(ColorOf(finish), WHITE);
    EXPECT_FALSE(IndicatorOf(Hero()->Points()[0].Get())->NoStepsForThis);
    const auto& dashes = Hero()->Lines();
    // Thirty units at a spacing of 2 give 15 pieces and so 14 dashes, at 2, 4, up to 28 units from
    // the start.
    ASSERT_EQ(dashes.size(), 14u);
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        // Markers lie 0.01 above the ground, and the start is raised by the same amount so the
        // distance is purely horizontal.
        float along = glm::distance(dashes[i]->GetTransform().Position(), START + glm::vec3(0, 0.01f, 0));
        // The dash at exactly 20 still counts as reachable; the small margin keeps rounding from
        // tipping it over. Dash 9 is green, dash 10 at 22 units is white.
        bool beyond = along > 20.0f + 1e-3f;
        EXPECT_EQ(IndicatorOf(dashes[i].Get())->NoStepsForThis, beyond) << "dash at " << along;
        EXPECT_EQ(ColorOf(dashes[i].Get()), beyond ? WHITE : GREEN) << "dash at " << along;
        EXPECT_EQ(IndicatorOf(dashes[i].Get())->LineIndex, static_cast<int>(i));
        // Dashes carry the index of the corner they lead to, here the finish at index 1, and not
        // the one they start from.
        EXPECT_EQ(IndicatorOf(dashes[i].Get())->PointIndex, 1);
    }
}

TEST_F(HeroOnField, DashesBetweenCornersFollowTheSpacingRoundedToEven) {
    struct Case {
        float Length;
        std::size_t Dashes;
    };
    // The number of pieces is the length over 2, with halves going to the even neighbour, and
    // there is one dash fewer. Length 5 gives 2.5, so 2 pieces and 1 dash; 7 gives 3.5, so 4 and
    // 3; 9 gives 4.5, so 4 and 3; 11 gives 5.5, so 6 and 5; 2.9 gives one piece and no dash.
    for (Case c : {Case{5.0f, 1}, Case{7.0f, 3}, Case{2.9f, 0}, Case{9.0f, 3}, Case{11.0f, 5}}) {
        SCOPED_TRACE("segment of " + std::to_string(c.Length));
        Load();
        ShowPathTo(START + glm::vec3(c.Length, 0, 0));
        ASSERT_EQ(Hero()->Points().size(), 2u);
        ASSERT_EQ(Hero()->Lines().size(), c.Dashes);
        for (std::size_t t = 0; t < c.Dashes; ++t) {
            // The pieces are stretched evenly instead of keeping the exact spacing: for a length
            // of 7 the three dashes sit 1.75, 3.5 and 5.25 units from the start.
            float expected = START.x + c.Length * static_cast<float>(t + 1) / static_cast<float>(c.Dashes + 1);
            EXPECT_NEAR(Hero()->Lines()[t]->GetTransform().Position().x, expected, 1e-3f);
            // The dash's right axis lies along the segment.
            glm::vec3 right = Hero()->Lines()[t]->GetTransform().Right();
            // The absolute value accepts a dash turned by half a circle, which looks the same on
            // the ground.
            EXPECT_NEAR(std::abs(right.x), 1.0f, 1e-4f);
        }
        if (c.Dashes > 0) {
            // The finish continues the numbering of the dashes before it, so its index equals
            // their count.
            EXPECT_EQ(IndicatorOf(Hero()->Points()[1].Get())->LineIndex, static_cast<int>(c.Dashes));
        }
    }
}

TEST_F(HeroOnField, CornerCloserThanDistanceToTheOneBeforeGetsNoMarker) {
    Load();
    ShowPathTo(START + glm::vec3(0.5f, 0, 0));
    // Shows that the agent did find a path, so the single marker comes from the corners' closeness
    // and not from a failed search.
    ASSERT_TRUE(Hero()->Agent->HasPath());
    ASSERT_EQ(Hero()->Points().size(), 1u);
    // The one marker left belongs to the hero's own corner, so it is a plain point and not a
    // finish.
    EXPECT_EQ(Hero()->Points()[0]->Name, "Point");
    EXPECT_TRUE(Hero()->Lines().empty());
}

TEST_F(HeroOnField, DashSpacingOfZeroDrawsCornersWithoutDashesAndSaysSoOnce) {
    // Starts recording before the scene loads, so a message given while loading would be counted
    // too.
    LogRecorder log;
    Load(R"(MinPointDistance="0")");
    ShowPathTo({20, 0, 10});
    // A second path with the same spacing must not repeat the message, hence a count of 1 after
    // two paths.
    ShowPathTo({25, 0, 20});
    EXPECT_EQ(Hero()->Points().size(), 2u);
    EXPECT_TRUE(Hero()->Lines().empty());
    EXPECT_EQ(log.Count("MinPointDistance"), 1);
}

using DamagedPath = HeroOnField;

// A destination far off the map or made of numbers that are not finite finds no path, says so and
// draws nothing; the hero can still be sent somewhere sound afterwards.
TEST_F(DamagedPath, DestinationsFarAwayOrNotFiniteFindNoPathAndSaySo) {
    Load();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (glm::vec3 destination :
         {glm::vec3(1e9f, 0, 1e9f), glm::vec3(1e30f, 0, -1e30f), glm::vec3(nan, 0, 10), glm::vec3(10, inf, 10)}) {
        SCOPED_TRACE(std::to_string(destination.x) + " " + std::to_string(destination.y));
        // A new recorder for each destination, so the message of an earlier one cannot satisfy the
        // check.
        LogRecorder log;
        ShowPathTo(destination);
        EXPECT_TRUE(log.Contains("no path")) << (log.Lines().empty() ? "silent" : log.Lines().front());
        EXPECT_FALSE(Hero()->Agent->HasPath());
        EXPECT_TRUE(Hero()->Lines().empty());
        EXPECT_FALSE(Hero()->IsRunnig());
        // Run after every bad destination in the same scene, so a leftover from it, such as a
        // stored point that is not a number, would show up here.
        ShowPathTo({20, 0, 10});
        EXPECT_EQ(Hero()->Points().size(), 2u) << "a sound destination still gets its path";
    }
}

TEST_F(DamagedPath, DashSpacingTooFineDrawsAtMostTheCapAndSaysSoOnce) {
    LogRecorder log;
    // Ten units at this spacing would ask for about ten million dashes, far more than the cap
    // allows.
    Load(R"(MinPointDistance="0.000001")");
    ShowPathTo({20, 0, 10});
    EXPECT_EQ(Hero()->Points().size(), 2u);
    EXPECT_EQ(Hero()->Lines().size(), static_cast<std::size_t>(DrawPath::MAX_DASHES));
    EXPECT_EQ(log.Count("more than 4096 dashes"), 1);
    // A spacing that is not a number (the loader refuses one; code may still set it) draws none.
    Hero()->MinPointDistance = std::numeric_limits<float>::quiet_NaN();
    ShowPathTo({25, 0, 20});
    EXPECT_EQ(Hero()->Points().size(), 2u);
    EXPECT_TRUE(Hero()->Lines().empty());
    EXPECT_EQ(log.Count("is not above 0"), 1);
}

TEST_F(HeroOnField, FinishMarkerFollowsTheKindOfTarget) {
    struct Case {
        const char* Target;  // object tapped; "" for the ground
        const char* Marker;
        bool Red;
    };
    // Castles and mines without an owner count as foreign, like those of the other player. An own
    // castle has a marker of its own, while an own mine, a friendly hero and a plain obstacle
    // share the default one.
    const Case cases[] = {
        {"", "Finish", false},
        {"castleFree", "ForeignCastleFinish", true},
        {"castleMine", "MyCastleFinish", false},
        {"castleEnemy", "ForeignCastleFinish", true},
        {"enemyHero", "MapUniteFinish", true},
        {"friend", "Finish", false},
        {"mineFree", "GoldMineFinish", true},
        {"mineMine", "Finish", false},
        {"rock", "Finish", false},
    };
    std::string sites = Castle("castleFree", "30 0 30") + Castle("castleMine", "40 0 20") +
                        Castle("castleEnemy", "20 0 50") + Mine("mineFree", "45 0 40") + Mine("mineMine", "25 0 20") +
                        R"(<Object name="rock" id="rock" position="35 0 12"><BoxCollider/></Object>)";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("target ") + (*c.Target ? c.Target : "ground"));
        // Loads the scene again for each target, so no path or ownership carries over from the row
        // before.
        Load("", sites, R"(MapCastles="#castleEnemy")");
        auto* human = world->Find("human")->GetComponent<PlayerController>();
        human->AddNewMapCastle(world->Find("castleMine")->GetComponent<MapCastle>());
        // Added straight to the player's list, which is enough for the mine to count as owned when
        // the marker is chosen.
        human->PlayerGoldMines.emplace_back(world->Find("mineMine")->GetComponent<MapGoldMine>());
        glm::vec3 destination = *c.Target ? Hero()->GetHitPoint(world->Find(c.Target)) : glm::vec3(30, 0, 12);
        ShowPathTo(destination);
        ASSERT_FALSE(Hero()->Points().empty());
        // The finish is the last corner marker; how many corners come before it depends on the way
        // around the obstacles.
        SceneObject* finish = Hero()->Points().back().Get();
        EXPECT_EQ(finish->Name, c.Marker);
        EXPECT_EQ(ColorOf(finish), c.Red ? RED : GREEN);
    }
}

TEST_F(HeroOnField, MissingFinishTemplateFallsBackToTheDefaultAndNoDefaultDrawsNoFinish) {
    {
        // The block gives this half its own recorder, so the counts of the two halves stay apart.
        LogRecorder log;
        Load("", Castle("castleMine", "30 0 30"));
        Hero()->MyCastleFinishPoint = TemplateRef{"map/NoSuchMarker"};
        world->Find("human")->GetComponent<PlayerController>()->AddNewMapCastle(
            world->Find("castleMine")->GetComponent<MapCastle>());
        ShowPathTo(Hero()->GetHitPoint(world->Find("castleMine")));
        ASSERT_EQ(Hero()->Points().size(), 2u);
        EXPECT_EQ(Hero()->Points()[1]->Name, "Finish");
        // Three units away is more than 2, so this redraws the path instead of starting a run and
        // gives the missing template a second chance to be reported.
        ShowPathTo(Hero()->GetHitPoint(world->Find("castleMine")) + glm::vec3(0, 0, -3));
        EXPECT_EQ(log.Count("map/NoSuchMarker"), 1);
    }
    {
        LogRecorder log;
        Load();
        Hero()->DefaultFinishPoint = TemplateRef{};
        ShowPathTo({20, 0, 10});
        ASSERT_EQ(Hero()->Points().size(), 2u);
        // The entry stays in the list as null, which keeps the positions in Points in step with
        // the corners of the path.
        EXPECT_EQ(Hero()->Points()[1].Get(), nullptr) << "no finish marker";
        EXPECT_EQ(world->Find("Finish"), nullptr);
        EXPECT_EQ(Hero()->Lines().size(), 4u) << "the dashes still lead to the destination";
        ShowPathTo({20, 0, 20});
        EXPECT_EQ(log.Count("no finish marker template"), 1);
    }
}

TEST_F(HeroOnField, HeroStopsWhenItReachesItsTargetByKind) {
    struct Case {
        const char* Target;
        glm::vec3 ReferencePoint;  // the point the reach distance is measured from
        float Reach;
    };
    // The reach depends on the kind of target. For the castle it is measured from the gate, 3
    // units south of the castle's position; for the others from the object itself.
    const Case cases[] = {
        {"castle", {30, 0, 27}, 2.0f},  // the garrison point
        {"mine", {40, 0, 10}, 6.0f},
        {"friend", {10, 0, 40}, 4.0f},
        {"rock", {35, 0, 25}, 2.0f},
    };
    std::string sites = Castle("castle", "30 0 30") + Mine("mine", "40 0 10") +
                        R"(<Object name="rock" id="rock" position="35 0 25"><BoxCollider/></Object>)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Target);
        Load("", sites);
        glm::vec3 destination = Hero()->GetHitPoint(world->Find(c.Target));
        ShowPathTo(destination);
        // The same point a second time, which starts the run.
        Hero()->SetDestination(destination, false);
        ASSERT_TRUE(Hero()->IsRunnig());
        ASSERT_TRUE(WaitUntilStopped());
        float distance = glm::distance(Position(), c.ReferencePoint);
        EXPECT_LT(distance, c.Reach);
        // The lower bound proves the stop came from entering the reach: a mine stops the hero
        // between 5.5 and 6 units away. Half a unit allows for the distance covered in the last
        // tick.
        EXPECT_GT(distance, c.Reach - 0.5f) << "stopped on reaching, not at the end of the path";
        EXPECT_EQ(Hero()->LastDestinationTarget(), nullptr) << "the reached target is forgotten";
    }
}

TEST_F(HeroOnField, TargetTappedWhileRunningIsStillRecognisedOnArrival) {
    Load("", Castle("castle", "30 0 30"));
    world.ClickAt({10, 0, 55});
    world.Frames(1);
    world.ClickAt({10, 0, 55});
    // Far enough into the walk of 45 units that the hero is on the move, and well before its end.
    world.Frames(20);
    ASSERT_TRUE(Hero()->IsRunnig());
    world.ClickAt({30, 2, 30});  // the castle's top
    EXPECT_FALSE(Hero()->IsRunnig()) << "a new destination stops the hero";
    // The target kept is the castle's gate rather than the castle that was tapped, since arrival
    // is measured from there.
    EXPECT_EQ(Hero()->LastDestinationTarget(), world->Find("castle-gate"));
    world.Frames(1);
    world.ClickAt({30, 2, 30});
    ASSERT_TRUE(Hero()->IsRunnig());
    ASSERT_TRUE(WaitUntilStopped());
    // The reach at a gate is 2, so stopping between 1.5 and 2 shows that the castle was recognised
    // although it was first tapped during a run.
    EXPECT_GT(glm::distance(Position(), glm::vec3(30, 0, 27)), 1.5f);
    EXPECT_LT(glm::distance(Position(), glm::vec3(30, 0, 27)), 2.0f);
}

TEST_F(HeroOnField, HeroInBattleIgnoresTapsAndRun) {
    Load();
    Hero()->InBattle = true;
    world.ClickAt({20, 0, 10});
    world.Frames(1);
    EXPECT_TRUE(Hero()->Points().empty());
    EXPECT_FALSE(Hero()->Agent->HasPath());
    Hero()->InBattle = false;
    ShowPathTo({20, 0, 10});
    // The path is already shown, so Run has all it needs and is refused because of the battle
    // alone.
    Hero()->InBattle = true;
    Hero()->Run();
    EXPECT_FALSE(Hero()->IsRunnig());
}

TEST_F(HeroOnField, HeroStartedWithoutAllowanceStopsAtTheFirstTickItHasMoved) {
    Load();
    ShowPathTo({30, 0, 10});
    Hero()->CurrentStrokeRange = 0.0f;
    // Starting through the controller skips the allowance check that a tap makes, so the hero does
    // begin to run with 0 left.
    MainController::CurrentMainController->TargetHeroRun();
    ASSERT_TRUE(Hero()->IsRunnig());
    world.Frames(3);
    EXPECT_FALSE(Hero()->IsRunnig());
    // The allowance is checked after a move, so the hero gets a little way before it stops, but
    // less than half a unit.
    float walked = glm::distance(Position(), START);
    EXPECT_GT(walked, 0.0f);
    EXPECT_LT(walked, 0.5f);
}

TEST_F(HeroOnField, ComputerHeroThatRunsOutDuringTheHumanTurnGetsItsAllowanceBack) {
    // Gives the computer player a selected hero while the turn is still the human player's.
    Load("", "", R"(TargetMapHero="#enemyHero")");
    DrawPath* enemy = Hero("enemyHero");
    enemy->MaxStrokeRange = 5.0f;
    // Asks for far more than fits; the refill stops at the new maximum of 5.
    enemy->RestoreHeroSteps(100.0f);
    enemy->SetDestination({40, 0, 20}, true);
    ASSERT_TRUE(world.RunUntil([&] { return enemy->IsRunnig(); }, 1.0));
    ASSERT_TRUE(world.RunUntil([&] { return !enemy->IsRunnig(); }, 5.0));
    // A human hero would end near 0 here; this one is filled up to 5 again as soon as it runs out.
    EXPECT_FLOAT_EQ(enemy->CurrentStrokeRange, 5.0f);
    // The target is 20 units away, so the hero walked one full allowance and did not carry on with
    // the refilled one.
    EXPECT_NEAR(glm::distance(Position("enemyHero"), glm::vec3(40, 0, 40)), 5.0f, 0.5f);
}

TEST_F(HeroOnField, ReselectedHeroShowsItsPathAgain) {
    Load();
    world.ClickAt({20, 0, 25});
    world.Frames(1);
    ASSERT_EQ(Hero()->Points().size(), 2u);
    auto* human = world->Find("human")->GetComponent<PlayerController>();
    // With two heroes in the list, one call selects the friend and a second call comes back to the
    // first.
    human->NextTargetMapHero();
    EXPECT_EQ(human->TargetMapHero.Get(), Hero("friend"));
    EXPECT_TRUE(Hero()->Points().empty());
    // Deselecting also switches the hero's agent off, so the path has to be searched again on the
    // way back.
    EXPECT_FALSE(Hero()->Agent->Enabled());
    human->NextTargetMapHero();
    ASSERT_EQ(human->TargetMapHero.Get(), Hero());
    // The path is rebuilt from the remembered destination a moment after the selection, not during
    // the call.
    world.Advance(0.2);
    ASSERT_EQ(Hero()->Points().size(), 2u);
    EXPECT_NEAR(glm::distance(Hero()->Points()[1]->GetTransform().Position(), glm::vec3(20, 0.01f, 25)), 0.0f, 0.05f);
}

TEST_F(HeroOnField, ThreatenedStretchOfPathTurnsRedFromTheTouchedMarkerOn) {
    Load(R"(DefaultMaxStrokeRange="20")");
    ShowPathTo({40, 0, 10});
    const auto& dashes = Hero()->Lines();
    ASSERT_EQ(dashes.size(), 14u);
    // Dash 5 lies 12 units along the path. Dashes 5 to 9 turn red, 0 to 4 before it stay green,
    // and 10 to 13 are past the allowance of 20.
    Hero()->SetAttackMaterialForPath(IndicatorOf(dashes[5].Get()));
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        bool beyond = IndicatorOf(dashes[i].Get())->NoStepsForThis;
        // Being out of reach outranks the threat, so the order of the two conditions matters.
        glm::vec4 expected = beyond ? WHITE : (i >= 5 ? RED : GREEN);
        EXPECT_EQ(ColorOf(dashes[i].Get()), expected) << "dash " << i;
    }
    EXPECT_EQ(ColorOf(Hero()->Points()[1].Get()), WHITE) << "beyond the allowance stays white";
    Hero()->SetAttackMaterialForPath(nullptr);  // a marker without an indicator changes nothing
}

TEST_F(HeroOnField, HeroWhoseHeroUnitIsDeadHasHalfTheAllowance) {
    // Written out here because Load has no way to set the hit points of the hero unit; the
    // trailing 0 makes that unit dead.
    std::string body =
        std::string(MAIN_CONTROLLER) + FIELD +
        R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#hero" TargetMapHero="#hero"/></Object>)" +
        map_scenes::Hero("hero", "10 0 10", R"(DefaultMaxStrokeRange="40")", 0);
    ASSERT_TRUE(world->LoadSceneFromText(Scene(body)));
    world.Frames(1);
    EXPECT_FLOAT_EQ(Hero()->GetMaxStrokeRange(), 20.0f);
    EXPECT_FLOAT_EQ(Hero()->CurrentStrokeRange, 20.0f);
    Hero()->CurrentStrokeRange = 3.0f;
    // The refill is capped by the halved maximum: 3 + 100 ends at 20, not at the 40 of the
    // attribute.
    Hero()->RestoreHeroSteps(100.0f);
    EXPECT_FLOAT_EQ(Hero()->CurrentStrokeRange, 20.0f);
}
