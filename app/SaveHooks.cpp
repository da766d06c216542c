#include "SaveHooks.h"

#include "GameSession.h"

#include "persistence/SavedGame.h"
#include "persistence/SavesController.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "screens/SavesUiController.h"
#include "turns/MainController.h"

#include <string>

namespace {
// The running game written under a new save name; the message line says how it went.
void WriteSave(MainController& game) {
    if (Files::DataFolder().empty()) return;  // said once in the log: this run keeps no files
    Result<std::string> path =
        SavesController::SaveGame(SavesController::CreateNewSaveName(), SavedGame::Capture(game));
    if (!path) {
        Log::Error("the game cannot be saved: " + path.Error());
        MainController::UserLog(MainController::LocalString(SavesUiController::NOT_SAVED_KEY));
        return;
    }
    MainController::UserLog(MainController::LocalString(SavesUiController::SAVED_KEY));
}

// The day's autosave; a failure is said and the game plays on, the older autosaves kept.
void WriteAutoSave(MainController& game) {
    if (Files::DataFolder().empty()) return;
    Result<std::string> path = SavesController::AutoSave(SavedGame::Capture(game));
    if (!path) {
        Log::Error("the autosave cannot be written: " + path.Error());
        MainController::UserLog(MainController::LocalString(SavesUiController::NOT_SAVED_KEY));
        return;
    }
}

// The save list's Save: the running game's document, or why it cannot be saved now.
Result<ContentNode> SaveListDocument() {
    MainController* game = MainController::CurrentMainController.Get();
    if (!game) return Result<ContentNode>::Fail(SavesUiController::NOT_SAVED_KEY);
    if (game->CheckSave() != MainController::SaveRefusals::None)
        return Result<ContentNode>::Fail(MainController::CANNOT_SAVE_KEY);
    return Result<ContentNode>::Ok(SavedGame::Capture(*game));
}
}  // namespace

void WriteAutoSaveOf(MainController& game) { WriteAutoSave(game); }

void InstallSaveHooks(GameSession& session, bool hasScreen) {
    MainController::SaveWriter = WriteSave;
    MainController::AutoSaveWriter = WriteAutoSave;
    if (!hasScreen) return;
    SavesUiController::SaveHook = SaveListDocument;
    SavesUiController::LoadHook = [&session](const ContentNode& document, const std::string& filePath) {
        session.RequestRestore(document, filePath);
    };
}

void RemoveSaveHooks() {
    MainController::SaveWriter = nullptr;
    MainController::AutoSaveWriter = nullptr;
    SavesUiController::SaveHook = nullptr;
    SavesUiController::LoadHook = nullptr;
}
