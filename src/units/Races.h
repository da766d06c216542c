#pragma once

#include <string>
#include <utility>
#include <vector>

// Race of a squad or a player; stored integers.
enum class Races { Neutrals = 0, Human = 1, Horde = 2, Evil = 3, Dwarfs = 4, Elfs = 5, Unholy = 6 };

// The names content files use for the races.
inline const std::vector<std::pair<std::string, Races>>& RaceNames() {
    static const std::vector<std::pair<std::string, Races>> names = {
        {"Neutrals", Races::Neutrals}, {"Human", Races::Human}, {"Horde", Races::Horde},  {"Evil", Races::Evil},
        {"Dwarfs", Races::Dwarfs},     {"Elfs", Races::Elfs},   {"Unholy", Races::Unholy}};
    return names;
}
