/*
 * Converts single values between their text in a save document and their C++ form, and supplies
 * the Reader and Writer members that are not templates. The parsers share one contract: the
 * returned string is empty on success, and the target is assigned only then, so Reader can leave a
 * field as it was when its text is refused. Vectors and rotations are written as one child per
 * component and read back by component name.
 */
#include "persistence/SaveXml.h"

#include <charconv>
#include <cmath>
#include <random>
#include <system_error>

// Spreads two 64-bit draws over 32 hexadecimal digits, 16 from each, then overwrites two of the
// digits so that the result has the form of a random identity.
Guid NewRecordGuid() {
    // Apart from the game's source, so that saving leaves the course of the game as it was.
    thread_local std::mt19937_64 source{std::random_device{}()};
    std::string text(36, '0');
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::uint64_t high = source();
    std::uint64_t low = source();
    int digit = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            text[i] = '-';
            continue;
        }
        std::uint64_t& bits = digit < 16 ? high : low;
        text[i] = DIGITS[bits & 0xF];
        bits >>= 4;
        ++digit;
    }
    text[14] = '4';                         // version 4
    text[19] = DIGITS[8 + (source() & 3)];  // variant 10xx
    return Guid::Parse(text).value_or(Guid());
}

namespace save_xml {

std::string FloatText(float value) {
    // The shortest text that reads back to the same float, in the invariant form.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

namespace {
std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}
}  // namespace

// from_chars stops at the first character it cannot use, so the test on end is what refuses "42x";
// "3000000000" fails through error, being too large for a 32-bit int.
std::string ParseInt(const std::string& raw, int& value) {
    std::string text = Trimmed(raw);
    int parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return "\"" + text + "\" is not a whole number";
    value = parsed;
    return {};
}

std::string ParseFloat(const std::string& raw, float& value) {
    std::string text = Trimmed(raw);
    float parsed = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return "\"" + text + "\" is not a number";
    // from_chars also accepts "inf" and "nan", which would otherwise pass as numbers.
    if (!std::isfinite(parsed)) return "\"" + text + "\" is not a finite number";
    value = parsed;
    return {};
}

// The match is exact and in lower case, as Writer produces it: "True" and "1" are refused.
std::string ParseBool(const std::string& raw, bool& value) {
    std::string text = Trimmed(raw);
    if (text == "true") {
        value = true;
    } else if (text == "false") {
        value = false;
    } else {
        return "\"" + text + "\" is neither true nor false";
    }
    return {};
}

std::string ParseGuid(const std::string& raw, Guid& value) {
    std::string text = Trimmed(raw);
    auto parsed = Guid::Parse(text);
    if (!parsed) return "\"" + text + "\" is not an identity (32 hexadecimal digits, 8-4-4-4-12)";
    value = *parsed;
    return {};
}

ContentNode Writer::Text(const char* name, const std::string& text) {
    ContentNode node;
    node.Name = name;
    node.Text = text;
    return node;
}

ContentNode Writer::Element(const char* name, const glm::vec3& value) {
    ContentNode node;
    node.Name = name;
    node.Children = {Element("x", value.x), Element("y", value.y), Element("z", value.z)};
    return node;
}

ContentNode Writer::Element(const char* name, const SavedQuaternion& value) {
    ContentNode node;
    node.Name = name;
    node.Children = {Element("x", value.x), Element("y", value.y), Element("z", value.z), Element("w", value.w)};
    return node;
}

// The first child wins when a name occurs twice. The pointer leads into the node being read and
// lasts no longer than that node.
const ContentNode* Reader::Child(const char* name) const {
    for (const auto& child : _from.Children)
        if (child.Name == name) return &child;
    return nullptr;
}

// A nested Reader on the same error list carries the longer path, so a bad component is reported
// as ".../x: ..." while the others are still read.
void Reader::Read(const ContentNode& node, glm::vec3& value, const std::string& path) {
    Reader reader(node, _errors, path);
    reader.Value("x", value.x);
    reader.Value("y", value.y);
    reader.Value("z", value.z);
}

void Reader::Read(const ContentNode& node, SavedQuaternion& value, const std::string& path) {
    Reader reader(node, _errors, path);
    reader.Value("x", value.x);
    reader.Value("y", value.y);
    reader.Value("z", value.z);
    reader.Value("w", value.w);
}

}  // namespace save_xml
