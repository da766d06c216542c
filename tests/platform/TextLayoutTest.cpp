// How a text command is laid out in its rectangle, with a stand-in font in which every character
// is half as wide as the text is high: no text is drawn under 12 pixels; what does not fit at that
// size wraps, breaks after a hyphen, or is shortened with "…", and never runs past its rectangle.

#include "platform/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

class HalfWidthMetrics : public TextMetrics {
public:
    float Width(const char* begin, const char* end, float size) const override {
        float characters = 0.0f;
        for (const char* at = begin; at < end; ++at)
            if (!IsContinuation(*at)) characters += 1.0f;
        return characters * size / 2.0f;
    }
    // Greedy between words; a first word too long for the line breaks where the line is full.
    const char* WrapPosition(const char* begin, const char* end, float size, float width) const override {
        const char* lastBreak = nullptr;
        for (const char* at = begin; at < end; ++at) {
            if (*at == ' ') lastBreak = at;
            if (!IsContinuation(*at) && Width(begin, at + 1, size) > width) return lastBreak ? lastBreak : at;
        }
        return end;
    }
};

UiDrawCommand TextCommand(const std::string& text, float fontSize, float width, float height, bool wrap, bool shrink) {
    UiDrawCommand command;
    command.Kind = UiDrawCommand::Kinds::Text;
    command.Text = text;
    command.FontSize = fontSize;
    command.Rect = {0.0f, 0.0f, width, height};
    command.Wrap = wrap;
    command.ShrinkToFit = shrink;
    return command;
}
}  // namespace

TEST(TextLayout, TextThatDoesNotFitAtTheSmallestSizeWrapsBreaksAfterAHyphenOrIsShortened) {
    struct Case {
        const char* Name;
        UiDrawCommand Command;
        float Size;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"a short text stays as it is", TextCommand("Ok", 20, 100, 30, false, false), 20, {"Ok"}},
        {"a text that shrinks stops where it fits", TextCommand("Marksman", 20, 70, 20, false, true), 17, {"Marksman"}},
        {"a long name on a one-line card is shortened at 12 pixels",
         TextCommand("Goblin-Bomber", 14, 60, 14, true, true),
         12,
         {"Goblin-Bo\u2026"}},
        {"with room for two lines it breaks after its hyphen",
         TextCommand("Goblin-Bomber", 14, 60, 28, true, true),
         12,
         {"Goblin-", "Bomber"}},
        {"a text asked for under 12 pixels is drawn at 12, and shortened",
         TextCommand("Longbowman", 10, 40, 12, false, false),
         12,
         {"Longb\u2026"}},
        {"a wrapped text keeps the lines its rectangle holds, the last one shortened",
         TextCommand("Longbow archer of the far north", 12, 90, 26, true, false),
         12,
         {"Longbow archer", "of the far\u2026"}},
        {"Cyrillic letters count as one character each",
         TextCommand("Гоблин-подрывник", 14, 60, 28, true, true),
         12,
         {"Гоблин-", "подрывник"}},
    };
    HalfWidthMetrics metrics;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        TextLayout layout;
        layout.LayOut(test.Command, metrics);
        EXPECT_FLOAT_EQ(layout.Size(), test.Size);
        EXPECT_GE(layout.Size(), UiDrawCommand::MIN_FONT_PIXELS);
        std::vector<std::string> lines;
        for (const TextLayout::Line& line : layout.Lines()) {
            lines.emplace_back(line.Begin, line.End);
            EXPECT_LE(line.Width, test.Command.Rect.Width) << lines.back() << " runs past its rectangle";
            EXPECT_FLOAT_EQ(line.Width, metrics.Width(line.Begin, line.End, layout.Size())) << lines.back();
        }
        EXPECT_EQ(lines, test.Lines);
    }
}
