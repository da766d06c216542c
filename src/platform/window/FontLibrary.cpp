/*
 * Keeps one font file in memory and rasterizes it into the ImGui atlas at several pixel sizes.
 * Pick returns a loaded font and notes sizes it had to substitute; Refresh, meant to run once per
 * frame, counts these wishes and rebuilds the whole atlas when one has lasted long enough. The two
 * share _frame, which dates each font's last use and decides what survives when the atlas is full.
 */
#include "platform/window/FontLibrary.h"

#include "platform/FontSearch.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Latin-1, Latin Extended-A, Cyrillic, general punctuation (dashes, quotes, ellipsis), euro, numero.
const ImWchar GLYPH_RANGES[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x0400, 0x04FF, 0x2010, 0x205E, 0x20AC, 0x20AC, 0x2116, 0x2116, 0,
};

// A candidate that cannot be opened or is empty is passed over; an empty result means none was
// usable.
std::vector<unsigned char> ReadFontFile() {
    for (const std::string& path : FontSearch::Candidates()) {
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!bytes.empty()) {
            Log::Info("screen font: " + path);
            return bytes;
        }
    }
    return {};
}

}  // namespace

FontLibrary::FontLibrary() : _fontFile(ReadFontFile()) {
    if (_fontFile.empty())
        Log::Warning(
            "no font with Cyrillic letters found (install fonts-dejavu-core); screen text falls back to a "
            "built-in font without them");
    Rebuild(std::vector<int>(std::begin(BASE_SIZES), std::end(BASE_SIZES)));
}

// NaN and infinity count as 0 and so end up as MIN_SIZE, since std::lround has no defined result
// for them.
ImFont* FontLibrary::Pick(float pixels) {
    const int size =
        std::clamp(static_cast<int>(std::lround(std::isfinite(pixels) ? pixels : 0.0f)), MIN_SIZE, MAX_SIZE);
    auto exact = _fonts.find(size);
    if (exact != _fonts.end()) {
        exact->second.LastUsedFrame = _frame;
        return exact->second.Font;
    }
    // Without a font file no other size could be made, so no wish is recorded and Refresh never
    // rebuilds.
    if (!_fontFile.empty()) _wishes[size].AskedNow = true;
    // Nearest by ratio; a larger font scaled down looks better than a smaller one scaled up.
    auto best = _fonts.begin();
    // The 1.25 penalizes enlarging: for size 20 with the base sizes, 18 scores about 1.39 and 24
    // scores 1.2, so 24 is taken. _fonts is never empty here, as Rebuild puts in at least the
    // default font.
    float bestRatio = 1e9f;
    for (auto it = _fonts.begin(); it != _fonts.end(); ++it) {
        const float ratio = it->first > size ? static_cast<float>(it->first) / static_cast<float>(size)
                                             : 1.25f * static_cast<float>(size) / static_cast<float>(it->first);
        if (ratio < bestRatio) {
            bestRatio = ratio;
            best = it;
        }
    }
    best->second.LastUsedFrame = _frame;
    return best->second.Font;
}

bool FontLibrary::Refresh() {
    ++_frame;
    std::vector<int> steady;
    for (auto it = _wishes.begin(); it != _wishes.end();) {
        Wish& wish = it->second;
        // One frame without a request sets the count back to 0, and the wish is then erased. A
        // wish that reaches STEADY_FRAMES is erased too, as it moves on to steady.
        wish.Frames = wish.AskedNow ? wish.Frames + 1 : 0;
        wish.AskedNow = false;
        if (wish.Frames >= STEADY_FRAMES) steady.push_back(it->first);
        it = wish.Frames == 0 || wish.Frames >= STEADY_FRAMES ? _wishes.erase(it) : std::next(it);
    }
    if (steady.empty()) return false;

    std::vector<int> sizes;
    // With 14 sizes loaded and 3 steady ones, 17 exceeds 16 and the list starts over.
    if (_fonts.size() + steady.size() > static_cast<std::size_t>(MAX_FONTS)) {
        // Start again with the base sizes and what the last second of frames used.
        sizes.assign(std::begin(BASE_SIZES), std::end(BASE_SIZES));
        for (const auto& [size, loaded] : _fonts)
            if (loaded.LastUsedFrame + 60 >= _frame) sizes.push_back(size);
    } else {
        for (const auto& [size, loaded] : _fonts) sizes.push_back(size);
    }
    sizes.insert(sizes.end(), steady.begin(), steady.end());
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    // The list is sorted upwards, so the cut drops the largest sizes.
    if (sizes.size() > static_cast<std::size_t>(MAX_FONTS)) sizes.resize(MAX_FONTS);
    Rebuild(sizes);
    return true;
}

// Clearing the atlas destroys its fonts, so _fonts is emptied with it and pointers handed out
// earlier by Pick become invalid.
void FontLibrary::Rebuild(const std::vector<int>& sizes) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    _fonts.clear();
    if (!_fontFile.empty())
        for (int size : sizes) AddSize(size);
    if (_fonts.empty()) _fonts[13].Font = atlas->AddFontDefault();
    atlas->Build();
}

void FontLibrary::AddSize(int pixels) {
    ImFontConfig config;
    // The atlas must not free these bytes: they belong to _fontFile and serve every size and every
    // later rebuild.
    config.FontDataOwnedByAtlas = false;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    ImFont* font = ImGui::GetIO().Fonts->AddFontFromMemoryTTF(_fontFile.data(), static_cast<int>(_fontFile.size()),
                                                              static_cast<float>(pixels), &config, GLYPH_RANGES);
    // Dated with the current frame, so a new size counts as recently used even before Pick returns
    // it.
    if (font) _fonts[pixels] = {font, _frame};
}
