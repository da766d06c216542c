#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class Text;

// The debug log of the map screen: the newest lines on top, at most MAX_LINES of them, each
// followed by "\r\n". Shows in the Text of its own object.
class TextConsole : public Component {
public:
    static constexpr const char* TYPE_NAME = "TextConsole";
    static constexpr int MAX_LINES = 20;
    static constexpr const char* LINE_BREAK = "\r\n";

    void Start() override;
    // Puts the line on top; the oldest lines beyond MAX_LINES drop off. Nothing happens on an
    // object without a Text.
    void AppendText(const std::string& newLine);

    static void DescribeFields(FieldTable<TextConsole>& table);

private:
    // The Text of its object, looked up on first need (lines may come before the console starts).
    Text* TextElement();

    Ref<Text> _text;
};
