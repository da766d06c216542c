#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>

// The generator behind Random: xoshiro256** (four 64-bit words of state, a few shifts and
// multiplications a draw), seeded through SplitMix64 so that neighbouring seeds start far apart.
// Seeding it afresh for every phantom battle costs four steps instead of a whole table.
//
// Its state reads and writes as text like the standard engines': the four words in decimal,
// separated by spaces (`out << engine`, `in >> engine`); a state read back continues the same
// sequence. An all-zero state, which would repeat zero for ever, is never taken: reading one
// fails the stream and leaves the engine as it was.
class RandomEngine {
public:
    using result_type = std::uint64_t;
    using State = std::array<std::uint64_t, 4>;

    explicit RandomEngine(std::uint64_t seedValue = 0) { seed(seedValue); }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

    void seed(std::uint64_t seedValue) {
        std::uint64_t z = seedValue;
        for (std::uint64_t& word : _state) word = SplitMix(z);
    }

    result_type operator()() {
        const std::uint64_t result = Rotl(_state[1] * 5, 7) * 9;
        const std::uint64_t t = _state[1] << 17;
        _state[2] ^= _state[0];
        _state[3] ^= _state[1];
        _state[1] ^= _state[2];
        _state[0] ^= _state[3];
        _state[2] ^= t;
        _state[3] = Rotl(_state[3], 45);
        return result;
    }

    // Uniform in [0, span) for span >= 1, without bias: the high half of a 32 x 32-bit product,
    // redrawn only in the rare case that the low half falls into the uneven remainder.
    std::uint32_t Below(std::uint32_t span) {
        std::uint64_t product = (operator()() >> 32) * span;
        auto low = static_cast<std::uint32_t>(product);
        if (low < span) {
            const std::uint32_t threshold = (0u - span) % span;
            while (low < threshold) {
                product = (operator()() >> 32) * span;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

    // Uniform in [0, 1) with 24 bits: every value a float holds exactly.
    float Unit() { return static_cast<float>(operator()() >> 40) * 0x1.0p-24f; }

    const State& GetState() const { return _state; }
    // False (and nothing changed) for the all-zero state.
    bool SetState(const State& state) {
        if (state == State{}) return false;
        _state = state;
        return true;
    }

    bool operator==(const RandomEngine&) const = default;

    friend std::ostream& operator<<(std::ostream& out, const RandomEngine& engine) {
        return out << engine._state[0] << ' ' << engine._state[1] << ' ' << engine._state[2] << ' ' << engine._state[3];
    }
    friend std::istream& operator>>(std::istream& in, RandomEngine& engine) {
        State state{};
        for (std::uint64_t& word : state) in >> word;
        if (in && !engine.SetState(state)) in.setstate(std::ios::failbit);
        return in;
    }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t SplitMix(std::uint64_t& z) {
        std::uint64_t x = (z += 0x9E3779B97F4A7C15ULL);
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
        return x ^ (x >> 31);
    }

    State _state{};
};
