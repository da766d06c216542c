#pragma once

#include "support/ShellRun.h"

#include <filesystem>
#include <string>
#include <vector>

// Runs the content check program over the folders given; returns its exit code (-1 when it did
// not run or end by itself) and appends what it printed, both streams, to `output`.
inline int RunContentCheck(const std::vector<std::string>& folders, std::string& output) {
    std::string command = std::string("\"") + BANNERET_CONTENT_CHECK + "\"";
    for (const std::string& folder : folders) command += " \"" + folder + "\"";
    return RunShell(command + " 2>&1", output);
}

inline int RunContentCheck(const std::filesystem::path& folder, std::string& output) {
    return RunContentCheck(std::vector<std::string>{folder.string()}, output);
}
