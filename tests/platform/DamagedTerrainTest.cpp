/*
 * Gives terrain, rays and number fields values that are out of range, not finite or incomplete,
 * and checks that each case ends in a defined result: a fallback with a warning, a feature left
 * out, a miss, or a field left as it was. Scenes in text show what the loader lets through, and
 * one test sets fields from code to bring in the NaN and infinity that the loader refuses. Terrain
 * is checked through its own height and grid queries and through physics rays, so the two views of
 * the ground have to agree.
 */
#include "support/TestWorld.h"

#include "platform/Physics.h"
#include "platform/RaySpan.h"
#include "platform/Terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {
// NaN fails every ordered comparison, so a check such as "value <= 0" lets it pass. That is why it
// has rows of its own beside zero and negative values.
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
const float INFINITE = std::numeric_limits<float>::infinity();

// A scene whose only ground is a terrain with these attributes and hills (a coarse navigation
// mesh over it, quick to build).
std::string TerrainScene(const std::string& attributes, const std::string& inside = "",
                         const std::string& navCellSize = "1") {
    // The arguments are pasted in as raw XML, so a row can hold text that is no valid number, such
    // as nan.
    return R"(<Scene name="damaged"><Object name="nav"><NavMeshSettings CellSize=")" + navCellSize +
           R"(" CellHeight="0.2"/></Object><Object name="ground" tag="Map"><Terrain )" + attributes + ">" + inside +
           "</Terrain></Object></Scene>";
}
}  // namespace

// Each damaged terrain loads, says what it refused, and builds a grid of a sensible size.
TEST(DamagedContent, TerrainValuesOutOfRangeFallBackWithAWarning) {
    struct Case {
        std::string Label;
        std::string Attributes;
        std::string Message;  // part of the warning; empty when none is due
        // The spacing expected after any fallback, which may differ from the CellSize in the
        // attributes.
        float Step;
        int Columns;
        int Rows;
        // Raised for the terrain 100000 long: cells of 1 would put 100000 navigation cells along
        // it, cells of 50 only 2000.
        std::string NavCellSize = "1";
    };
    // Columns and rows are the size divided by the step, rounded up. The fair terrain gives 60 /
    // 1.5 = 40 and 40 / 1.5 = 26.7, so 27. A refused CellSize falls back to 2, hence 100 / 2 = 50,
    // and a refused Size to 300, hence 150. The long terrain needs a step of 100000 / 512, about
    // 195, to stay at 512 columns, and its width of 10 then fits in one row.
    const Case cases[] = {
        {"a fine cell", R"(Size="100 100" CellSize="0.01")", "CellSize 0.01 gives more than 512 cells", 2, 50, 50},
        {"a finer cell, whose count overflows", R"(Size="100 100" CellSize="0.0001")", "CellSize 0.0001 gives", 2, 50,
         50},
        {"a cell of no size", R"(Size="100 100" CellSize="0")", "CellSize 0 is not a number above 0", 2, 50, 50},
        {"a negative cell", R"(Size="100 100" CellSize="-1")", "CellSize -1 is not a number above 0", 2, 50, 50},
        {"a cell larger than the ground", R"(Size="100 100" CellSize="1e30")", "CellSize 1e+30 is larger", 2, 50, 50},
        {"a cell that is not a number", R"(Size="100 100" CellSize="nan")", "CellSize: \"nan\" is not a number", 2, 50,
         50},
        {"a long terrain takes the finest cell within the cap", R"(Size="100000 10" CellSize="2")",
         "CellSize 2 gives more than 512", 100000.0f / 512, 512, 1, "50"},
        // The loader refuses a size outside its field's bounds, and the terrain keeps its 300 x 300.
        {"a terrain of negative size", R"(Size="0 -5" CellSize="2")", "Size: -5 is outside 0 to 1000000", 2, 150, 150},
        {"a terrain of no size", R"(Size="0 0" CellSize="2")", "Size 0 0 is not above 0", 2, 150, 150},
        {"a terrain too large to walk", R"(Size="1e30 60" CellSize="2")", "is outside 0 to 1000000", 2, 150, 150},
        {"a fair terrain", R"(Size="60 40" CellSize="1.5")", "", 1.5f, 40, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TestWorld world;
        LogRecorder log;
        ASSERT_TRUE(world->LoadSceneFromText(TerrainScene(c.Attributes, "", c.NavCellSize)));
        const Terrain* terrain = world->FindFirst<Terrain>();
        ASSERT_NE(terrain, nullptr);
        EXPECT_NEAR(terrain->Step(), c.Step, 1e-3f);
        EXPECT_EQ(terrain->Columns(), c.Columns);
        EXPECT_EQ(terrain->Rows(), c.Rows);
        // Looks for the terrain's own prefix rather than an empty log, so a message from another
        // part of the scene does not fail the row.
        if (c.Message.empty())
            EXPECT_FALSE(log.Contains("Terrain on")) << (log.Lines().empty() ? "" : log.Lines().front());
        else
            EXPECT_TRUE(log.Contains(c.Message)) << (log.Lines().empty() ? "no warning" : log.Lines().front());
        // The ground is still there to stand on and to hit.
        auto hit = world->GetPhysics().Raycast(Ray{{5, 50, 5}, {0, -1, 0}});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->Point.y, 0.0f, 1e-3f);
    }
}

// Values the loader cannot give (numbers that are not finite) still reach the terrain from code.
TEST(DamagedContent, HillsAndBandsWithValuesOutOfRangeAreLeftOut) {
    TestWorld world;
    LogRecorder log;
    SceneObject* ground = world->CreateObject("ground");
    // Keeps the terrain from waking as soon as it is added, when it would build its grid from
    // default values instead of those set below.
    ground->SetActive(false);
    auto* terrain = ground->AddComponent<Terrain>();
    terrain->Size = {100, 100};
    terrain->CellSize = NOT_A_NUMBER;
    terrain->BaseHeight = INFINITE;
    terrain->WaterLevel = 1e20f;
    // Messages name an entry by its place in the list, so the order matters here: hill 0 is sound,
    // hill 1 has an extreme height and hill 2 a radius that is NaN.
    terrain->Hills = {{{20, 20}, 10, 4}, {{60, 60}, 10, 1e30f}, {{70, 20}, NOT_A_NUMBER, 3}};
    // Only the last river is sound. The first has an infinite width, and the second has an extreme
    // last value, the depth that lowers the ground by 2 in the sound one.
    terrain->Rivers = {
        {{{0, 50}, {100, 50}}, INFINITE, 2}, {{{50, 0}, {50, 100}}, 4, -1e20f}, {{{0, 90}, {100, 90}}, 4, 2}};
    terrain->Roads = {{{{0, 80}, {NOT_A_NUMBER, 80}}, 4, 1}};
    ground->SetActive(true);  // wakes the terrain, which builds its grid
    EXPECT_TRUE(log.Contains("CellSize nan is not a number above 0; using 2"));
    EXPECT_TRUE(log.Contains("BaseHeight inf is not a finite number within 100000; using 0"));
    EXPECT_TRUE(log.Contains("WaterLevel 1e+20 is not a finite number"));
    EXPECT_TRUE(log.Contains("Hills[1] has a Center, Radius or Height"));
    EXPECT_TRUE(log.Contains("Hills[2] has a Center, Radius or Height"));
    EXPECT_TRUE(log.Contains("Rivers[0] has Points or a Width"));
    EXPECT_TRUE(log.Contains("Rivers[1] has Points or a Width"));
    EXPECT_TRUE(log.Contains("Roads[0] has Points or a Width"));
    EXPECT_FALSE(log.Contains("Rivers[2]"));
    EXPECT_EQ(terrain->Columns(), 50);
    EXPECT_NEAR(terrain->HeightAt(20, 20), 4.0f, 1e-3f) << "the sound hill stays";
    EXPECT_NEAR(terrain->HeightAt(30, 90), -2.0f, 1e-3f) << "the sound river stays";
    // The points lie, in order, on hill 1, hill 2, river 0, river 1 and the road, and clear of the
    // sound hill and river. A height of exactly 0 also shows that the infinite BaseHeight fell
    // back to 0.
    for (glm::vec2 at : {glm::vec2(60, 60), glm::vec2(70, 20), glm::vec2(30, 50), glm::vec2(50, 20), glm::vec2(30, 80)})
        EXPECT_EQ(terrain->HeightAt(at.x, at.y), 0.0f) << "nothing left of what was refused at " << at.x << " " << at.y;
    // Physics has to meet the hill at the same height that HeightAt gave for this point.
    auto hit = world->GetPhysics().Raycast(Ray{{20, 50, 20}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->Point.y, 4.0f, 1e-3f);
}

// Rays from far away, or made of numbers that are not finite, end at once: with a hit on the
// ground, or with none.
TEST(DamagedContent, TerrainRaysFromFarAwayOrNotFiniteEnd) {
    TestWorld world;
    ASSERT_TRUE(world->LoadSceneFromText(TerrainScene(
        R"(Size="300 300" CellSize="2")", R"(<Hills><Hill Center="100 100" Radius="20" Height="6"/></Hills>)")));
    const Terrain* terrain = world->FindFirst<Terrain>();
    ASSERT_NE(terrain, nullptr);
    const glm::vec3 slant = glm::normalize(glm::vec3(1, -1, 1));
    const glm::vec3 hillTop(100, 6, 100);
    struct Case {
        std::string Label;
        Ray Cast;
        // Infinity is a valid value here and means no limit, while NaN makes the ray miss.
        float MaxDistance;
        bool Hits;
        glm::vec3 Point;  // where it hits
        float Tolerance;  // a float holds a billion to 64 units, so the far rays land less exactly
    };
    // The tap starts at 100, 40, 60 and heads along 0, -34, 40, which leads exactly to the hill
    // top at 100, 6, 100. The level ray passes at z 200, far from the hill, which ends at z 120,
    // and stays 0.5 above flat ground. The ray that falls short covers 1e8 of the 1e9 units down.
    const Case cases[] = {
        {"straight down from a billion units up", {{200, 1e9f, 200}, {0, -1, 0}}, INFINITE, true, {200, 0, 200}, 64},
        {"slanting down from a billion units away", {hillTop - slant * 1e9f, slant}, INFINITE, true, hillTop, 128},
        {"straight down from 1e30 up", {{200, 1e30f, 200}, {0, -1, 0}}, INFINITE, true, {200, 0, 200}, 1},
        {"level from 1e30 away, above the ground", {{-1e30f, 0.5f, 200}, {1, 0, 0}}, INFINITE, false, {}, 0},
        {"from 1e30 away, pointing off", {{1e30f, 5, 150}, {1, 0, 0}}, INFINITE, false, {}, 0},
        {"from near by, as a tap is",
         {{100, 40, 60}, glm::normalize(glm::vec3(0, -34, 40))},
         INFINITE,
         true,
         hillTop,
         0.05f},
        {"short of the ground", {{200, 1e9f, 200}, {0, -1, 0}}, 1e8f, false, {}, 0},
        {"from a point that is not a number", {{NOT_A_NUMBER, 10, 10}, {0, -1, 0}}, INFINITE, false, {}, 0},
        {"from an infinite point", {{10, INFINITE, 10}, {0, -1, 0}}, INFINITE, false, {}, 0},
        {"towards no direction", {{10, 10, 10}, {0, 0, 0}}, INFINITE, false, {}, 0},
        {"towards a direction that is not a number", {{10, 10, 10}, {NOT_A_NUMBER, -1, 0}}, INFINITE, false, {}, 0},
        {"to a distance that is not a number", {{10, 10, 10}, {0, -1, 0}}, NOT_A_NUMBER, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        auto hit = world->GetPhysics().Raycast(c.Cast, ~0u, c.MaxDistance);
        EXPECT_EQ(hit.has_value(), c.Hits);
        EXPECT_EQ(terrain->Raycast(c.Cast, c.MaxDistance).has_value(), c.Hits) << "the terrain asked alone";
        // A row that hits or misses wrongly has already failed above; this keeps the distance
        // check from reading an empty result.
        if (hit && c.Hits) {
            EXPECT_LE(glm::distance(hit->Point, c.Point), c.Tolerance);
        }
    }
}

TEST(DamagedContent, RaySpanWalksOnlyTheBoxInABoundedCountOfSteps) {
    const Bounds box{{0, 0, 0}, {10, 10, 10}};
    struct Case {
        std::string Label;
        Ray Cast;
        float MaxDistance;
        float Step;
        bool Meets;
        // Distances along the ray, held as double because floats near 1e9 are 64 apart: there 1e9
        // + 10 would round back to 1e9, and the two ends of the box would fall together.
        double Enter;
        double Leave;
        int Steps;
    };
    // Steps is the length inside the box divided by the step, rounded up. Across the box that is
    // 15 - 5 = 10 steps of 1, and from inside it is 5 / 2 = 2.5, so 3. A distance of 8 cuts the
    // way to 8 - 5 = 3, and a length of 10 in steps of 0.25 gives 40. Steps of 1e-30 would need
    // 1e31 of them, so the count stops at MAX_STEPS. A ray that starts inside enters at 0.
    const Case cases[] = {
        {"across the box", {{-5, 5, 5}, {1, 0, 0}}, INFINITE, 1, true, 5, 15, 10},
        {"from inside", {{5, 5, 5}, {0, 0, 1}}, INFINITE, 2, true, 0, 5, 3},
        {"cut short by the distance", {{-5, 5, 5}, {1, 0, 0}}, 8, 1, true, 5, 8, 3},
        {"from a billion units away", {{-1e9f, 5, 5}, {1, 0, 0}}, INFINITE, 0.25f, true, 1e9, 1e9 + 10, 40},
        {"in steps too fine to count", {{-5, 5, 5}, {1, 0, 0}}, INFINITE, 1e-30f, true, 5, 15, RaySpan::MAX_STEPS},
        {"past the box", {{-5, 20, 5}, {1, 0, 0}}, INFINITE, 1, false, 0, 0, 0},
        {"away from the box", {{-5, 5, 5}, {-1, 0, 0}}, INFINITE, 1, false, 0, 0, 0},
        {"in steps of no length", {{-5, 5, 5}, {1, 0, 0}}, INFINITE, 0, false, 0, 0, 0},
        {"in steps that are not a number", {{-5, 5, 5}, {1, 0, 0}}, INFINITE, NOT_A_NUMBER, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        auto span = RaySpan::Through(c.Cast, box, c.MaxDistance, c.Step);
        ASSERT_EQ(span.has_value(), c.Meets);
        if (!span) continue;
        EXPECT_NEAR(span->Enter(), c.Enter, 1e-6);
        EXPECT_NEAR(span->Leave(), c.Leave, 1e-6);
        EXPECT_EQ(span->Steps(), c.Steps);
        EXPECT_EQ(span->At(0), span->Enter());
        // The ends must match exactly, not nearly. From inside the box, three steps of 2 would
        // reach 6, but the last one has to land on 5.
        EXPECT_EQ(span->At(span->Steps()), span->Leave());
        // Catches a step lost to rounding, which would leave a walk standing on the same spot. The
        // far ray and the capped row are the ones most open to it.
        EXPECT_LT(span->At(span->Steps() - 1), span->Leave()) << "every step moves on";
    }
}

// A value the loader refuses leaves the field as it was, every part of it: no number of a refused
// text is kept, and no infinity or NaN gets in.
TEST(DamagedContent, ARefusedNumberLeavesTheFieldAsItWas) {
    struct Case {
        std::string Label;
        std::string Attributes;
    };
    // The largest float is about 3.4e38, so 1e39 cannot be held as a finite one. The Size rows
    // begin with a valid 40, which would stay behind in the first part if numbers were stored as
    // they were read.
    const Case cases[] = {
        {"the second number too large for a float", R"(Size="40 1e39")"},
        {"the second number not a number", R"(Size="40 nan")"},
        {"one number missing", R"(Size="40")"},
        {"a height too large for a float", R"(BaseHeight="1e39")"},
        {"a height that is not a number", R"(BaseHeight="nan")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TestWorld world;
        LogRecorder log;
        ASSERT_TRUE(world->LoadSceneFromText(TerrainScene(c.Attributes)));
        const Terrain* terrain = world->FindFirst<Terrain>();
        ASSERT_NE(terrain, nullptr);
        // Both fields are checked in every row, whichever one the row damages, so a refusal must
        // not disturb its neighbour either. The expected values are the defaults, because nothing
        // else has set these fields.
        EXPECT_EQ(terrain->Size, Terrain::DEFAULT_SIZE);
        EXPECT_EQ(terrain->BaseHeight, 0.0f);
        EXPECT_FALSE(log.Lines().empty()) << "the refusal is reported";
    }
}
