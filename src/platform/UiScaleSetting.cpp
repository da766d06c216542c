/*
 * Keeps the user's interface scale in the settings store and caches the parsed number. Value()
 * parses the text again only when the store's change count has moved, and SetValue() and Step()
 * write through the store and then return Value(). ScaleFor() combines a factor with the window
 * size and touches neither store nor cache.
 */
#include "platform/UiScaleSetting.h"

#include "platform/Log.h"
#include "platform/Settings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// The factor as last read, and the store's change count it was read at (widgets ask every frame).
std::atomic<float> g_cached{UiScaleSetting::DEFAULT};
// 0 differs from the store's first count of 1, so the first Value() reads the store.
std::atomic<unsigned> g_cachedAt{0};

float Clamped(float value) {
    // std::clamp would let a not-a-number value through; infinities also give the default, not a
    // limit.
    if (!std::isfinite(value)) return UiScaleSetting::DEFAULT;
    return std::clamp(value, UiScaleSetting::MIN, UiScaleSetting::MAX);
}

float ReadStored() {
    std::string text = Settings::GetString(UiScaleSetting::KEY, "");
    if (text.empty()) return UiScaleSetting::DEFAULT;
    const char* begin = text.c_str();
    char* end = nullptr;
    float value = std::strtof(begin, &end);
    // Rejects text with no leading number and text with anything after it, such as "1.5x".
    if (end == begin || *end != '\0' || !std::isfinite(value)) {
        Log::Warning(std::string("settings: \"") + UiScaleSetting::KEY + "\" holds \"" + text +
                     "\", not a number; the interface keeps its normal size");
        return UiScaleSetting::DEFAULT;
    }
    return Clamped(value);
}
}  // namespace

float UiScaleSetting::Value() {
    unsigned changes = Settings::Changes();
    if (g_cachedAt.load() != changes) {
        g_cached.store(ReadStored());
        g_cachedAt.store(changes);
    }
    return g_cached.load();
}

float UiScaleSetting::SetValue(float value) {
    float stored = Clamped(value);
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(stored));
    Settings::SetString(KEY, text);
    // The write moved the change count, so this reads the stored text back and returns the value
    // as rounded to four digits.
    return Value();
}

float UiScaleSetting::Step(int direction) {
    if (direction == 0) return Value();
    // Steps land on multiples of STEP, so a hand-edited 1.3 goes to 1.375 or 1.25.
    float steps = Value() / STEP;
    // The small tolerance absorbs rounding: 9.9999 steps counts as 10, so a step up goes to 11 and
    // not to 10 again. SetValue() clamps at the ends.
    float next = direction > 0 ? std::floor(steps + 1e-3f) + 1.0f : std::ceil(steps - 1e-3f) - 1.0f;
    return SetValue(next * STEP);
}

float UiScaleSetting::ScaleFor(glm::ivec2 windowSize, float factor) {
    if (windowSize.x <= 0 || windowSize.y <= 0) return 1.0f;
    // The tighter side decides: twice the reference width at the reference height still gives 1.
    float fit = std::min(static_cast<float>(windowSize.x) / REFERENCE_WIDTH,
                         static_cast<float>(windowSize.y) / REFERENCE_HEIGHT);
    return fit * Clamped(factor);
}
