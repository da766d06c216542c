#pragma once

// Side of a battle: Team1 attacks, Team2 defends; stored integers.
enum class Teams { Team1 = 0, Team2 = 1 };
