#pragma once

#include "platform/RenderList.h"

#include <string>
#include <vector>

// Measures UTF-8 text for laying it out: the window's fonts give their measures; tests use a
// stand-in.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // The width in pixels of the text from begin to end at the size.
    virtual float Width(const char* begin, const char* end, float size) const = 0;
    // Where a line that starts at begin breaks to stay within width at the size, between words
    // where it can (end when all of it fits).
    virtual const char* WrapPosition(const char* begin, const char* end, float size, float width) const = 0;
};

// A text command laid out in its rectangle. Lines break at '\n' and, when wrapping, between words
// at the rectangle's width. No text is laid out under UiDrawCommand::MIN_FONT_PIXELS: a text that
// shrinks to fit is drawn smaller down to that size, and a text that still runs past its rectangle at that size is
// wrapped onto as many lines as the rectangle holds (a word too long for a line breaks after a
// hyphen, never inside), and what still does not fit is shortened with "…".
class TextLayout {
public:
    struct Line {
        const char* Begin;
        const char* End;
        float Width;
    };

    // The lines point into the command's text (or into this layout), so the command must outlive them.
    void LayOut(const UiDrawCommand& command, const TextMetrics& metrics);
    float Size() const { return _size; }
    const std::vector<Line>& Lines() const { return _lines; }

private:
    void Break(const UiDrawCommand& command, float size, const TextMetrics& metrics);
    void FitAtSmallestSize(const UiDrawCommand& command, const TextMetrics& metrics);

    float _size = 0.0f;
    std::vector<Line> _lines;             // kept between texts to spare allocations
    std::vector<std::string> _shortened;  // the shortened lines _lines points into
    UiDrawCommand _fitted;                // the text as laid out again at the smallest size
};
