#pragma once

#include <imgui.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The screen font (DejaVu Sans, Latin and Cyrillic) in the Dear ImGui atlas at whole pixel sizes.
// A few sizes are loaded at start; a size asked for steadily over several frames is added between
// frames, so text is drawn at its exact size once the screen settles. Until then the nearest
// loaded size is scaled.
// Works on the current ImGui context; Pick only between NewFrame and Render, Refresh only outside.
class FontLibrary {
public:
    // Loads the base sizes from the first file of FontSearch::Candidates() (DejaVu Sans first,
    // any font with Cyrillic next). When there is none, logs it and uses the ImGui built-in font
    // (no Cyrillic).
    FontLibrary();

    // The font to draw text pixels high with (scaled by pixels / FontSize).
    ImFont* Pick(float pixels);
    // Adds sizes asked for steadily and rebuilds the atlas. Returns true when the atlas changed,
    // so its texture must be created again.
    bool Refresh();

    // Sizes drawn exactly from the start, pixels.
    static constexpr int BASE_SIZES[] = {14, 18, 24, 32, 48};
    static constexpr int MIN_SIZE = 6;
    static constexpr int MAX_SIZE = 128;
    static constexpr int STEADY_FRAMES = 8;  // frames a size must be asked for before it is added
    static constexpr int MAX_FONTS = 16;     // beyond this the atlas restarts with the sizes in use

private:
    struct Wish {
        int Frames = 0;  // consecutive frames it was asked for
        bool AskedNow = false;
    };
    struct Loaded {
        ImFont* Font = nullptr;
        std::uint64_t LastUsedFrame = 0;
    };

    void AddSize(int pixels);
    void Rebuild(const std::vector<int>& sizes);

    std::vector<unsigned char> _fontFile;  // TrueType data shared by all sizes; empty: built-in font
    std::map<int, Loaded> _fonts;          // by pixel size
    std::map<int, Wish> _wishes;
    std::uint64_t _frame = 0;
};
