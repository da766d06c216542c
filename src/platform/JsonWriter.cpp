/*
 * Builds indented JSON text in one string. Keys, values and opening brackets first pass through
 * BeforeValue, which uses a stack of open levels to decide on comma, line break and indent. Each
 * End call must match an open Begin, since it reads and pops the top level.
 */
#include "platform/JsonWriter.h"

#include <cmath>
#include <cstdio>

std::string JsonWriter::Quote(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up are copied as they are and do not compare as
    // below 0x20.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

void JsonWriter::NewLine() {
    _text += '\n';
    _text.append(_levels.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
    // The key has already been counted and placed, so its value follows on the same line.
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_levels.empty()) return;
    if (_levels.back().Count++ > 0) _text += ',';
    NewLine();
}

void JsonWriter::BeginObject() {
    BeforeValue();
    _text += '{';
    _levels.push_back({true, 0});
}

void JsonWriter::EndObject() {
    bool empty = _levels.back().Count == 0;
    // The level goes before NewLine, so the closing bracket lines up with the line that opened it;
    // an empty object stays "{}".
    _levels.pop_back();
    if (!empty) NewLine();
    _text += '}';
    if (_levels.empty()) _text += '\n';
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _text += '[';
    _levels.push_back({false, 0});
}

void JsonWriter::EndArray() {
    bool empty = _levels.back().Count == 0;
    _levels.pop_back();
    if (!empty) NewLine();
    _text += ']';
}

void JsonWriter::Key(const std::string& key) {
    BeforeValue();
    _text += Quote(key) + ": ";
    _afterKey = true;
}

void JsonWriter::Value(const std::string& text) {
    BeforeValue();
    _text += Quote(text);
}

void JsonWriter::Value(int number) {
    BeforeValue();
    _text += std::to_string(number);
}

void JsonWriter::Value(double number) {
    BeforeValue();
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(number)) {
        _text += "null";
        return;
    }
    char text[32];
    // Four significant digits are kept: 1234.56 is written as 1235, and 12345.6 as 1.235e+04.
    std::snprintf(text, sizeof text, "%.4g", number);
    _text += text;
}

void JsonWriter::Value(bool flag) {
    BeforeValue();
    _text += flag ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    _text += "null";
}
