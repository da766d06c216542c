#pragma once

#include <cstdint>

// The map generator's own random source: a small counter-based generator (SplitMix64) seeded
// by the map's seed, so that a seed gives the same map on every machine and build, whatever the
// game's random source is doing. Only integer arithmetic decides the draws; the float draws are
// made from 24 of their bits.
class SkirmishRandom {
public:
    explicit SkirmishRandom(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, count); 0 when count is 0 or less.
    int Below(int count) {
        if (count <= 0) return 0;
        return static_cast<int>(Next() % static_cast<std::uint64_t>(count));
    }
    // Uniform in [min, max].
    float Between(float min, float max) {
        const float unit = static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24);
        return min + (max - min) * unit;
    }
    // The seed of the index-th roll made from one seed.
    static std::uint64_t Derive(std::uint64_t seed, std::uint64_t index) {
        SkirmishRandom mixer(seed ^ (index * 0xD1B54A32D192ED03ull));
        return mixer.Next();
    }

private:
    std::uint64_t _state;
};
