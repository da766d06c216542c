#pragma once

#include "CommandLine.h"

#include <string>

class ContentErrors;
class World;

// Plays without a window on the simulated clock: with --days N it ends N turns of the
// human player at once (computer players act as they do in the window), then writes the report;
// with --simulate-battle it fights computer-controlled battles between two squad templates instead.
class HeadlessRunner {
public:
    static constexpr int DEFAULT_BATTLE_COUNT = 100;
    // Returns the process exit code: 2 when a file to write has no folder (nothing is played), 3
    // (GameInvariants::EXIT_CODE) when a day-change check found a broken invariant (the run stops
    // there, each broken one named on standard error with the day and the object), 1 when the run
    // failed or met content errors (each shown once on standard error), 130 or 143 when SIGINT or
    // SIGTERM stopped it (at the end of the day being played, the report written), else 0.
    static int Run(const CommandLine& options);
    // Ends the human player's turn (with autoplay it ends by itself) and runs frames until that
    // player acts again on the next day.
    // False (with the reason) when one player's turn does not end within a generous limit, or
    // the day does not come back to the human player within a longer one.
    static bool PlayOneDay(World& world, bool autoplay, std::string& error);
    // Whether a run with these options checks the game at every day change: with
    // --check-invariants or --autoplay, and always in debug builds.
    static bool ChecksInvariants(const CommandLine& options);
    // The end of a checked run: the game is checked once more as it stands, and what broke goes
    // to GameInvariants::StopTheRun as at a day change. True when nothing is broken (or the world
    // holds no mission game).
    static bool CheckAtEnd(World& world);
    // The end of a run a signal stopped (StopRequest): says so with the day reached, writes the
    // report (which says "interrupted") and returns 128 + the signal.
    static int Interrupted(World& world, const std::string& reportPath, ContentErrors& errors);
    // --simulate-battle: the JSON report goes to --report FILE, else to standard output.
    static int SimulateBattles(const CommandLine& options);
};
