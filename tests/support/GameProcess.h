#pragma once

#include "support/ShellRun.h"

#include <string>

// Runs the game program through the shell with `arguments` (quoted as given) after the shell
// commands `before` (a limit set with ulimit, say); returns its exit status as the shell gives it
// (128 + the signal for a program a signal ended, -1 when it did not run) and appends what it
// printed, both streams, to `output`. A program that hangs is ended after ten minutes (status 124)
// rather than holding the tests.
inline int RunGame(const std::string& before, const std::string& arguments, std::string& output) {
    return RunShell(before + "timeout 600 \"" + BANNERET_GAME + "\" " + arguments + " 2>&1", output);
}

// Whether this build runs under a sanitizer, which reserves more address space than any limit a
// test would set.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool UNDER_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool UNDER_SANITIZER = true;
#else
constexpr bool UNDER_SANITIZER = false;
#endif
#else
constexpr bool UNDER_SANITIZER = false;
#endif
