#include "platform/Random.h"

#include <algorithm>
#include <chrono>
#include <deque>

namespace {
std::deque<int>& Forced() {
    static std::deque<int> forced;
    return forced;
}
}  // namespace

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return engine;
}

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    if (!Forced().empty()) {
        int value = Forced().front();
        Forced().pop_front();
        return std::clamp(value, minInclusive, maxExclusive - 1);
    }
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(Engine());
}

float Random::RangeFloat(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> distribution(minInclusive, maxInclusive);
    return distribution(Engine());
}

std::uint64_t Random::Next64() { return Engine()(); }

void Random::Force(std::initializer_list<int> values) {
    for (int value : values) Forced().push_back(value);
}

void Random::ClearForced() { Forced().clear(); }
