/*
 * Loads pictures on first use and keeps their GL textures until the cache is destroyed. Find
 * decides by file extension: a raster file is loaded once at its own size, an SVG once for each
 * pair of rounded sides. Load does the decoding and the upload for both, and its failure marks the
 * path so that later calls return null without touching the disk.
 */
#include "platform/window/TextureCache.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The case of the letters does not matter: "icon.SVG" counts too.
bool IsSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".svg";
}

// 100 gives 128, 5 gives the minimum 16 and 3000 stops at the maximum 2048.
int PowerOfTwoAtLeast(float pixels) {
    int side = TextureCache::MIN_SVG_SIDE;
    while (static_cast<float>(side) < pixels && side < TextureCache::MAX_SVG_SIDE) side *= 2;
    return side;
}

void DeleteTexture(TextureCache::Texture& texture) {
    if (texture.Id != 0) glDeleteTextures(1, &texture.Id);
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [path, picture] : _pictures) {
        DeleteTexture(picture.Raster);
        for (auto& [size, texture] : picture.Rasterised) DeleteTexture(texture);
    }
}

// The pointer stays valid as more pictures are added, since map nodes do not move and no texture
// is freed before the destructor.
const TextureCache::Texture* TextureCache::Find(const std::string& path, glm::vec2 drawSize) {
    auto [found, created] = _pictures.try_emplace(path);
    Picture& picture = found->second;
    if (created) {
        picture.Svg = IsSvg(path);
        if (!picture.Svg) picture.Unreadable = !Load(path, glm::ivec2(0), picture.Raster);
    }
    if (picture.Unreadable) return nullptr;
    if (!picture.Svg) return &picture.Raster;

    // A bad size says nothing about the file, so the picture is not marked unreadable.
    if (!std::isfinite(drawSize.x) || !std::isfinite(drawSize.y)) return nullptr;
    const std::pair<int, int> side{PowerOfTwoAtLeast(drawSize.x), PowerOfTwoAtLeast(drawSize.y)};
    auto rasterised = picture.Rasterised.find(side);
    if (rasterised != picture.Rasterised.end()) return &rasterised->second;
    Texture texture;
    if (!Load(path, {side.first, side.second}, texture)) {
        // Applies to the whole path, not just this size.
        picture.Unreadable = true;
        return nullptr;
    }
    return &(picture.Rasterised[side] = texture);
}

// svgSize: the size to rasterise an SVG file at; zero for raster files.
bool TextureCache::Load(const std::string& path, glm::ivec2 svgSize, Texture& texture) {
    SDL_Surface* loaded = nullptr;
    if (svgSize.x > 0) {
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            // This call leaves the stream open, so it is closed here whether decoding worked or
            // not.
            loaded = IMG_LoadSizedSVG_RW(file, svgSize.x, svgSize.y);
            SDL_RWclose(file);
        }
    } else {
        loaded = IMG_Load(path.c_str());
    }
    // RGBA32 means bytes in the order R, G, B, A on any machine, which is what the upload below
    // expects.
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Warning("picture " + path + " cannot be shown: " + IMG_GetError());
        return false;
    }

    texture.Size = {rgba->w, rgba->h};
    glGenTextures(1, &texture.Id);
    glBindTexture(GL_TEXTURE_2D, texture.Id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Surface rows may be padded. The row length is counted in pixels of 4 bytes, so a pitch of
    // 512 bytes is 128 pixels.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    // Unpack settings are global to the context; a leftover row length would skew the next upload
    // made elsewhere.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The minifying filter below reads mipmaps, and without a full set the texture would be
    // incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    SDL_FreeSurface(rgba);
    return true;
}
