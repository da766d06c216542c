/*
 * Checks that the shared random source can be saved as text and restored, and that bad text
 * changes nothing. Each test seeds first, since every draw moves the same source.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<int> Draws(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::Range(0, 1000000));
    return values;
}
}  // namespace

TEST(RandomState, ASavedStateDrawsOnAsTheSourceWouldHave) {
    Random::Seed(42);
    Draws(17);
    std::string state = Random::SaveState();
    std::vector<int> expected = Draws(50);
    Random::Seed(9);  // somewhere else entirely
    Draws(3);
    ASSERT_TRUE(Random::LoadState(state));
    EXPECT_EQ(Draws(50), expected);
}

TEST(RandomState, TextThatIsNoStateLeavesTheSourceAsItWas) {
    Random::Seed(5);
    std::string state = Random::SaveState();
    // The last two texts are a good state with one number too many and a good state cut in half.
    // Seeding again in each round keeps one failed case from spoiling the next.
    for (const std::string& bad :
         {std::string(), std::string("12 34"), std::string("hello"), state + " 7", state.substr(0, state.size() / 2)}) {
        Random::Seed(5);
        EXPECT_FALSE(Random::LoadState(bad)) << bad.substr(0, 40);
        EXPECT_EQ(Random::SaveState(), state) << bad.substr(0, 40);
    }
}
