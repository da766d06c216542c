// Builds the fuzz input as content: a <Template>, <Object> or <Scene> read from its own content
// folder, searched before the shipped content, so an input may use every shipped template and
// itself (as "Scenes/Fuzz"). A few frames then run the built objects' start-up and first ticks.
// The world is a light one: it builds a navigation mesh only when the input itself holds ground
// (a <Terrain>), so the shipped map an input names costs no mesh on every run.

#include "FuzzScratch.h"

#include "platform/ContentNode.h"
#include "platform/Random.h"
#include "platform/World.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace {
constexpr const char* INPUT_FILE = "content/Scenes/Fuzz.xml";
constexpr const char* INPUT_SCENE = "Fuzz";
constexpr const char* INPUT_TEMPLATE = "Scenes/Fuzz";
constexpr int FRAMES = 2;  // the start-up of every built object, then its first tick
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzScratch::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    auto parsed = XmlDocument::ParseText(std::string(text, size), "fuzz input");
    if (!parsed) return 0;
    if (FuzzScratch::WriteFile(INPUT_FILE, text, size).empty()) return 0;

    Random::Seed(1);
    WorldOptions options;
    options.ContentRoots = {(std::filesystem::path(FuzzScratch::Folder()) / "content").string(),
                            FuzzScratch::ShippedContent()};
    options.BuildsNavigation = std::string_view(text, size).find("<Terrain") != std::string_view::npos;
    World world(options);
    bool built = parsed->Name == "Scene" ? static_cast<bool>(world.LoadScene(INPUT_SCENE))
                                         : static_cast<bool>(world.Instantiate(INPUT_TEMPLATE, nullptr));
    if (built)
        for (int frame = 0; frame < FRAMES; ++frame) world.Frame(1.0 / 30.0);
    return 0;
}
