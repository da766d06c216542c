#pragma once

#include "platform/window/GlApi.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

// Pictures for the screens, loaded through SDL_image from PNG or SVG files into GL textures and
// kept by path. SVG pictures are rasterised for the size they are shown at (each side rounded up
// to a power of two, so a few sizes serve every window size). A file that cannot be read is
// reported to the diagnostic log once and then draws nothing.
// Needs the frontend's GL context to be current for every call, the destructor included.
class TextureCache {
public:
    struct Texture {
        GLuint Id = 0;
        glm::ivec2 Size{0};  // pixels
    };

    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The picture at path for showing drawSize pixels large; null when the file cannot be read.
    const Texture* Find(const std::string& path, glm::vec2 drawSize);

    // Smallest and largest SVG rasterisation, pixels per side.
    static constexpr int MIN_SVG_SIDE = 16;
    static constexpr int MAX_SVG_SIDE = 2048;

private:
    struct Picture {
        bool Svg = false;
        bool Unreadable = false;
        Texture Raster;                                     // PNG and other raster files
        std::map<std::pair<int, int>, Texture> Rasterised;  // SVG, by rasterised width and height
    };
    static bool Load(const std::string& path, glm::ivec2 svgSize, Texture& texture);

    std::unordered_map<std::string, Picture> _pictures;
};
