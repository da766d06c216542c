/*
 * Keeps the window's mode and size as text in the settings store and turns that text back into
 * values. No choice is cached: each getter reads the store and each setter writes to it. Sizes are
 * checked when they are read, and text that does not parse counts as nothing stored.
 * StepWindowSize joins the two directions: it reads the stored size, finds its neighbour in
 * Sizes() and stores that.
 */
#include "platform/WindowSetting.h"

#include "platform/Settings.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr int SMALLEST_SIDE = 240;
constexpr int LARGEST_SIDE = 8192;

std::optional<int> Side(const std::string& text, int smallest) {
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    // At most five digits get here, so the value is 99999 or less and std::stoi cannot overflow.
    const int value = std::stoi(text);
    if (value < smallest || value > LARGEST_SIDE) return std::nullopt;
    return value;
}

// Sizes compare by their area, then their width.
bool Smaller(glm::ivec2 a, glm::ivec2 b) {
    // Multiplied as long long, since two large int sides could overflow. 1024x768 (786432) comes
    // before 1280x720 (921600).
    const long long areaA = static_cast<long long>(a.x) * a.y, areaB = static_cast<long long>(b.x) * b.y;
    return areaA != areaB ? areaA < areaB : a.x < b.x;
}
}  // namespace

const std::vector<glm::ivec2>& WindowSetting::Sizes() {
    // Must stay sorted by Smaller, because StepWindowSize takes the first match from either end.
    static const std::vector<glm::ivec2> sizes = {{800, 600},   {1024, 768},  {1280, 720}, {1600, 900},
                                                  {1920, 1080}, {2560, 1440}, {3840, 2160}};
    return sizes;
}

bool WindowSetting::Fullscreen() {
    std::string text = Settings::GetString(FULLSCREEN_KEY, "");
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}

void WindowSetting::SetFullscreen(bool fullscreen) {
    Settings::SetString(FULLSCREEN_KEY, fullscreen ? "True" : "False");
}

bool WindowSetting::ToggleFullscreen() {
    const bool fullscreen = !Fullscreen();
    SetFullscreen(fullscreen);
    return fullscreen;
}

std::optional<glm::ivec2> WindowSetting::ParseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto width = Side(text.substr(0, x), 320);
    // Only the first x splits, so "1280x720x2" leaves "720x2", which fails the digit test.
    auto height = Side(text.substr(x + 1), SMALLEST_SIDE);
    if (!width || !height) return std::nullopt;
    return glm::ivec2{*width, *height};
}

std::optional<glm::ivec2> WindowSetting::WindowSize() { return ParseSize(Settings::GetString(SIZE_KEY, "")); }

void WindowSetting::SetWindowSize(glm::ivec2 size) {
    Settings::SetString(SIZE_KEY, std::to_string(size.x) + "x" + std::to_string(size.y));
}

glm::ivec2 WindowSetting::StepWindowSize(int direction, glm::ivec2 current) {
    // From a stored 1300x800 (area 1040000), a step up gives 1600x900 and a step down 1280x720.
    const glm::ivec2 from = WindowSize().value_or(current);
    const std::vector<glm::ivec2>& sizes = Sizes();
    glm::ivec2 next = from;
    if (direction > 0) {
        auto larger = std::find_if(sizes.begin(), sizes.end(), [&](glm::ivec2 size) { return Smaller(from, size); });
        next = larger != sizes.end() ? *larger : sizes.back();
    } else if (direction < 0) {
        auto smaller = std::find_if(sizes.rbegin(), sizes.rend(), [&](glm::ivec2 size) { return Smaller(size, from); });
        next = smaller != sizes.rend() ? *smaller : sizes.front();
    }
    // Also reached with direction 0, which stores `current` if no valid size was stored.
    SetWindowSize(next);
    return next;
}

std::string WindowSetting::SizeText(glm::ivec2 size) { return std::to_string(size.x) + " x " + std::to_string(size.y); }
