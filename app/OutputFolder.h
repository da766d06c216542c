#pragma once

#include "platform/Result.h"

#include <string>

// The folder a file of the run (a report, a screenshot) is written into. A run makes no folders
// for its files: a missing folder is most likely a mistyped name.
class OutputFolder {
public:
    // Fails, naming the folder, when the folder of `file` does not exist or is not a folder; a bare
    // file name goes into the current folder, which always does.
    static Result<void> Check(const std::string& file);
};
