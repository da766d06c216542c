// Reads the fuzz input as a language file, as the game reads content/Languages/*.xml, then looks
// up a few keys and refreshes the screen texts in the loaded language.

#include "FuzzScratch.h"

#include "localization/LanguagesController.h"
#include "localization/Singleton.h"
#include "platform/World.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
constexpr const char* INPUT_FILE = "Languages/fuzz.xml";

// A screen text with its localiser, so that a refresh puts the loaded texts on it.
constexpr const char* SCREEN = R"(<Scene name="fuzz">
  <Object name="hud"><Widget/>
    <Object name="end turn"><Text Value="End turn"/><UiTextLocalization/></Object>
    <Object name="hidden" active="false"><Text Value="Victory!"/><UiTextLocalization/></Object>
  </Object>
</Scene>)";

// Lives as long as the program and is never destroyed: at exit the engine's own statics may go
// before it.
World* g_world = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzScratch::Initialize();
    WorldOptions options;
    options.ContentRoots = {FuzzScratch::ShippedContent()};
    g_world = new World(options);
    if (!g_world->LoadSceneFromText(SCREEN)) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LanguagesController* texts = Singleton<LanguagesController>::Instance();
    if (!texts) return 0;
    std::string path = FuzzScratch::WriteFile(INPUT_FILE, reinterpret_cast<const char*>(data), size);
    if (path.empty()) return 0;
    texts->LanguagesDictionary.reset();
    texts->Init(path);
    for (const char* key : {"End turn", "Victory!", "", "Gold"}) (void)texts->GetLocalString(key);
    LanguagesController::ReloadAll();
    return 0;
}
