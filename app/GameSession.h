#pragma once

#include "CommandLine.h"

#include "platform/Result.h"
#include "platform/WidgetSystem.h"
#include "platform/World.h"

#include <memory>

// One run of the game: the world with its content folders, the screen widgets and the
// opened mission scene, set up from the command line.
class GameSession {
public:
    static Result<std::unique_ptr<GameSession>> Start(const CommandLine& options, bool hasScreen,
                                                      glm::ivec2 screenSize);
    // The folders of a run, before any content is read: the data folder (--data-dir, made when
    // missing; settings are read from there) and every --content-dir, which must be a folder.
    static Result<void> UseFolders(const CommandLine& options);

    World& GetWorld() { return *_world; }
    WidgetSystem& Widgets() { return *_widgets; }

private:
    std::unique_ptr<World> _world;
    std::unique_ptr<WidgetSystem> _widgets;
};
