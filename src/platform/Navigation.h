#pragma once

#include "platform/NavMesh.h"
#include "platform/Result.h"

#include <memory>
#include <string>
#include <thread>

class World;

// Where a scene's built navigation mesh is kept between runs (NavMeshCache), and the version of
// the game's code that is part of its key. No folder: every load builds the mesh.
struct NavMeshCacheOptions {
    std::string Folder;
    std::string CodeVersion;
};

// The scene's navigation mesh and the stepping of its agents.
class Navigation {
public:
    explicit Navigation(World& world, NavMeshCacheOptions cache = {}) : _world(world), _cache(std::move(cache)) {}
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Builds the mesh from every active NavGeometrySource of the scene. With no source the
    // mesh is cleared and agents find no paths. With a cache folder the scene's mesh is read
    // from its file there when the file was written for the same ground, settings and code
    // (NavMeshCache); otherwise it is built and the file written again. A file that cannot be
    // used or written only costs the build (said in the log), never the load.
    Result<void> BuildFromScene(const NavBuildSettings& settings);
    // The last BuildFromScene read its mesh from the cache.
    bool MeshCameFromCache() const { return _fromCache; }
    // The cache file of a scene in the cache folder; empty without a folder or a scene name.
    std::string CacheFileOf(const std::string& sceneName) const;
    // Waits until the cache file of the last build is written (it is written beside the rest of
    // the load, on a thread of its own) and says in the log when it could not be.
    void FinishCacheWrite();
    void SetMesh(std::unique_ptr<NavMesh> mesh) { _mesh = std::move(mesh); }
    void Clear() { _mesh.reset(); }
    const NavMesh* Mesh() const { return _mesh.get(); }
    // Plans pending paths and moves every active agent.
    void StepAgents(float dt);

private:
    World& _world;
    NavMeshCacheOptions _cache;
    std::unique_ptr<NavMesh> _mesh;
    bool _fromCache = false;
    std::thread _cacheWriter;
    std::string _cacheWriteError;  // set by the writer thread; read once it has been joined
};
