// Reads the fuzz input as an input script (--input) and replays it on a small screen with a
// camera and a button: its first frames and its last ones (a script may name frames far apart).

#include "FuzzScratch.h"
#include "InputScript.h"

#include "platform/World.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace {
constexpr const char* SCREEN = R"(<Scene name="fuzz">
  <Object name="MainCamera" position="0 10 -10" rotation="45 0 0"><Camera/></Object>
  <Object name="ok"><Button AnchorMin="0 0" AnchorMax="0 0" OffsetMin="100 100" OffsetMax="200 140"/></Object>
</Scene>)";
constexpr long long FIRST_FRAMES = 64;
constexpr long long LAST_FRAMES = 8;

// Lives as long as the program and is never destroyed: at exit the engine's own statics may go
// before it.
World* g_world = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzScratch::Initialize();
    WorldOptions options;
    options.ContentRoots = {FuzzScratch::ShippedContent()};
    options.HasScreen = true;
    g_world = new World(options);
    if (!g_world->LoadSceneFromText(SCREEN)) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto script = InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz input");
    if (!script) return 0;
    const long long last = script->LastFrame();
    std::set<long long> frames;
    for (long long frame = 1; frame <= std::min(last, FIRST_FRAMES); ++frame) frames.insert(frame);
    for (long long frame = std::max(1LL, last - LAST_FRAMES); frame <= last; ++frame) frames.insert(frame);
    InputState& input = g_world->Input();
    input = InputState{};
    for (long long frame : frames) {
        input.BeginFrame();
        script->Apply(static_cast<int>(frame), *g_world);
        (void)script->ShotsAt(static_cast<int>(frame));
    }
    return 0;
}
