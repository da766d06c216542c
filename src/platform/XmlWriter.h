#pragma once

#include "platform/ContentNode.h"

#include <string>

// XML writing: an element tree (names, attributes, text, children) as an indented UTF-8 document
// with its declaration; XmlDocument::ParseText reads it back to the same tree.
class XmlWriter {
public:
    static std::string Write(const ContentNode& root);
};
