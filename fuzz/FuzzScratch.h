#pragma once

#include <string>

// The program-wide set-up every fuzz target shares, made once in LLVMFuzzerInitialize: every
// component type registered, the diagnostic log off the console, a fixed random seed, and a
// scratch folder of its own (removed at exit) that is also the data folder, so settings and
// saves written by fuzzed content never touch the developer's.
class FuzzScratch {
public:
    // Call once; later calls change nothing.
    static void Initialize();
    // The scratch folder (Initialize first).
    static const std::string& Folder();
    // Writes data to Folder()/relativePath (folders made as needed) and returns the file's path;
    // an empty path when it cannot be written.
    static std::string WriteFile(const std::string& relativePath, const char* data, std::size_t size);
    // The shipped content folder.
    static std::string ShippedContent();
};
