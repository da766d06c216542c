#pragma once

#include <cstdint>
#include <functional>
#include <random>

// The one uniform random source of the game. Seeded from the time at start-up,
// or with --seed N for reproducible games. Tests may force the next draws.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float RangeFloat(float minInclusive, float maxInclusive);
    static std::uint64_t Next64();

    // Tests: the next Range calls return these values (clamped into their range) before
    // the generator is used again.
    static void Force(std::initializer_list<int> values);
    static void ClearForced();

private:
    static std::mt19937_64& Engine();
};
