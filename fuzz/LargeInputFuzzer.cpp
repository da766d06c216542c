// Large inputs: the fuzz input, repeated to a few MB, read by every reader of text the game has:
// as content XML, as an input script and as the settings file. The readers' own limits lie far
// above this, so what is tried here is how they cope with size (line numbers, nesting, long lines).

#include "FuzzScratch.h"
#include "InputScript.h"

#include "platform/ContentNode.h"
#include "platform/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
constexpr std::size_t LARGE = 3u << 20;  // bytes the input is repeated to
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzScratch::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string unit(reinterpret_cast<const char*>(data), size);
    std::string text;
    text.reserve(LARGE + size);
    while (text.size() < LARGE) text += unit;
    (void)XmlDocument::ParseText(text, "large input");
    (void)XmlDocument::ParseText("<Scene name=\"Large\">" + text + "</Scene>", "large scene");
    (void)InputScript::Parse(text, "large script");
    if (!FuzzScratch::WriteFile("data/settings.txt", text.data(), text.size()).empty()) {
        Settings::Reload();
        (void)Settings::GetString("Lang");
    }
    return 0;
}
