#pragma once

#include "platform/ContentNode.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Where a component was written in content: its element and each field it sets (an attribute
// stands on its element's line, a child element on its own), so that faults found after loading
// name the file and the line. A component built from a template and set again by its instance
// keeps the latest place of each field.
class ContentSource {
public:
    // Takes the places of the element and of every field it writes.
    void Record(const ContentNode& element);
    // "file:line" of the field, or of the element when the field was not written there (an empty
    // field names the element); empty when the component was not loaded from content.
    std::string Where(const std::string& field = {}) const;
    // Whether content wrote the field (a reference left empty by a loading error was written).
    bool Written(const std::string& field) const;

private:
    struct Place {
        std::shared_ptr<const std::string> File;
        int Line = 0;
    };
    static std::string Text(const Place& place);

    Place _element;
    std::vector<std::pair<std::string, Place>> _fields;
};
