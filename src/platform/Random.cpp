#include "platform/Random.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <random>
#include <sstream>

struct Random::Source {
    std::mt19937_64 Engine{
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count())};
    std::deque<int> Forced;
};

Random::Source& Random::Current() {
    thread_local Source source __attribute__((tls_model("initial-exec")));
    return source;
}

void Random::Seed(std::uint64_t seed) { Current().Engine.seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    Source& source = Current();
    if (!source.Forced.empty()) {
        int value = source.Forced.front();
        source.Forced.pop_front();
        return std::clamp(value, minInclusive, maxExclusive - 1);
    }
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(source.Engine);
}

float Random::RangeFloat(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> distribution(minInclusive, maxInclusive);
    return distribution(Current().Engine);
}

std::uint64_t Random::Next64() { return Current().Engine(); }

std::uint64_t Random::Derive(std::uint64_t seed, std::uint64_t index) {
    // The SplitMix64 finaliser of the index's place in a Weyl sequence; it maps 0 to 0.
    std::uint64_t z = index * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return seed ^ (z ^ (z >> 31));
}

void Random::Force(std::initializer_list<int> values) {
    Source& source = Current();
    for (int value : values) source.Forced.push_back(value);
}

void Random::ClearForced() { Current().Forced.clear(); }

std::string Random::SaveState() {
    std::ostringstream out;
    out << Current().Engine;
    return out.str();
}

bool Random::LoadState(const std::string& state) {
    std::istringstream in(state);
    std::mt19937_64 engine;
    in >> engine;
    if (in.fail()) return false;
    in >> std::ws;
    if (!in.eof()) return false;  // trailing text: not a state written by SaveState
    Current().Engine = engine;
    return true;
}
