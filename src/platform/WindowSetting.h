#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

// How the game's window shows, kept in the settings store: full screen or a window ("Fullscreen",
// "True" or "False"), and the window's size ("WindowSize", "1280x720"). The window frontend
// follows both from the frame they change on; F11 and the settings screen change them.
class WindowSetting {
public:
    static constexpr const char* FULLSCREEN_KEY = "Fullscreen";
    static constexpr const char* SIZE_KEY = "WindowSize";

    // The window sizes the settings screen offers, smallest first.
    static const std::vector<glm::ivec2>& Sizes();

    // The stored choice; a window when none is stored or the text is not True or False.
    static bool Fullscreen();
    static void SetFullscreen(bool fullscreen);
    static bool ToggleFullscreen();  // returns the new choice

    // The stored window size; none when none is stored or the text is no size from 320x240 to
    // 8192x8192 ("WIDTHxHEIGHT").
    static std::optional<glm::ivec2> WindowSize();
    static void SetWindowSize(glm::ivec2 size);
    // The size of Sizes() after (direction > 0) or before (direction < 0) the stored one, stopping
    // at the ends; a stored size between two offered ones steps to the next offered one. Returns
    // the new size (stored). `current` stands for the stored size when none is stored.
    static glm::ivec2 StepWindowSize(int direction, glm::ivec2 current);

    // "1280 x 720".
    static std::string SizeText(glm::ivec2 size);
    // Reads "WIDTHxHEIGHT"; none for anything else or a size out of range.
    static std::optional<glm::ivec2> ParseSize(const std::string& text);
};
