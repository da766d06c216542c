#pragma once

#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"
#include "support/TestWorld.h"

#include "map/presentation/MapView.h"
#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/NavMesh.h"
#include "platform/Navigation.h"
#include "platform/Settings.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

// A headless world for map tests: templates given as inline XML (resource path -> text) are
// written to a content folder of the test's own, searched before the fixtures and the shipped
// content; the settings store lives in that folder too. Taps and key presses last one frame.
class MapTestWorld {
public:
    explicit MapTestWorld(const std::map<std::string, std::string>& templates = {}, std::uint64_t seed = 1) {
        std::filesystem::create_directories(_folder.Path() / "data");
        for (const auto& [path, text] : templates) {
            std::filesystem::path file = _folder.Path() / "content" / (path + ".xml");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << text;
        }
        Log::SetMuted(true);
        Random::Seed(seed);
        Random::ClearForced();
        WorldOptions options;
        options.ContentRoots = {_folder.PathOf("content"), BANNERET_FIXTURES_DIR, BANNERET_CONTENT_DIR};
        _world = std::make_unique<World>(options);
    }
    ~MapTestWorld() {
        _world.reset();
        Random::ClearForced();
    }
    MapTestWorld(const MapTestWorld&) = delete;
    MapTestWorld& operator=(const MapTestWorld&) = delete;

    World& operator*() { return *_world; }
    World* operator->() { return _world.get(); }

    // Shows the loaded mission game on its map screen, as the window run does after loading a
    // mission; without it the game runs as in a headless run, with nothing shown.
    MapView* ShowMapScreen() { return MapView::Attach(*_world); }

    void Advance(double seconds, double step = 1.0 / 60.0) {
        double end = _world->Time() + seconds - 1e-9;
        while (_world->Time() < end) _world->Frame(step);
    }
    void Frames(int count, double step = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) _world->Frame(step);
    }
    // Runs frames until the condition holds or the seconds have passed; true when it held.
    template <class F>
    bool RunUntil(F&& condition, double seconds) {
        double end = _world->Time() + seconds;
        while (_world->Time() < end) {
            if (condition()) return true;
            _world->Frame(1.0 / 60.0);
        }
        return condition();
    }

    // The screen point of a world point seen by the main camera.
    glm::vec2 ScreenPointOf(const glm::vec3& point) const {
        Camera* camera = _world->MainCamera();
        glm::vec3 screen = camera ? camera->WorldToScreen(point) : glm::vec3(0.0f);
        return {screen.x, screen.y};
    }
    // A primary mouse press at the screen point of a world point, for one frame.
    void ClickAt(const glm::vec3& point, bool overWidget = false) {
        InputState& input = _world->Input();
        input.MousePosition = ScreenPointOf(point);
        input.MousePressed = true;
        input.PointerOverWidget = overWidget;
        _world->Frame(1.0 / 60.0);
        input.BeginFrame();
        input.PointerOverWidget = false;
    }
    // A press and a release at a window point, a frame each, as a tap or a click.
    void TapScreen(glm::vec2 point) {
        InputState& input = _world->Input();
        input.MousePosition = point;
        input.MousePressed = input.MouseHeld = true;
        _world->Frame(1.0 / 60.0);
        input.BeginFrame();
        input.MouseHeld = false;
        input.MouseReleased = true;
        _world->Frame(1.0 / 60.0);
        input.BeginFrame();
    }
    // A touch in the given phase at the screen point of a world point, for one frame.
    void TouchAt(const glm::vec3& point, Touch::Phases phase) {
        InputState& input = _world->Input();
        input.Touches = {Touch{0, phase, ScreenPointOf(point)}};
        _world->Frame(1.0 / 60.0);
        input.Touches.clear();
        input.BeginFrame();
    }
    void PressKey(const std::string& key) {
        InputState& input = _world->Input();
        input.KeysPressed.insert(key);
        _world->Frame(1.0 / 60.0);
        input.BeginFrame();
    }
    // The walkable ground height under a point (the point's own height off the mesh).
    float GroundHeight(const glm::vec3& point) const {
        const NavMesh* mesh = _world->GetNavigation().Mesh();
        if (!mesh) return point.y;
        auto nearest = mesh->NearestPoint(point);
        return nearest ? nearest->y : point.y;
    }

private:
    // In this order: the world goes first, then the data folder setting, then the folder.
    ScratchFolder _folder{"banneret-map"};
    TestDataFolder _dataFolderInUse{_folder.PathOf("data")};
    std::unique_ptr<World> _world;
};
