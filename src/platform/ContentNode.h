#pragma once

#include "platform/Files.h"
#include "platform/Result.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One element of a content file (template, scene, language file), read once and kept.
// File and Line locate it for diagnostics.
struct ContentNode {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::string Text;  // the element's own text, its children's text not included
    std::vector<ContentNode> Children;
    std::shared_ptr<const std::string> File;  // shared by every element of the file
    int Line = 0;
    std::size_t TextOffset = 0;  // where the element stands in its parent's Text

    // All text inside the element in document order, its children's included (made on each call).
    std::string InnerText() const;

    const std::string* Attribute(const std::string& name) const;
    std::string AttributeOr(const std::string& name, const std::string& fallback) const;
    // "file:line" for messages.
    std::string Where() const;
};

// XML reading (never throws, never crashes on any input).
class XmlDocument {
public:
    // The root element of the file, or why it cannot be read (a file over the limit of its kind
    // is not read).
    static Result<ContentNode> ParseFile(const std::string& path, Files::ReadLimit limit = Files::CONTENT_FILE);
    // fileLabel names the source in diagnostics.
    static Result<ContentNode> ParseText(const std::string& text, const std::string& fileLabel);
    // The element as an XML document (declaration, UTF-8, indented): ParseText of the result gives
    // back the same names, attributes, texts and children. Refused when a name is no XML name.
    static Result<std::string> WriteText(const ContentNode& root);
};
