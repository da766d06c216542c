#pragma once

#include "CommandLine.h"

#include <string>

class World;

// Plays without a window on the simulated clock: with --days N it ends N turns of the
// human player at once (computer players act as they do in the window), then writes the report.
class HeadlessRunner {
public:
    // Returns the process exit code.
    static int Run(const CommandLine& options);
    // Ends the human player's turn and runs frames until that player acts again on the next day.
    // False (with the reason) when the turn does not come back within a generous limit.
    static bool PlayOneDay(World& world, std::string& error);
};
