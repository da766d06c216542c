#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// The uniform random source of the game. Each thread has its own (one World per thread): the
// main thread's is seeded from the time at start-up, or with --seed N for reproducible games;
// a worker seeds its own before each battle it fights. Tests may force the next draws.
class Random {
public:
    // Seeds this thread's source.
    static void Seed(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float RangeFloat(float minInclusive, float maxInclusive);
    static std::uint64_t Next64();
    // The seed of the index-th of many independent runs made from one seed (battle i of a
    // simulation): index 0 keeps the seed itself; the others are spread over the whole range.
    static std::uint64_t Derive(std::uint64_t seed, std::uint64_t index);

    // This thread's generator state as one line of text (forced draws not included), and putting
    // such a state back. LoadState refuses text that is no state of this generator and then leaves
    // the source as it was.
    static std::string SaveState();
    static bool LoadState(const std::string& state);

    // Tests: the next Range calls on this thread return these values (clamped into their range)
    // before the generator is used again.
    static void Force(std::initializer_list<int> values);
    static void ClearForced();

private:
    struct Source;
    static Source& Current();
};
