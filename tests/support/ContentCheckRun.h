#pragma once

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Runs the content check program over the folders given; returns its exit code (-1 when it did
// not run or end by itself) and appends what it printed, both streams, to `output`.
inline int RunContentCheck(const std::vector<std::string>& folders, std::string& output) {
    std::string command = std::string("\"") + BANNERET_CONTENT_CHECK + "\"";
    for (const std::string& folder : folders) command += " \"" + folder + "\"";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunContentCheck(const std::filesystem::path& folder, std::string& output) {
    return RunContentCheck(std::vector<std::string>{folder.string()}, output);
}
