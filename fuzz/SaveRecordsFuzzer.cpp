// Reads the fuzz input as a saved game's XML, as a save file's text reaches the game, into the
// save records, and writes them out again: the records written must read back to themselves.

#include "persistence/SaveRecords.h"
#include "persistence/SaveXml.h"
#include "platform/ContentNode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// The element tree as text: names, texts and children.
std::string Shape(const ContentNode& node) {
    std::string text = "<" + node.Name + ">" + node.Text;
    for (const ContentNode& child : node.Children) text += Shape(child);
    return text + "</" + node.Name + ">";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = XmlDocument::ParseText(text, "fuzz.save");
    if (!parsed) return 0;
    std::vector<std::string> errors;
    MainControllerSave record = save_xml::Read<MainControllerSave>(*parsed, errors);
    ContentNode written = save_xml::Write(record);
    std::vector<std::string> again;
    MainControllerSave back = save_xml::Read<MainControllerSave>(written, again);
    if (!again.empty() || Shape(save_xml::Write(back)) != Shape(written)) __builtin_trap();
    return 0;
}
