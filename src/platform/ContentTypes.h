#pragma once

#include <glm/glm.hpp>

#include <string>

// A template named by its resource path ("Prefabs/UI/PathPoint"); empty when unset.
struct TemplateRef {
    std::string Path;
    bool IsSet() const { return !Path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

// The look of a flat-shaded model part: one colour (alpha < 1 is see-through).
struct Material {
    glm::vec4 Color{1.0f};
    bool operator==(const Material&) const = default;
};
