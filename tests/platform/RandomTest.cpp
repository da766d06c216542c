#include "platform/Random.h"
#include "platform/RandomEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <sstream>
#include <vector>

namespace {
std::vector<std::uint64_t> Draws(RandomEngine& engine, int count) {
    std::vector<std::uint64_t> values;
    for (int i = 0; i < count; ++i) values.push_back(engine());
    return values;
}
}  // namespace

// The state written as text and read back goes on with exactly the same draws; text that is no
// state (too short, not numbers, the all-zero state that would repeat zero for ever) is refused
// and leaves the engine as it was.
TEST(RandomEngine, ItsStateWrittenAsTextContinuesTheSameSequenceAndBadTextIsRefused) {
    RandomEngine engine(42);
    Draws(engine, 5);
    std::ostringstream out;
    out << engine;
    RandomEngine copy(7);
    std::istringstream in(out.str());
    ASSERT_TRUE(in >> copy) << out.str();
    EXPECT_EQ(copy, engine);
    EXPECT_EQ(Draws(copy, 20), Draws(engine, 20));

    for (const char* bad : {"", "1 2 3", "1 2 x 4", "0 0 0 0", "-"}) {
        SCOPED_TRACE(std::string("text \"") + bad + "\"");
        RandomEngine target(9);
        const RandomEngine before = target;
        std::istringstream badIn(bad);
        badIn >> target;
        EXPECT_TRUE(badIn.fail());
        EXPECT_EQ(target, before);
    }
}

// Seeds give their own sequences, and the same seed the same one again (seed 0 included: it is
// spread into a state that is not all zero).
TEST(RandomEngine, EachSeedGivesItsOwnRepeatableSequence) {
    std::set<std::vector<std::uint64_t>> sequences;
    for (std::uint64_t seed : {0ull, 1ull, 2ull, 0xFFFFFFFFFFFFFFFFull}) {
        RandomEngine engine(seed);
        std::vector<std::uint64_t> first = Draws(engine, 8);
        engine.seed(seed);
        EXPECT_EQ(Draws(engine, 8), first) << "seed " << seed;
        EXPECT_NE(first, std::vector<std::uint64_t>(8, 0)) << "seed " << seed;
        sequences.insert(first);
    }
    EXPECT_EQ(sequences.size(), 4u);
}

// Bounded draws stay inside their range at its edges (a span of one, the whole int range), reach
// both ends of a small range, and are about even.
TEST(Random, RangeStaysInsideItsBoundsAndReachesEveryValue) {
    Random::ClearForced();
    Random::Seed(5);
    struct Case {
        int Min;
        int MaxExclusive;
    };
    for (const Case& c : {Case{0, 1}, Case{-3, 4}, Case{0, 100}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 2, INT_MAX},
                          Case{INT_MIN, INT_MIN + 3}}) {
        SCOPED_TRACE(std::to_string(c.Min) + " to " + std::to_string(c.MaxExclusive));
        for (int i = 0; i < 2000; ++i) {
            const int value = Random::Range(c.Min, c.MaxExclusive);
            ASSERT_GE(value, c.Min);
            ASSERT_LT(value, c.MaxExclusive);
        }
    }
    std::vector<int> counts(7, 0);
    for (int i = 0; i < 70000; ++i) ++counts[static_cast<std::size_t>(Random::Range(-3, 4) + 3)];
    for (int count : counts) {
        EXPECT_GT(count, 9000);
        EXPECT_LT(count, 11000);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, RangeFloatStaysInsideItsClosedRange) {
    Random::Seed(8);
    struct Case {
        float Min;
        float Max;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{-5.0f, -4.999f}, Case{1e6f, 1e6f + 1.0f}, Case{-1e30f, 1e30f}}) {
        float lowest = c.Max;
        float highest = c.Min;
        for (int i = 0; i < 5000; ++i) {
            const float value = Random::RangeFloat(c.Min, c.Max);
            ASSERT_GE(value, c.Min);
            ASSERT_LE(value, c.Max);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_LT(lowest, highest) << c.Min << " to " << c.Max;
    }
    EXPECT_EQ(Random::RangeFloat(2.0f, 2.0f), 2.0f);
}
