#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <string>
#include <vector>

// What a generated map is made from: its size, the players and their races, how strong the
// neutral squads are and the seed. The same settings give the same map.
struct MapGenerationSettings {
    enum class Sizes { Small, Medium, Large };
    enum class Strengths { Weak, Normal, Strong };
    static constexpr int MIN_PLAYERS = 2;
    static constexpr int MAX_PLAYERS = 8;
    static constexpr int DEFAULT_ROLLS = 4;  // rolls scored; the fairest one is kept

    Sizes Size = Sizes::Small;
    int Players = 2;
    // One race per player ("Human", "Horde", "Unholy"); players past the list take the races in
    // turn, starting again from the first.
    std::vector<std::string> Races;
    Strengths NeutralStrength = Strengths::Normal;
    std::uint64_t Seed = 1;
    int Rolls = DEFAULT_ROLLS;
    // Seat i's first hero and castle go to player (i + SeatShift) % Players in the player list,
    // so a tournament can rotate who plays the human player's seat on the same map.
    int SeatShift = 0;

    // The side of the square map in world units: small as the first mission's valley (320),
    // medium twice its area, large four times.
    float Side() const;
    // The race of player index (0 first), from Races or the races in turn.
    std::string RaceOf(int player) const;

    static const std::vector<std::string>& KnownRaces();
    // "small", "medium", "large"; anything else is refused with the reason.
    static Result<Sizes> ParseSize(const std::string& text);
    static const char* SizeName(Sizes size);
    // "weak", "normal", "strong".
    static Result<Strengths> ParseStrength(const std::string& text);
    // A comma-separated list of race names, each known (case as written in KnownRaces).
    static Result<std::vector<std::string>> ParseRaces(const std::string& text);
    // Players within 2..8, races known and no more of them than players.
    Result<void> Check() const;
};
