#pragma once

#include <glm/glm.hpp>

// The player's interface size, a factor on the window's fit of the reference screen, kept in the
// settings store under "UiScale" (a decimal text such as "1.25"). Values outside MIN..MAX, or a
// text that is not a number, read as the nearest bound or as DEFAULT, so the screen always fits.
class UiScaleSetting {
public:
    static constexpr const char* KEY = "UiScale";
    static constexpr float DEFAULT = 1.0f;
    static constexpr float MIN = 0.75f;
    static constexpr float MAX = 2.0f;
    static constexpr float STEP = 0.125f;  // one press of Ctrl + or Ctrl -

    // The reference screen every layout is authored for, in reference units.
    static constexpr float REFERENCE_WIDTH = 1280.0f;
    static constexpr float REFERENCE_HEIGHT = 720.0f;

    // The stored factor, clamped to MIN..MAX (read once per change of the store).
    static float Value();
    // Stores the factor clamped to MIN..MAX and returns what was stored.
    static float SetValue(float value);
    // One STEP up (direction > 0) or down (direction < 0); returns the new factor.
    static float Step(int direction);

    // Window pixels per reference unit: the largest scale at which the whole reference screen fits
    // the window (min(width / 1280, height / 720)), times the factor. 1 for an empty window.
    static float ScaleFor(glm::ivec2 windowSize, float factor);
};
