/*
 * Turns the scene's geometry sources into one mesh and hands that mesh to the agents on every
 * step. A build gathers geometry, tries the cache file, and bakes only when no usable file is
 * found. After a bake a writer thread saves the encoded mesh, sharing only the error string with
 * the main thread, which reads it after joining.
 */
#include "platform/Navigation.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/NavAgent.h"
#include "platform/NavGeometrySource.h"
#include "platform/NavMeshCache.h"
#include "platform/World.h"

#include <cctype>

Result<void> Navigation::BuildFromScene(const NavBuildSettings& settings) {
    NavGeometry geometry;
    bool any = false;
    _world.Visit(
        [&](SceneObject& object) {
            for (const auto& component : object.Components()) {
                if (auto* source = dynamic_cast<const NavGeometrySource*>(component.get())) {
                    source->AddNavGeometry(geometry);
                    any = true;
                }
            }
        },
        false);
    // A writer from an earlier build must be joined first: assigning a new thread to one still
    // joinable ends the program.
    FinishCacheWrite();
    _mesh.reset();
    _fromCache = false;
    if (!any) return Result<void>::Ok();
    const std::string cacheFile = CacheFileOf(_world.ActiveSceneName());
    NavMeshCache::Key key{};
    if (!cacheFile.empty()) {
        key = NavMeshCache::KeyOf(geometry, settings, _cache.CodeVersion);
        auto cached = NavMeshCache::Read(cacheFile, key);
        if (cached) {
            _mesh = std::move(*cached);
            _fromCache = true;
            return Result<void>::Ok();
        }
        if (cached.Error() != "missing")
            Log::Info("navigation mesh cache " + cacheFile + " is not used (" + cached.Error() + "); it is rebuilt");
    }
    auto built = NavMesh::Build(geometry, settings);
    if (!built) return Result<void>::Fail(built.Error());
    _mesh = std::move(*built);
    if (!cacheFile.empty()) {
        // The bytes are taken now; the flush to the disk, the slow part, goes on beside the load.
        _cacheWriter = std::thread([this, cacheFile, content = NavMeshCache::Encode(key, *_mesh)] {
            if (auto written = Files::WriteAtomically(cacheFile, content); !written) _cacheWriteError = written.Error();
        });
    }
    return Result<void>::Ok();
}

// The writer holds this, so it has to end before the members go.
Navigation::~Navigation() { FinishCacheWrite(); }

void Navigation::FinishCacheWrite() {
    if (!_cacheWriter.joinable()) return;
    _cacheWriter.join();
    if (!_cacheWriteError.empty())
        Log::Warning("navigation mesh cache: " + _cacheWriteError + "; the next start builds the mesh again");
    _cacheWriteError.clear();
}

std::string Navigation::CacheFileOf(const std::string& sceneName) const {
    if (_cache.Folder.empty() || sceneName.empty()) return {};
    // A scene name is a content name; anything but letters, digits, '-' and '_' becomes '_'.
    std::string file = sceneName;
    // "Map 1" becomes "Map_1.navmesh". The cast matters because isalnum is undefined for negative
    // char values.
    for (char& c : file)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return Files::Join(_cache.Folder, file + ".navmesh");
}

void Navigation::StepAgents(float dt) {
    // Refs rather than pointers, since one agent's step may destroy another, which then reads as
    // null.
    std::vector<Ref<NavAgent>> agents;
    for (NavAgent* agent : _world.FindAll<NavAgent>()) agents.emplace_back(agent);
    for (auto& ref : agents) {
        NavAgent* agent = ref.Get();
        if (!agent || !agent->IsActiveAndEnabled()) continue;
        agent->Step(_mesh.get(), dt);
    }
}
