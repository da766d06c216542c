#pragma once

#include "platform/NavMesh.h"
#include "platform/Result.h"

#include <memory>

class World;

// The scene's navigation mesh and the stepping of its agents.
class Navigation {
public:
    explicit Navigation(World& world) : _world(world) {}

    // Builds the mesh from every active NavGeometrySource of the scene. With no source the
    // mesh is cleared and agents find no paths.
    Result<void> BuildFromScene(const NavBuildSettings& settings);
    void SetMesh(std::unique_ptr<NavMesh> mesh) { _mesh = std::move(mesh); }
    void Clear() { _mesh.reset(); }
    const NavMesh* Mesh() const { return _mesh.get(); }
    // Plans pending paths and moves every active agent.
    void StepAgents(float dt);

private:
    World& _world;
    std::unique_ptr<NavMesh> _mesh;
};
