#pragma once

#include "platform/RenderList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Frame timings of the window for players and maintainers (--frame-stats): each frame's whole
// time, the game's own work in it (the world's frames, the render collection and the widget
// paint) and the draw's part. The window shows the last half second's means in the top left
// corner; the run ends with the median and the 95th percentile of the game's own work, in frames
// of 60 Hz. Memory stays flat however long the run: the percentiles come from a histogram of
// 0.01 ms steps up to MAX_MS (longer frames count in the last step).
class FrameStats {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    static constexpr double STEP_MS = 0.01;
    static constexpr int MAX_MS = 200;

    // One frame: its whole time, the game's own work and the draw, in seconds.
    void Add(double frameSeconds, double gameSeconds, double drawSeconds);
    int Frames() const { return _frames; }
    // The game's own work of the frames so far at the fraction (0.5 the median, 0.95 the 95th
    // percentile), in seconds; 0 before the first frame.
    double GameWorkAt(double fraction) const;
    // The window's lines: language keys with their figures filled in (MapEventLog::Text).
    std::vector<std::string> Lines() const;
    // The lines as text commands at the window's top left, on a dark plate, in pixels.
    void AppendOverlay(UiDrawList& list, float fontPixels) const;
    // "frame stats: N frames, game's own work median ... frame, 95th percentile ... frame".
    std::string Summary() const;

private:
    static constexpr int BINS = static_cast<int>(MAX_MS / STEP_MS);
    std::array<std::uint32_t, BINS + 1> _gameWork{};
    int _frames = 0;
    // The shown means: summed since the last update, and the values shown.
    double _sumFrame = 0, _sumGame = 0, _sumDraw = 0;
    int _summed = 0;
    double _shownFrame = 0, _shownGame = 0, _shownDraw = 0;
};
