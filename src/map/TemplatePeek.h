#pragma once

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <string>

// Builds templates under an inactive holder, so that their records can be read without waking
// them; the holder and everything under it go at the end of the frame.
class TemplatePeek {
public:
    explicit TemplatePeek(World& world) : _world(world), _holder(world.CreateObject("Template peek")) {
        _holder->SetActive(false);
    }
    ~TemplatePeek() { _world.Destroy(_holder); }
    TemplatePeek(const TemplatePeek&) = delete;
    TemplatePeek& operator=(const TemplatePeek&) = delete;

    // The template's root object, or none (reported) when it cannot be built.
    SceneObject* Build(const std::string& path) {
        auto built = _world.Instantiate(path, _holder);
        if (built) return *built;
        Log::Warning("cannot read template \"" + path + "\": " + built.Error());
        return nullptr;
    }

private:
    World& _world;
    SceneObject* _holder;
};
