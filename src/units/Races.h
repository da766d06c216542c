#pragma once

// Race of a squad or a player; stored integers.
enum class Races { Neutrals = 0, Human = 1, Horde = 2, Evil = 3, Dwarfs = 4, Elfs = 5, Unholy = 6 };
