/*
 * Breaks a text command into measured lines that fit its rectangle. LayOut breaks once at the
 * asked size, may shrink and break again, and leaves the rest to FitAtSmallestSize, which wraps
 * anew and shortens with an ellipsis as a last resort. The lines hold raw pointers into the
 * command's text, _fitted or _shortened, whichever was used last, so none of these may change
 * while the lines are read.
 */
#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character after the one at text.
const char* NextCharacter(const char* text, const char* end) {
    // Steps over one byte without looking at it, so text must lie before end.
    ++text;
    while (text < end && IsUtf8Continuation(*text)) ++text;
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The width of the widest word of the text at the size: what a wrapped text needs not to break a
// word inside.
float WidestWord(const TextMetrics& metrics, float size, const std::string& text) {
    float widest = 0.0f;
    const char* at = text.c_str();
    const char* const end = at + text.size();
    while (at < end) {
        while (at < end && (IsBlank(*at) || *at == '\n')) ++at;
        const char* const word = at;
        while (at < end && !IsBlank(*at) && *at != '\n') ++at;
        if (at > word) widest = std::max(widest, metrics.Width(word, at, size));
    }
    return widest;
}
}  // namespace

void TextLayout::LayOut(const UiDrawCommand& command, const TextMetrics& metrics) {
    _size = std::max(command.FontSize, UiDrawCommand::MIN_FONT_PIXELS);
    Break(command, _size, metrics);
    if (command.ShrinkToFit) {
        // One smaller pass: the widest line and the block's height both inside the rectangle.
        float widest = 0.0f;
        for (const Line& line : _lines) widest = std::max(widest, line.Width);
        // A wrapped text shrinks rather than breaking a word inside ("Steps forwa / rd").
        if (command.Wrap) widest = std::max(widest, WidestWord(metrics, _size, command.Text));
        float factor = 1.0f;
        if (widest > command.Rect.Width && widest > 0.0f) factor = command.Rect.Width / widest;
        // Each line counts as exactly one font size high, with no extra spacing.
        float height = _size * static_cast<float>(_lines.size());
        if (height > command.Rect.Height && height > 0.0f) factor = std::min(factor, command.Rect.Height / height);
        if (factor < 1.0f) {
            // Rounded down to a whole size so rounding cannot widen the text again: size 20 with a
            // widest line of 200 in a width of 150 gives factor 0.75 and size 15, unless
            // MIN_FONT_PIXELS is larger.
            _size = std::max(std::min(_size, UiDrawCommand::MIN_FONT_PIXELS), std::floor(_size * factor));
            Break(command, _size, metrics);
        }
    }
    FitAtSmallestSize(command, metrics);
}

void TextLayout::Break(const UiDrawCommand& command, float size, const TextMetrics& metrics) {
    // Zero turns wrapping off, leaving '\n' as the only break.
    const float wrapWidth = command.Wrap ? command.Rect.Width : 0.0f;
    _lines.clear();
    const char* text = command.Text.c_str();
    const char* const end = text + command.Text.size();
    // The end itself is still a valid start: an empty text gives one empty line, and "a\n" gives
    // "a" and an empty line.
    while (text <= end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
        if (!lineEnd) lineEnd = end;
        const char* cut = lineEnd;
        if (wrapWidth > 0.0f && text < lineEnd) {
            cut = metrics.WrapPosition(text, lineEnd, size, wrapWidth);
            while (cut < lineEnd && IsUtf8Continuation(*cut)) ++cut;
            // At least one character goes on each wrapped line; without this a rectangle narrower
            // than a character would loop forever.
            if (cut <= text) cut = NextCharacter(text, lineEnd);
        }
        // Blanks at a line's end are left out of its width, so they affect neither the fit nor the
        // alignment.
        const char* shownEnd = cut;
        while (shownEnd > text && IsBlank(shownEnd[-1])) --shownEnd;
        _lines.push_back({text, shownEnd, metrics.Width(text, shownEnd, size)});
        if (cut == lineEnd) {
            if (lineEnd == end) break;
            text = lineEnd + 1;  // past the '\n'
        } else {
            // Blanks at a wrap are dropped, while those after a '\n' stay as indentation.
            text = cut;
            while (text < lineEnd && IsBlank(*text)) ++text;
            if (text == lineEnd) {  // only blanks were left: the wrap already ended this line
                if (lineEnd == end) break;
                text = lineEnd + 1;
            }
        }
    }
}

void TextLayout::FitAtSmallestSize(const UiDrawCommand& command, const TextMetrics& metrics) {
    const UiRect& rect = command.Rect;
    const float size = _size;
    if (size > UiDrawCommand::MIN_FONT_PIXELS || rect.Width <= 0.0f) return;
    // A quarter of a line may be missing: height 33 at size 12 is 2.75 lines and counts as 3. Even
    // a flat rectangle has room for one.
    const std::size_t room = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(rect.Height / size + 0.25f)));
    auto fits = [&] {
        if (_lines.size() > room) return false;
        return std::none_of(_lines.begin(), _lines.end(), [&](const Line& line) { return line.Width > rect.Width; });
    };
    // A word wider than a wrapped line was broken inside: that does not count as fitting.
    const bool brokenWord = command.Wrap && WidestWord(metrics, size, command.Text) > rect.Width;
    if (!brokenWord && fits()) return;
    // The text and its wrapping may change from here on, so a copy is laid out. It is a member
    // because the lines point into it after the return.
    _fitted = command;
    if (room >= 2) {
        // Words that are too long for a line on their own break after their hyphens.
        if (WidestWord(metrics, size, _fitted.Text) > rect.Width) {
            std::string broken;
            broken.reserve(_fitted.Text.size() + 4);
            for (std::size_t i = 0; i < _fitted.Text.size(); ++i) {
                broken += _fitted.Text[i];
                // The added blank gives the wrap a place to break, and Break drops it when the
                // line ends there.
                if (_fitted.Text[i] == '-' && i + 1 < _fitted.Text.size() && !IsBlank(_fitted.Text[i + 1]))
                    broken += ' ';
            }
            _fitted.Text = std::move(broken);
        }
        // If a word is still too wide, wrapping would break it inside, so the text stays unwrapped
        // and is shortened below.
        _fitted.Wrap = WidestWord(metrics, size, _fitted.Text) <= rect.Width;
    } else {
        _fitted.Wrap = false;
    }
    Break(_fitted, size, metrics);
    if (fits()) return;
    const bool cut = _lines.size() > room;
    if (cut) _lines.resize(room);
    static constexpr const char* ELLIPSIS = "\u2026";
    const float ellipsis = metrics.Width(ELLIPSIS, ELLIPSIS + std::strlen(ELLIPSIS), size);
    _shortened.clear();
    // At most one string is added per line, so the vector never reallocates. Moving its strings
    // could leave earlier lines pointing at freed or moved characters.
    _shortened.reserve(_lines.size());
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        Line& line = _lines[i];
        const bool last = i + 1 == _lines.size();
        // When lines were dropped, the last one kept gets the ellipsis even if it fits, to show
        // that text is missing.
        if (line.Width <= rect.Width && !(cut && last)) continue;
        const char* end = line.End;
        float width = line.Width;
        // Takes off whole characters until the ellipsis fits too; in a very narrow rectangle only
        // the ellipsis remains.
        while (end > line.Begin && width + ellipsis > rect.Width) {
            --end;
            while (end > line.Begin && IsUtf8Continuation(*end)) --end;
            width = metrics.Width(line.Begin, end, size);
        }
        _shortened.push_back(std::string(line.Begin, end) + ELLIPSIS);
        line.Begin = _shortened.back().c_str();
        line.End = line.Begin + _shortened.back().size();
        line.Width = width + ellipsis;
    }
}
