#include "SaveHooks.h"

#include "platform/Log.h"
#include "screens/SavesUiController.h"
#include "turns/MainController.h"

#include <string>

namespace {
constexpr const char* READ_KEY = "The save was read; loading it into the running game is not built yet";

// Counts the records of a document (every element).
std::size_t Elements(const ContentNode& node) {
    std::size_t count = 1;
    for (const ContentNode& child : node.Children) count += Elements(child);
    return count;
}

void ReportSaveRead(const ContentNode& document, const std::string& filePath) {
    Log::Info("save list: " + filePath + " read (<" + document.Name + ">, " + std::to_string(Elements(document)) +
              " elements); the running game is left as it is");
    MainController::UserLog(MainController::LocalString(READ_KEY));
}
}  // namespace

void InstallSaveListHooks() {
    SavesUiController::LoadHook = ReportSaveRead;
    SavesUiController::SaveHook = nullptr;
}
