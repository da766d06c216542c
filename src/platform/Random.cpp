#include "platform/Random.h"

#include "platform/RandomEngine.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <sstream>

struct Random::Source {
    RandomEngine Engine{
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count())};
    std::deque<int> Forced;
};

Random::Source& Random::Current() {
    // Built on the thread's first call, so the engine takes its clock seed at that moment.
    thread_local Source source __attribute__((tls_model("initial-exec")));
    return source;
}

void Random::Seed(std::uint64_t seed) { Current().Engine.seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    Source& source = Current();
    if (!source.Forced.empty()) [[unlikely]] {
        int value = source.Forced.front();
        source.Forced.pop_front();
        return std::clamp(value, minInclusive, maxExclusive - 1);
    }
    // The span fits 32 bits unsigned even from INT_MIN to INT_MAX; the sum wraps back into range.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::uint32_t>(minInclusive) + source.Engine.Below(span));
}

float Random::RangeFloat(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Rounding may carry the sum a little past the top; it stays inside the closed range.
    return std::min(minInclusive + Current().Engine.Unit() * (maxInclusive - minInclusive), maxInclusive);
}

std::uint64_t Random::Next64() { return Current().Engine(); }

std::uint64_t Random::Derive(std::uint64_t seed, std::uint64_t index) {
    // The SplitMix64 finaliser of the index's place in a Weyl sequence; it maps 0 to 0.
    std::uint64_t z = index * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    // Each step above can be undone, so different indices never give the same result for one seed.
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
    RandomEngine engine;
    in >> engine;
    if (in.fail()) return false;
    in >> std::ws;
    if (!in.eof()) return false;  // trailing text: not a state written by SaveState
    Current().Engine = engine;
    return true;
}
