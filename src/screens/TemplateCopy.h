#pragma once

#include <string>

class SceneObject;
class World;

// A template built under an inactive holder, so that its records can be read without waking
// them; the holder and the copy go at the end of the frame.
class TemplateCopy {
public:
    TemplateCopy(World& world, const std::string& path);
    ~TemplateCopy();
    TemplateCopy(const TemplateCopy&) = delete;
    TemplateCopy& operator=(const TemplateCopy&) = delete;

    // The copy's root object, or none (reported) when the template cannot be built.
    SceneObject* Root() const { return _root; }

private:
    World& _world;
    SceneObject* _holder;
    SceneObject* _root = nullptr;
};
