#pragma once

#include "platform/Result.h"

#include <string>
#include <utility>
#include <vector>

// One element of a content file (template, scene, language file), read once and kept.
// File and Line locate it for diagnostics.
struct ContentNode {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::string Text;  // all text inside the element, children's text included
    std::vector<ContentNode> Children;
    std::string File;
    int Line = 0;

    const std::string* Attribute(const std::string& name) const;
    std::string AttributeOr(const std::string& name, const std::string& fallback) const;
    // "file:line" for messages.
    std::string Where() const;
};

// XML reading (never throws, never crashes on any input).
class XmlDocument {
public:
    // The root element of the file, or why it cannot be read.
    static Result<ContentNode> ParseFile(const std::string& path);
    // fileLabel names the source in diagnostics.
    static Result<ContentNode> ParseText(const std::string& text, const std::string& fileLabel);
};
