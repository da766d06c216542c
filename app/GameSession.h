#pragma once

#include "CommandLine.h"

#include "platform/ContentNode.h"
#include "platform/Result.h"
#include "platform/WidgetSystem.h"
#include "platform/World.h"
#include "screens/MissionRestarter.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

// One run of the game: the world with its content folders, the screen widgets and the
// opened mission scene, set up from the command line. A session with a screen takes the mission
// result panel's requests to play the mission again (MissionRestarter) while it lives.
class GameSession final : public MissionRestarter {
public:
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    static constexpr const char* CANNOT_RESTORE_KEY = "This saved game cannot be loaded";

    static Result<std::unique_ptr<GameSession>> Start(const CommandLine& options, bool hasScreen,
                                                      glm::ivec2 screenSize);
    // The folders of a run, before any content is read: the data folder (--data-dir, made when
    // missing; settings are read from there) and every --content-dir, which must be a folder.
    static Result<void> UseFolders(const CommandLine& options);

    World& GetWorld() { return *_world; }
    WidgetSystem& Widgets() { return *_widgets; }

    // Remembers the request; FinishRestart carries it out.
    void RestartMission() override;
    // Between two frames: after a request, loads the mission scene afresh (day 1, the mission
    // running again) and shows it on the map screen. True when a new scene was loaded; a scene
    // that cannot be loaded again is reported and the old game plays on.
    bool FinishRestart();
    // Between two frames: a scene the game asked to load (SceneLoader: a mission from the campaign
    // list, a campaign's next mission, the start scene) that has just replaced the old one is set up
    // like the scene the session opened. True when a new scene came; one that could not be read
    // was reported and the old scene plays on.
    bool FinishSceneLoad();

    // The save list's Load: remembers the saved game; FinishRestore puts it in place of the
    // running one.
    void RequestRestore(const ContentNode& document, const std::string& filePath);
    // Between two frames: after a request, the saved game replaces the running one and shows on the
    // map screen. True when it did; a save that cannot be restored is said on the message line (the
    // start menu's when no game runs) and in the log, and the game that ran plays on where the
    // scene could be kept.
    bool FinishRestore();

private:
    GameSession() = default;
    // Puts a saved game (read from a save file) into the world, its mission scene loaded afresh.
    Result<void> Restore(const ContentNode& document, const std::string& filePath);
    // The checks and the screens of a freshly loaded scene.
    void SetUpScene();

    std::string _sceneName;  // the scene the session shows; empty for a lone battle
    bool _hasScreen = false;
    bool _restartRequested = false;
    std::optional<std::pair<ContentNode, std::string>> _restoreRequested;  // the save and its file
    std::unique_ptr<World> _world;
    std::unique_ptr<WidgetSystem> _widgets;
};
