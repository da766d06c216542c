#pragma once

#include "ContentSearch.h"
#include "GameComponents.h"

#include "platform/Log.h"
#include "platform/World.h"

#include <memory>

// The first mission from the shipped content (found as the game finds it) in a world without a
// window, the log kept off the console, after the given frames of 1/60 s; none when the content
// or the scene cannot be loaded.
inline std::unique_ptr<World> LoadMission1(int frames = 0) {
    Log::SetMuted(true);
    RegisterGameComponents();
    auto roots = ContentSearch::Roots({});
    if (!roots) return nullptr;
    WorldOptions options;
    options.ContentRoots = *roots;
    auto world = std::make_unique<World>(options);
    if (!world->LoadScene("Mission1")) return nullptr;
    for (int i = 0; i < frames; ++i) world->Frame(1.0 / 60.0);
    return world;
}
