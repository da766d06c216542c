#pragma once

#include <sys/wait.h>
#include <cstdio>
#include <string>

// Runs a shell command; returns its exit status (-1 when it did not run or did not end by itself)
// and appends what it printed to standard output to `output`.
inline int RunShell(const std::string& command, std::string& output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
