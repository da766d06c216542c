#pragma once

#include "platform/Result.h"

#include <string>

class World;

// The JSON summary of a running mission game: scene, day, whether a signal stopped the run before
// its end ("interrupted"), and every player in turn order
// with its gold, income, heroes (a record each: name, level, experience, learned skills, squad),
// castles and mines (names, and how many it holds), battles won and lost, and whether it is
// eliminated (no hero and no castle left); every castle and mine with its owner's index (-1 for
// none); where the heroes stand; every battle fought (computer players' too) with its day, sides
// and winner, by name and by player index; the mission (name, state, current task key, the
// numbers of the fired triggers), null without one. Later additions add keys, never rename them.
class GameReport {
public:
    static std::string Build(World& world);
    static Result<void> Write(World& world, const std::string& path);
    // Writes the report when --report named a file; false (after telling the player why) when it
    // cannot be written.
    static bool WriteAsked(World& world, const std::string& path);
};
