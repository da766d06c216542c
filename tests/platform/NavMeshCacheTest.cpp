/*
 * Checks when a navigation mesh stored on disk may stand in for a fresh build. The first test
 * loads whole worlds against one cache folder, so a load meets whatever file the step before it
 * left, and the order of the loads is part of the test. Between loads it changes the scene, the
 * code version or the bytes of the file, and tells a read from a rebuild by the flag the
 * navigation reports. The second test compares keys computed straight from geometry, settings and
 * version.
 */
#include "support/ScratchFolder.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/NavMeshCache.h"
#include "platform/Navigation.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#ifndef BANNERET_CONTENT_DIR
#define BANNERET_CONTENT_DIR "content"
#endif

namespace {
// A field split by a river with one bridge and a forest; `extra` goes inside the scene.
std::string Scene(const std::string& size = "60 60", const std::string& extra = "") {
    // The river runs along x = 30 from z = -5 to 65, past both edges of the 60-long field, and is
    // 6 wide, so it fills x = 27 to 33. The bridge box, 14 by 4 around (30, 45), spans x = 23 to
    // 37 and reaches both banks.
    return R"(<Scene name="cached field">
  <Object name="ground" tag="Map"><Terrain Size=")" +
           size + R"(" CellSize="1" WaterLevel="-0.6">
    <Rivers><River Points="30 -5; 30 65" Width="6" Depth="2"/></Rivers></Terrain></Object>
  <Object name="bridge" position="30 0.1 45"><MeshRenderer Shape="Box" Size="14 0.2 4"/><NavSurface/></Object>
  <Object name="forest" position="15 0 15"><NavObstacleArea Shape="Cylinder" Size="8 4 8"/></Object>)" +
           extra + "\n</Scene>";
}

// A load that gives no mesh or no path keeps its zeros, which the tests treat as failure. The
// field that shares the struct's name is legal only while the struct declares no constructor.
struct Loaded {
    bool Loaded = false;
    bool FromCache = false;
    int Polygons = 0;
    std::size_t Corners = 0;  // of a path across the bridge
};

// Loads the scene in a world of its own whose navigation mesh cache is `folder`.
Loaded Load(const std::string& folder, const std::string& scene, const std::string& codeVersion = "1.0") {
    Log::SetMuted(true);
    WorldOptions options;
    options.ContentRoots = {BANNERET_CONTENT_DIR};
    options.NavMeshCache = {folder, codeVersion};
    World world(options);
    Loaded loaded;
    loaded.Loaded = static_cast<bool>(world.LoadSceneFromText(scene));
    const Navigation& navigation = world.GetNavigation();
    loaded.FromCache = navigation.MeshCameFromCache();
    if (const NavMesh* mesh = navigation.Mesh()) {
        loaded.Polygons = mesh->PolygonCount();
        // Both ends lie at z = 10 on opposite banks, so the way leads round by the bridge at z =
        // 45. Only plain numbers leave this function, because the world ends with it.
        auto path = mesh->FindPath({10.0f, 0.0f, 10.0f}, {50.0f, 0.0f, 10.0f});
        loaded.Corners = path ? path->size() : 0;
    }
    return loaded;
}

std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Truncation matters for the cases that shorten the file: no old tail stays behind. The stream
// closes on return, before the next load opens the file.
void WriteAll(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

// The first load builds the mesh and writes the file; the next reads the same mesh from it. A file
// written for other ground, settings or code is stale, and a damaged one is never trusted: either
// way the load builds the mesh as without a cache, writes the file again, and the load after it
// reads the new file.
TEST(NavMeshCache, AStaleOrDamagedFileIsRebuiltAndRewrittenAndAGoodOneIsRead) {
    ScratchFolder scratch{"banneret-navcache"};
    const std::string folder = scratch.PathOf("cache");
    // Every scene loaded here has the name "cached field", so all the loads share this one file
    // and a changed scene overwrites it.
    const std::string file = Files::Join(folder, "cached_field.navmesh");

    Loaded built = Load(folder, Scene());
    ASSERT_TRUE(built.Loaded);
    EXPECT_FALSE(built.FromCache) << "nothing to read on the first start";
    ASSERT_TRUE(Files::Exists(file));
    // Two loads without a mesh would agree at zero, so the comparisons below mean something only
    // once these hold.
    ASSERT_GT(built.Polygons, 0);
    ASSERT_GT(built.Corners, 1u);

    Loaded read = Load(folder, Scene());
    EXPECT_TRUE(read.FromCache);
    EXPECT_EQ(read.Polygons, built.Polygons);
    EXPECT_EQ(read.Corners, built.Corners) << "the same mesh walks the same way";

    using Change = std::function<void(std::vector<char>&)>;
    // A case changes either what is loaded (SceneText or CodeVersion) or the bytes on disk
    // (Damage), and the loop picks its checks by whether Damage is set.
    struct Case {
        const char* What;
        std::string SceneText;
        std::string CodeVersion;
        Change Damage;  // none: the file is left as the last load wrote it
    };
    const std::string otherSettings =
        Scene("60 60", R"(<Object name="settings"><NavMeshSettings AgentRadius="1.2"/></Object>)");
    // Damaged cases keep the first scene and version "1.0", so only the bytes can cause the
    // rebuild. Flipping with ^= changes a byte whatever it held. The fixed positions 9, 25 and 32
    // depend on the layout of the file and expect it to be longer than 32 bytes.
    const std::vector<Case> cases = {
        {"other ground", Scene("64 60"), "1.0", {}},
        {"other settings", otherSettings, "1.0", {}},
        {"other code", Scene(), "1.1", {}},
        {"an empty file", Scene(), "1.0", [](std::vector<char>& bytes) { bytes.clear(); }},
        {"cut short", Scene(), "1.0", [](std::vector<char>& bytes) { bytes.resize(bytes.size() / 2); }},
        {"a header only", Scene(), "1.0", [](std::vector<char>& bytes) { bytes.resize(32); }},
        {"a flipped bit in the mesh", Scene(), "1.0", [](std::vector<char>& bytes) { bytes[bytes.size() / 2] ^= 4; }},
        {"a flipped bit in the key", Scene(), "1.0", [](std::vector<char>& bytes) { bytes[9] ^= 1; }},
        {"a wrong length", Scene(), "1.0", [](std::vector<char>& bytes) { bytes[25] ^= 1; }},
        {"a byte more", Scene(), "1.0", [](std::vector<char>& bytes) { bytes.push_back('x'); }},
        {"text", Scene(), "1.0",
         [](std::vector<char>& bytes) {
             bytes.assign({'n', 'a', 'v', '\n'});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(Load(folder, Scene()).FromCache) << "the file holds the first scene's mesh before the change";
        if (c.Damage) {
            std::vector<char> bytes = ReadAll(file);
            c.Damage(bytes);
            WriteAll(file, bytes);
        }
        Loaded changed = Load(folder, c.SceneText, c.CodeVersion);
        ASSERT_TRUE(changed.Loaded);
        EXPECT_FALSE(changed.FromCache) << "neither a stale nor a damaged file is read";
        // Damage leaves the ground unchanged, so the rebuilt mesh must match the first one; a
        // stale case has other inputs, and its polygon count may differ.
        if (c.Damage) {
            EXPECT_EQ(changed.Polygons, built.Polygons) << "built as without a cache";
            EXPECT_EQ(changed.Corners, built.Corners);
        } else {
            EXPECT_GT(changed.Polygons, 0);
        }
        EXPECT_TRUE(Load(folder, c.SceneText, c.CodeVersion).FromCache) << "rewritten";
        Load(folder, Scene());  // the first scene's file again, for the next case
    }
}

// The key changes with each thing the build reads and with nothing else.
TEST(NavMeshCache, TheKeyFollowsEverythingTheBuildReadsButTheThreadCount) {
    NavGeometry geometry;
    geometry.Vertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}};
    geometry.Triangles = {0, 1, 2};
    const NavBuildSettings settings;
    const NavMeshCache::Key key = NavMeshCache::KeyOf(geometry, settings, "1.0");
    EXPECT_EQ(NavMeshCache::KeyOf(geometry, settings, "1.0"), key);
    NavBuildSettings threads = settings;
    threads.BuildThreads = 7;
    EXPECT_EQ(NavMeshCache::KeyOf(geometry, threads, "1.0"), key) << "the mesh is the same for any thread count";

    using Change = std::function<void(NavGeometry&, NavBuildSettings&, std::string&)>;
    // Each entry alters one input. The new settings must differ from the defaults, or the key
    // would rightly stay the same and the case would fail.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"a vertex", [](NavGeometry& g, NavBuildSettings&, std::string&) { g.Vertices[1].y = 0.5f; }},
        {"a triangle",
         [](NavGeometry& g, NavBuildSettings&, std::string&) {
             // The corners stay the same and only their winding turns, so the key has to follow
             // the order of the indices.
             g.Triangles = {0, 2, 1};
         }},
        {"walkable", [](NavGeometry& g, NavBuildSettings&, std::string&) { g.Walkable = {0}; }},
        {"an obstacle", [](NavGeometry& g, NavBuildSettings&, std::string&) { g.Obstacles.emplace_back(); }},
        {"cell size", [](NavGeometry&, NavBuildSettings& s, std::string&) { s.CellSize = 0.25f; }},
        {"agent radius", [](NavGeometry&, NavBuildSettings& s, std::string&) { s.AgentRadius = 0.7f; }},
        {"slope", [](NavGeometry&, NavBuildSettings& s, std::string&) { s.AgentMaxSlopeDegrees = 40.0f; }},
        {"tile size", [](NavGeometry&, NavBuildSettings& s, std::string&) { s.TileSize = 32; }},
        {"code version", [](NavGeometry&, NavBuildSettings&, std::string& v) { v = "1.0.1"; }},
    };
    for (const auto& [what, change] : changes) {
        NavGeometry g = geometry;
        NavBuildSettings s = settings;
        std::string version = "1.0";
        change(g, s, version);
        EXPECT_NE(NavMeshCache::KeyOf(g, s, version), key) << what;
    }
}
