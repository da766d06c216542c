/*
 * Remembers the latest scene load in one pointer, which StartLoad sets, IsLoading watches and
 * TakeFinished empties.
 */
#include "missions/SceneLoader.h"

#include "platform/Log.h"
#include "platform/World.h"

#include <utility>

namespace {
std::shared_ptr<SceneLoad> pending;
}  // namespace

bool SceneLoader::StartLoad(World& world, const std::string& sceneName) {
    pending = world.LoadSceneAsync(sceneName);
    if (pending->Error.empty()) return true;
    Log::Error("the scene \"" + sceneName + "\" cannot be opened: " + pending->Error);
    return false;
}

std::shared_ptr<SceneLoad> SceneLoader::TakeFinished() {
    if (!pending || !pending->IsDone) return nullptr;
    // Hands the load over and clears the pointer, so a finished load is given out once.
    return std::exchange(pending, nullptr);
}

bool SceneLoader::IsLoading() { return pending && !pending->IsDone; }
