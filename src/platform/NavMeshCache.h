#pragma once

#include "platform/NavMesh.h"
#include "platform/Result.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A scene's built navigation mesh kept in a file between runs, so that a second start reads it
// instead of building it again. The file names what it was built from by a key, a hash of
// everything the build reads: the geometry (ground triangles, what is walkable, the obstacles),
// the build settings that shape the mesh, and the version of the code that built it. A file is
// only ever a copy: one whose key differs, or that is damaged in any way, is not used, and the
// caller builds the mesh and writes the file again.
//
// File layout: the 8 bytes "BNNAVC01", the key (two 64-bit words), the length of the mesh
// bytes (64 bits), the mesh bytes (NavMesh::Save, itself checked when read), a 64-bit hash of
// everything before it. Words are in this machine's byte order, like the mesh bytes.
class NavMeshCache {
public:
    using Key = std::array<std::uint64_t, 2>;

    // The key of a build. The number of build threads is left out: the mesh is the same for any.
    static Key KeyOf(const NavGeometry& geometry, const NavBuildSettings& settings, std::string_view codeVersion);

    // The file's content for a mesh built under the key.
    static std::string Encode(const Key& key, const NavMesh& mesh);
    // The mesh the content holds when it was written under this key and reads back cleanly;
    // otherwise the reason it cannot be used ("stale: ..." for another key, "damaged: ...").
    static Result<std::unique_ptr<NavMesh>> Decode(const std::vector<std::uint8_t>& content, const Key& key);

    // Reads the file at path (Decode); a missing file fails with "missing".
    static Result<std::unique_ptr<NavMesh>> Read(const std::string& path, const Key& key);
    // Writes the file through a temporary one (Files::WriteAtomically): a crash leaves the old one.
    static Result<void> Write(const std::string& path, const Key& key, const NavMesh& mesh);

    // The version of the code that builds meshes, part of every key: raise it whenever the
    // builder changes what it makes from the same input.
    static constexpr std::string_view BUILDER_VERSION = "navmesh-builder 1";
};
