// Reads the fuzz input as the settings file (settings.txt of the data folder), as the game reads it
// at start, then reads and changes a few keys as the settings screen does (each change is written
// through), and reads the written file again.

#include "FuzzScratch.h"

#include "platform/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
constexpr const char* INPUT_FILE = "data/settings.txt";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzScratch::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (FuzzScratch::WriteFile(INPUT_FILE, reinterpret_cast<const char*>(data), size).empty()) return 0;
    Settings::Reload();
    for (const char* key : {"Lang", "IsMusicOn", "IsSoundsOn", "HelpfulTipsNeedsEnd", "NeedsGrid", ""})
        (void)Settings::GetString(key);
    (void)Settings::GetInt("NeedsGrid", 1);
    // Each change is written through at once.
    Settings::SetString("Lang", "ENG");
    Settings::SetString("a=b\nc", "d\r\ne=f");
    Settings::Reload();
    (void)Settings::GetString("a=b\nc");
    return 0;
}
