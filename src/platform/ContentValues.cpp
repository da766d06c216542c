/*
 * Converts the text of content files to field values and checks numbers against their allowed
 * range. Parse and CheckRange share one convention: an empty string means success and anything
 * else is the message to report. A Parse that fails leaves its target as it was. Vectors are
 * handled as adjacent floats and a Material as its colour, so they share the same number reading
 * and range check. The remaining helpers split lists and word messages about types and objects.
 */
#include "platform/FieldTable.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

namespace content_values {

// The demangler returns a buffer the caller must free, or null on failure, when the raw type name
// is used instead. The text is copied into name before the buffer is freed.
std::string ClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);  // NOLINT(cppcoreguidelines-no-malloc): the demangler allocates with malloc
    return name;
}

// Lists what the object does have, as in: object "door" is no Collider (it has Camera,
// AudioSource).
std::string WrongKind(const SceneObject& object, const std::string& id, const std::string& kind) {
    std::string has;
    for (const auto& component : object.Components()) has += (has.empty() ? "" : ", ") + component->TypeName();
    return "object \"" + id + "\" is no " + kind + (has.empty() ? " (it has no component)" : " (it has " + has + ")");
}

std::string Trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::string current;
    for (char c : text) {
        if (c == ';') {
            items.push_back(Trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // The text after the last separator is one more item, even when blank, and the next step drops
    // a blank one. "a; b;" gives a and b, "a;;b" keeps its empty middle item, and blank text gives
    // no items.
    if (!Trim(current).empty() || !items.empty()) items.push_back(Trim(current));
    // A trailing separator does not add an empty item.
    if (!items.empty() && items.back().empty()) items.pop_back();
    return items;
}

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The next piece of text between white space from `at` on (moving `at` past it); empty at the end.
std::string_view NextPiece(std::string_view text, std::size_t& at) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    const std::size_t begin = at;
    while (at < text.size() && !IsSpace(text[at])) ++at;
    return text.substr(begin, at - begin);
}

// One number, the whole piece: std::from_chars for the plain decimal forms content is written in,
// strtof for the rest it always accepted (a leading '+', hexadecimal, values that round to zero).
bool ReadFloat(std::string_view piece, float& value) {
    const char* last = piece.data() + piece.size();
    auto [end, error] = std::from_chars(piece.data(), last, value);
    // "nan" and "inf" are read in full here and then refused as not finite. "0x10" stops at the x
    // after reading 0, so it falls through to strtof, which gives 16.
    if (error == std::errc() && end == last) return std::isfinite(value);
    // strtof needs a terminating null, which a view into a longer text lacks. It turns 1e-60 into
    // 0, which is accepted, and 1e60 into infinity, which is refused.
    const std::string copy(piece);
    char* stop = nullptr;
    value = std::strtof(copy.c_str(), &stop);
    return stop != copy.c_str() && *stop == '\0' && std::isfinite(value);
}

// Writes the numbers only when all of them read: a refused text leaves the field as it was.
std::string ParseFloats(const std::string& text, float* values, int count) {
    // The buffer below holds four floats, so the count is checked before the loop writes to it.
    if (count < 1 || count > 4) return "expects " + std::to_string(count) + " numbers, more than a field holds";
    float read[4] = {0, 0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const std::string_view piece = NextPiece(text, at);
        if (piece.empty()) return "expects " + std::to_string(count) + " numbers, got \"" + text + "\"";
        if (!ReadFloat(piece, read[i])) return "\"" + std::string(piece) + "\" is not a number";
    }
    // Left-over text is an error: "1 2 3" is refused for a two-number field, not cut short.
    if (!NextPiece(text, at).empty()) return "expects " + std::to_string(count) + " numbers, got \"" + text + "\"";
    std::copy(read, read + count, values);
    return {};
}
}  // namespace

std::string Parse(const std::string& text, int& value) {
    std::string trimmed = Trim(text);
    char* end = nullptr;
    long parsed = std::strtol(trimmed.c_str(), &end, 10);
    // The blank test is needed because strtol reads blank text as 0 with end already at the
    // terminator. Base 10 stops "0x10" at the x and reads "010" as ten.
    if (trimmed.empty() || *end != '\0') return "\"" + trimmed + "\" is not a whole number";
    // Where long has 64 bits, strtol caps a huge number at the limit of long, which still lies
    // outside these bounds.
    if (parsed < INT32_MIN || parsed > INT32_MAX) return "\"" + trimmed + "\" is out of range";
    value = static_cast<int>(parsed);
    return {};
}

std::string Parse(const std::string& text, float& value) { return ParseFloats(text, &value, 1); }

std::string Parse(const std::string& text, double& value) {
    // Read as a float, so a double field gets float precision: "0.1" gives about 0.1000000015, and
    // "1e60" is refused.
    float parsed = 0;
    std::string error = ParseFloats(text, &parsed, 1);
    if (error.empty()) value = parsed;
    return error;
}

std::string Parse(const std::string& text, bool& value) {
    std::string trimmed = Trim(text);
    if (trimmed == "true" || trimmed == "1") {
        value = true;
    } else if (trimmed == "false" || trimmed == "0") {
        value = false;
    } else {
        return "\"" + trimmed + "\" is not true or false";
    }
    return {};
}

std::string Parse(const std::string& text, std::string& value) {
    value = text;
    return {};
}

std::string Parse(const std::string& text, glm::vec2& value) { return ParseFloats(text, &value.x, 2); }
std::string Parse(const std::string& text, glm::vec3& value) { return ParseFloats(text, &value.x, 3); }

std::string Parse(const std::string& text, glm::vec4& value) {
    std::string trimmed = Trim(text);
    if (!trimmed.empty() && trimmed[0] == '#') {
        std::string hex = trimmed.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return "colour \"" + trimmed + "\" is not #rrggbb or #rrggbbaa";
        // strtoul would take a sign or stop quietly at the first bad digit, so each character is
        // checked beforehand.
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return "colour \"" + trimmed + "\" is not hexadecimal";
        unsigned long bits = std::strtoul(hex.c_str(), nullptr, 16);
        // Six digits get an opaque alpha byte at the end, so both forms share one layout.
        // "#ff8000" becomes 0xff8000ff, which gives about 1, 0.502, 0 and 1.
        if (hex.size() == 6) bits = (bits << 8) | 0xFF;
        value = glm::vec4(((bits >> 24) & 0xFF) / 255.0f, ((bits >> 16) & 0xFF) / 255.0f, ((bits >> 8) & 0xFF) / 255.0f,
                          (bits & 0xFF) / 255.0f);
        return {};
    }
    float parts[4] = {0, 0, 0, 1};
    std::istringstream in(trimmed);
    int count = 0;
    std::string piece;
    while (in >> piece) ++count;
    // Three numbers keep the alpha of 1 set above. Any other count goes to the four-number reader,
    // which words the error for two or five.
    if (count == 3) {
        std::string error = ParseFloats(trimmed, parts, 3);
        if (!error.empty()) return error;
    } else {
        std::string error = ParseFloats(trimmed, parts, 4);
        if (!error.empty()) return error;
    }
    value = glm::vec4(parts[0], parts[1], parts[2], parts[3]);
    return {};
}

std::string Parse(const std::string& text, Guid& value) {
    std::string trimmed = Trim(text);
    if (trimmed.empty()) {
        // Blank text resets the identity and is no error, unlike for numbers.
        value = Guid();
        return {};
    }
    auto parsed = Guid::Parse(trimmed);
    if (!parsed) return "\"" + trimmed + "\" is not an identity";
    value = *parsed;
    return {};
}

std::string Parse(const std::string& text, TemplateRef& value) {
    value.Path = Trim(text);
    return {};
}

std::string Parse(const std::string& text, Material& value) { return Parse(text, value.Color); }

}  // namespace content_values

namespace content_values {
namespace {
std::string Number(double value) {
    std::ostringstream out;
    // Nine significant digits tell any two floats apart; in return the float nearest 0.1 prints as
    // 0.100000001.
    out.precision(9);
    out << value;
    return out.str();
}

// Also refuses NaN, which compares false with both bounds.
std::string CheckNumbers(const float* values, int count, const FieldRange& range) {
    for (int i = 0; i < count; ++i) {
        double value = values[i];
        // Both bounds are allowed. The first number outside ends the check: (0.5, 2, 3) against 0
        // to 1 reports only the 2.
        if (!(value >= range.Min && value <= range.Max))
            return Number(value) + " is outside " + Number(range.Min) + " to " + Number(range.Max);
    }
    return {};
}
}  // namespace

std::string CheckRange(int value, const FieldRange& range) {
    if (value >= range.Min && value <= range.Max) return {};
    // to_string shows the int in full, where Number would print 1234567890 as 1.23456789e+09.
    return std::to_string(value) + " is outside " + Number(range.Min) + " to " + Number(range.Max);
}

std::string CheckRange(float value, const FieldRange& range) { return CheckNumbers(&value, 1, range); }

// Compared here as a double, since CheckNumbers takes floats and would round the value first.
std::string CheckRange(double value, const FieldRange& range) {
    if (value >= range.Min && value <= range.Max) return {};
    return Number(value) + " is outside " + Number(range.Min) + " to " + Number(range.Max);
}

std::string CheckRange(const glm::vec2& value, const FieldRange& range) { return CheckNumbers(&value.x, 2, range); }
std::string CheckRange(const glm::vec3& value, const FieldRange& range) { return CheckNumbers(&value.x, 3, range); }
std::string CheckRange(const glm::vec4& value, const FieldRange& range) { return CheckNumbers(&value.x, 4, range); }
// The one range applies to alpha as well as to the three colour channels.
std::string CheckRange(const Material& value, const FieldRange& range) { return CheckRange(value.Color, range); }

}  // namespace content_values
