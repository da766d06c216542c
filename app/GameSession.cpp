/*
 * Builds one run of the game from the command line and, between frames, replaces its scene. Start
 * prepares the folders and content roots, then the world and its widgets, and finally opens a lone
 * battle, a saved game or a mission scene. Restarting and restoring take two steps: the request is
 * only stored, and the matching Finish method later carries it out, so the scene is not torn down
 * in the middle of a frame. Each way into a mission scene runs SetUpScene and records _sceneName,
 * which a later restart loads again.
 */
#include "GameSession.h"

#include "BattleLauncher.h"
#include "ContentSearch.h"
#include "SaveHooks.h"
#include "Version.h"

#include "map/presentation/MapView.h"
#include "missions/MissionCheck.h"
#include "missions/SceneLoader.h"
#include "persistence/SavedGame.h"
#include "persistence/SavesController.h"
#include "screens/DialogController.h"
#include "screens/StartMenuController.h"
#include "turns/MainController.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"

#include <chrono>
#include <filesystem>

Result<void> GameSession::UseFolders(const CommandLine& options) {
    if (!options.DataDir.empty()) {
        auto created = Files::CreateFolder(options.DataDir);
        if (!created) return Result<void>::Fail("--data-dir: " + created.Error());
        // The folder is set before the reload, which would otherwise read the settings of the
        // previous folder.
        Files::SetDataFolder(options.DataDir);
        Settings::Reload();
    }
    for (const auto& folder : options.ContentDirs) {
        std::error_code error;
        // The overload with an error code reports a missing or unreadable path as false instead of
        // throwing, so both end in the message below.
        if (!std::filesystem::is_directory(folder, error))
            return Result<void>::Fail("--content-dir: \"" + folder + "\" is not a folder");
    }
    return Result<void>::Ok();
}

Result<std::unique_ptr<GameSession>> GameSession::Start(const CommandLine& options, bool hasScreen,
                                                        glm::ivec2 screenSize) {
    using R = Result<std::unique_ptr<GameSession>>;
    // Seeded before the world exists, so random draws made while a scene is set up follow the
    // given seed too.
    if (options.Seed) {
        Random::Seed(*options.Seed);
    } else {
        Random::Seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    }
    auto folders = UseFolders(options);
    if (!folders) return R::Fail(folders.Error());
    auto roots = ContentSearch::Roots(options.ContentDirs);
    if (!roots) return R::Fail(roots.Error());
    WorldOptions worldOptions;
    worldOptions.ContentRoots = *roots;
    worldOptions.HasScreen = hasScreen;
    worldOptions.ScreenSize = screenSize;
    worldOptions.NavMeshCache = {Files::CacheFolder(), GAME_VERSION};
    // NOLINTNEXTLINE(modernize-make-unique): the constructor is private
    auto session = std::unique_ptr<GameSession>(new GameSession());
    // The widgets hold on to this world, so it is made first; as the earlier member it is also
    // destroyed after them.
    session->_world = std::make_unique<World>(worldOptions);
    session->_widgets = std::make_unique<WidgetSystem>(*session->_world);
    // A lone battle returns before the save hooks and the restarter are installed, and _sceneName
    // stays empty, which makes FinishRestart drop requests.
    if (!options.BattleSquadA.empty()) {
        auto battle =
            BattleLauncher::Open(*session->_world, options.BattleSquadA, options.BattleSquadB, options.BattleScene);
        if (!battle) return R::Fail("--battle: " + battle.Error());
        return R::Ok(std::move(session));
    }
    // Set before either way into a scene below, because SetUpScene reads it to decide whether to
    // attach the map and dialog screens.
    session->_hasScreen = hasScreen;
    InstallSaveHooks(*session, hasScreen);
    if (!options.LoadSave.empty()) {
        Result<ContentNode> save = SavesController::ReadSave(options.LoadSave);
        if (!save) return R::Fail("--load: " + save.Error());
        auto restored = session->Restore(*save, options.LoadSave);
        if (!restored) return R::Fail("--load: " + restored.Error());
        if (hasScreen) MissionRestarter::SetCurrent(session.get());
        return R::Ok(std::move(session));
    }
    auto loaded = session->_world->LoadScene(options.Scene);
    if (!loaded) return R::Fail("the scene \"" + options.Scene + "\" cannot be opened: " + loaded.Error());
    session->_sceneName = options.Scene;
    session->SetUpScene();
    if (hasScreen) MissionRestarter::SetCurrent(session.get());
    return R::Ok(std::move(session));
}

// Needs the new scene already in the world. Start, FinishSceneLoad and FinishRestart call it after
// loading; Restore hands it to SavedGame as a callback.
void GameSession::SetUpScene() {
    // Faults of the mission's content are content errors like the loader's; the game plays on
    // without what they name.
    for (const std::string& fault : MissionCheck::Faults(*_world)) Log::Error(fault);
    // The map screen shows the game only where a window shows the world.
    if (_hasScreen) {
        MapView::Attach(*_world);
        DialogController::Attach(*_world);
    }
}

bool GameSession::FinishSceneLoad() {
    std::shared_ptr<SceneLoad> load = SceneLoader::TakeFinished();
    // Leaving here keeps _sceneName on the old scene, so a restart still loads the one that plays
    // on.
    if (!load || !load->Error.empty()) return false;  // a failed load was reported when it was asked for
    _sceneName = load->SceneName;
    Log::Info("the scene \"" + _sceneName + "\" opens");
    SetUpScene();
    return true;
}

GameSession::~GameSession() {
    // Only this session's own registration is cleared; another session that has become current
    // keeps its place. This body runs before the members are destroyed, so the world still exists
    // while the hooks are removed.
    if (MissionRestarter::Current() == this) MissionRestarter::SetCurrent(nullptr);
    RemoveSaveHooks();
}

Result<void> GameSession::Restore(const ContentNode& document, const std::string& filePath) {
    auto restored = SavedGame::Restore(*_world, document, [this](World&) { SetUpScene(); });
    if (!restored) return Result<void>::Fail(restored.Error());
    // Updated only after success. Refused values do not fail the restore; they are just counted in
    // the log line.
    _sceneName = _world->ActiveSceneName();
    Log::Info("the saved game " + filePath + " is restored (" + _sceneName + ", " +
              std::to_string(restored->Refusals.size()) + " values refused)");
    return Result<void>::Ok();
}

void GameSession::RequestRestore(const ContentNode& document, const std::string& filePath) {
    // A second request before FinishRestore replaces the first, so the latest chosen save wins.
    _restoreRequested.emplace(document, filePath);
}

bool GameSession::FinishRestore() {
    if (!_restoreRequested) return false;
    // The request is taken out and cleared before the work starts: a save that fails is not tried
    // again on the next frame, and a request made during the restore is not wiped.
    auto [document, filePath] = std::move(*_restoreRequested);
    _restoreRequested.reset();
    auto restored = Restore(document, filePath);
    if (!restored) {
        Log::Error("the saved game " + filePath + " cannot be restored: " + restored.Error());
        const std::string text = MainController::LocalString(CANNOT_RESTORE_KEY);
        if (MainController::CurrentMainController)
            MainController::UserLog(text);
        else
            StartMenuController::UserLog(text);
        return false;
    }
    return true;
}

void GameSession::RestartMission() { _restartRequested = true; }

bool GameSession::FinishRestart() {
    if (!_restartRequested) return false;
    // Cleared before loading, so a scene that fails to load is not retried every frame. Several
    // requests between two calls lead to one restart.
    _restartRequested = false;
    if (_sceneName.empty()) return false;
    auto loaded = _world->LoadScene(_sceneName);
    if (!loaded) {
        Log::Error("the mission \"" + _sceneName + "\" cannot be started again: " + loaded.Error());
        return false;
    }
    Log::Info("the mission \"" + _sceneName + "\" starts again from its first day");
    SetUpScene();
    return true;
}
