#pragma once

#include "support/ScratchFolder.h"
#include "support/TestDataFolder.h"

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/World.h"

#include <memory>
#include <string>

#ifndef BANNERET_FIXTURES_DIR
#define BANNERET_FIXTURES_DIR "tests/fixtures"
#endif
#ifndef BANNERET_CONTENT_DIR
#define BANNERET_CONTENT_DIR "content"
#endif

// A headless world for tests: fixture content first, then the shipped content; a fixed seed;
// the diagnostic log kept off the console (record it with LogRecorder); an empty data folder of
// its own in a scratch folder, so settings and saves never touch the developer's and are gone
// with the world.
class TestWorld {
public:
    explicit TestWorld(std::uint64_t seed = 1) {
        Log::SetMuted(true);
        Random::Seed(seed);
        Random::ClearForced();
        WorldOptions options;
        options.ContentRoots = {BANNERET_FIXTURES_DIR, BANNERET_CONTENT_DIR};
        _world = std::make_unique<World>(options);
    }
    ~TestWorld() {
        _world.reset();
        Random::ClearForced();
    }
    const std::string& DataFolder() const { return _dataFolder; }

    World& operator*() { return *_world; }
    World* operator->() { return _world.get(); }
    World& Get() { return *_world; }

    // Runs frames of `step` seconds until `seconds` have passed.
    void Advance(double seconds, double step = 1.0 / 60.0) {
        double end = _world->Time() + seconds - 1e-9;
        while (_world->Time() < end) _world->Frame(step);
    }
    void Frames(int count, double step = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) _world->Frame(step);
    }

private:
    // In this order: the world goes first, then the data folder setting, then the folder.
    ScratchFolder _scratch{"banneret-test"};
    std::string _dataFolder = _scratch.PathOf("data");  // made on first use, as a player's is
    TestDataFolder _dataFolderInUse{_dataFolder};
    std::unique_ptr<World> _world;
};
