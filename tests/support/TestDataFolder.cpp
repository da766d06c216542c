/*
 * Keeps the data folder and the loaded settings in step, first from a static initializer and then
 * as each TestDataFolder comes and goes.
 */
#include "support/TestDataFolder.h"

#include "support/ScratchFolder.h"

#include "platform/Files.h"
#include "platform/Settings.h"

namespace {
void UseDataFolder(const std::string& folder) {
    Files::SetDataFolder(folder);
    Settings::Reload();
}

// Set before the first test runs.
const bool PROGRAM_FOLDER_SET = [] {
    UseDataFolder(TestDataFolder::ProgramFolder());
    return true;
}();
}  // namespace

TestDataFolder::TestDataFolder(const std::string& folder) { UseDataFolder(folder); }

TestDataFolder::~TestDataFolder() { UseDataFolder(ProgramFolder()); }

const std::string& TestDataFolder::ProgramFolder() {
    // Built on the first call, so the static initializer above can already use it.
    static const ScratchFolder scratch("banneret-tests");
    static const std::string folder = scratch.PathOf("data");
    return folder;
}
