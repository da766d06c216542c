/*
 * Collects frame timings in two ways: a histogram of the game's work over the whole run, and
 * running sums that become the displayed means. Add feeds both. Lines and AppendOverlay read the
 * means, while GameWorkAt and Summary read the histogram.
 */
#include "FrameStats.h"

#include "map/MapEventLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr double SHOWN_SECONDS = 0.5;  // the shown figures are means over this long

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}
}  // namespace

void FrameStats::Add(double frameSeconds, double gameSeconds, double drawSeconds) {
    ++_frames;
    // A negative time counts as 0, which keeps the bin index from going below the array.
    const double steps = std::max(0.0, gameSeconds * 1000.0 / STEP_MS);
    // 0.234 ms is 23.4 steps and lands in bin 23. The cap is applied before the cast, so 200 ms
    // and more share the extra bin at index BINS.
    ++_gameWork[static_cast<std::size_t>(std::min<double>(BINS, std::floor(steps)))];
    _sumFrame += frameSeconds;
    _sumGame += gameSeconds;
    _sumDraw += drawSeconds;
    ++_summed;
    // The first frame is published at once so that the display does not start with half a second
    // of zeros.
    if (_sumFrame >= SHOWN_SECONDS || _frames == 1) {
        _shownFrame = _sumFrame / _summed;
        _shownGame = _sumGame / _summed;
        _shownDraw = _sumDraw / _summed;
        _sumFrame = _sumGame = _sumDraw = 0;
        _summed = 0;
    }
}

double FrameStats::GameWorkAt(double fraction) const {
    if (_frames == 0) return 0.0;
    // The smallest step below which at least the fraction of the frames lie.
    const auto wanted = static_cast<std::uint64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * _frames));
    std::uint64_t seen = 0;
    for (int bin = 0; bin <= BINS; ++bin) {
        seen += _gameWork[static_cast<std::size_t>(bin)];
        // Returns the upper edge of the bin: with 200 frames the median wants 100 of them, and if
        // bin 23 reaches that count the result is 0.24 ms. Wanting at least 1 keeps a fraction of
        // 0 from stopping at an empty first bin.
        if (seen >= std::max<std::uint64_t>(wanted, 1)) return (bin + 1) * STEP_MS / 1000.0;
    }
    return MAX_MS / 1000.0;
}

std::vector<std::string> FrameStats::Lines() const {
    const double share = _shownFrame > 0 ? _shownDraw / _shownFrame * 100.0 : 0.0;
    return {
        MapEventLog::Text("FrameStatsFrame", {Fixed(_shownFrame * 1000.0, 2)}),
        MapEventLog::Text("FrameStatsGameWork", {Fixed(_shownGame * 1000.0, 2), Fixed(_shownGame / FRAME_SECONDS, 3)}),
        MapEventLog::Text("FrameStatsDraw", {Fixed(share, 0)})};
}

void FrameStats::AppendOverlay(UiDrawList& list, float fontPixels) const {
    const float size = std::max(fontPixels, UiDrawCommand::MIN_FONT_PIXELS);
    const std::vector<std::string> lines = Lines();
    const float lineHeight = size * 1.4f;
    UiDrawCommand plate;
    plate.Kind = UiDrawCommand::Kinds::Rect;
    // At size 20 three lines of 28 pixels give a plate 94 high, which leaves 5 pixels above and
    // below the text.
    plate.Rect = {size * 0.5f, size * 0.5f, size * 24.0f, lineHeight * static_cast<float>(lines.size()) + size * 0.5f};
    plate.Color = {0.0f, 0.0f, 0.0f, 0.6f};
    plate.Rounding = size * 0.3f;
    list.Commands.push_back(plate);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        UiDrawCommand text;
        text.Kind = UiDrawCommand::Kinds::Text;
        text.Rect = {size, size * 0.75f + lineHeight * static_cast<float>(i), size * 23.0f, lineHeight};
        text.Text = lines[i];
        text.FontSize = size;
        text.ShrinkToFit = true;
        list.Commands.push_back(text);
    }
}

// Figures are shares of a 60 Hz frame: 0.24 ms prints as 0.0144.
std::string FrameStats::Summary() const {
    return "frame stats: " + std::to_string(_frames) + " frames, game's own work median " +
           Fixed(GameWorkAt(0.5) / FRAME_SECONDS, 4) + " frame, 95th percentile " +
           Fixed(GameWorkAt(0.95) / FRAME_SECONDS, 4) + " frame";
}
