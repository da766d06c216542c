#pragma once

#include "CommandLine.h"

// Plays the game in a window until the player closes it; with --screenshot, renders the asked
// frames (replaying --input), writes the picture and stops. Returns the process exit code.
int RunInWindow(const CommandLine& options);
