/*
 * Keeps the whole log as one string: each append puts a line in front, splits the result and
 * rewrites it only when there are too many lines.
 */
#include "screens/TextConsole.h"

#include "platform/Widget.h"

#include <vector>

void TextConsole::Start() { TextElement(); }

Text* TextConsole::TextElement() {
    if (!_text) _text.Reset(GetComponent<Text>());
    return _text.Get();
}

void TextConsole::AppendText(const std::string& newLine) {
    Text* text = TextElement();
    if (!text) return;
    text->Value = newLine + LINE_BREAK + text->Value;

    const std::string lineBreak = LINE_BREAK;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text->Value.size();) {
        std::size_t end = text->Value.find(lineBreak, start);
        if (end == std::string::npos) end = text->Value.size();
        // Empty pieces are dropped, so the break that ends the text doesn't count as a line.
        if (end > start) lines.push_back(text->Value.substr(start, end - start));
        start = end + lineBreak.size();
    }
    if (static_cast<int>(lines.size()) <= MAX_LINES) return;
    std::string kept;
    // With 21 lines, indexes 0 to 19 are kept and the oldest, at the end, is lost.
    for (int i = 0; i < MAX_LINES; ++i) kept += lines[i] + lineBreak;
    text->Value = kept;
}

// No authored fields: the console shows in the Text of its object.
void TextConsole::DescribeFields(FieldTable<TextConsole>&) {}
