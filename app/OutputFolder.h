#pragma once

#include "platform/Result.h"

#include <string>

// The folder a file of the run (a report, a screenshot) is written into. A run makes no folders
// for its files: a missing folder is most likely a mistyped name.
class OutputFolder {
public:
    // Fails, naming the folder, when the folder of `file` does not exist, is not a folder or cannot
    // be written, and when `file` is there but is not a regular file (a device, a pipe, a folder); a
    // bare file name goes into the current folder.
    static Result<void> Check(const std::string& file);
};
