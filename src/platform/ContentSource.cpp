/*
 * Keeps a small name-to-place list that Record fills or updates and that Where and Written search
 * in order.
 */
#include "platform/ContentSource.h"

#include <algorithm>

// A second call replaces the element's place but only the fields it names; a field set by the
// template alone keeps the template's line.
void ContentSource::Record(const ContentNode& element) {
    _element = {element.File, element.Line};
    auto note = [this](const std::string& field, const Place& place) {
        auto found =
            std::find_if(_fields.begin(), _fields.end(), [&](const auto& entry) { return entry.first == field; });
        if (found == _fields.end())
            _fields.emplace_back(field, place);
        else
            found->second = place;
    };
    // Children come second, so a name written both ways ends with the child's line.
    for (const auto& attribute : element.Attributes) note(attribute.first, _element);
    for (const auto& child : element.Children) note(child.Name, {child.File, child.Line});
}

std::string ContentSource::Text(const Place& place) {
    return (place.File ? *place.File : std::string()) + ":" + std::to_string(place.Line);
}

std::string ContentSource::Where(const std::string& field) const {
    if (!_element.File && _element.Line == 0) return {};
    for (const auto& [name, place] : _fields)
        if (name == field) return Text(place);
    return Text(_element);
}

bool ContentSource::Written(const std::string& field) const {
    return std::any_of(_fields.begin(), _fields.end(), [&](const auto& entry) { return entry.first == field; });
}
