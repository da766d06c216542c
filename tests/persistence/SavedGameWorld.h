#pragma once

#include "support/TestWorld.h"

#include "map/DrawPath.h"
#include "persistence/SavedGame.h"
#include "platform/ContentNode.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <functional>
#include <string>

// A shipped mission loaded headless, to save and restore in memory.
class SavedGameWorld {
public:
    static constexpr double STEP = 1.0 / 30.0;

    explicit SavedGameWorld(const std::string& scene = "Mission1", std::uint64_t seed = 7) : _world(seed) {
        _loaded = static_cast<bool>(_world->LoadScene(scene));
        _world.Frames(10, STEP);
    }
    bool Loaded() const { return _loaded && Game(); }
    World& W() { return _world.Get(); }
    TestWorld& Test() { return _world; }
    static MainController* Game() { return MainController::CurrentMainController.Get(); }
    PlayerController* Human() { return Game() ? Game()->UserPlayerController.Get() : nullptr; }
    PlayerController* Player(std::size_t index) {
        return Game() && index < Game()->PlayerControllers.size() ? Game()->PlayerControllers[index].Get() : nullptr;
    }
    SceneObject* Object(const std::string& name) { return _world->Find(name, true); }
    DrawPath* Hero(const std::string& name) {
        SceneObject* object = Object(name);
        return object ? object->GetComponent<DrawPath>() : nullptr;
    }
    ContentNode Capture() { return SavedGame::Capture(*Game()); }
    // Restores the document into this world; the refusals of the restore.
    std::vector<std::string> Restore(const ContentNode& document) {
        auto restored = SavedGame::Restore(W(), document);
        _restoreError = restored ? std::string() : restored.Error();
        return restored ? restored->Refusals : std::vector<std::string>{"failed: " + restored.Error()};
    }
    const std::string& RestoreError() const { return _restoreError; }

private:
    TestWorld _world;
    bool _loaded = false;
    std::string _restoreError;
};

// The first child element of that name, or none.
inline ContentNode* ChildOf(ContentNode& node, const std::string& name) {
    for (ContentNode& child : node.Children)
        if (child.Name == name) return &child;
    return nullptr;
}
// The element at a path of names ("PlayerControllerSaves/PlayerControllerSave/Gold"; the first of
// each name), or none.
inline ContentNode* At(ContentNode& root, const std::string& path) {
    ContentNode* node = &root;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        node = ChildOf(*node, path.substr(start, end - start));
        start = end + 1;
    }
    return node;
}

// Where two texts part, with some text around it; "" when they are the same.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    if (at == a.size() && at == b.size()) return {};
    std::size_t from = at > 300 ? at - 300 : 0;
    return "first: ..." + a.substr(from, 400) + "\nsecond: ..." + b.substr(from, 400);
}
