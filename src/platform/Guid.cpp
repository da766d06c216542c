/*
 * Makes random ids and turns them into text and back. The bytes are stored in the order they are
 * printed, so parsing the output of ToString gives an equal Guid.
 */
#include "platform/Guid.h"

#include "platform/Random.h"

#include <cstdio>

Guid Guid::NewGuid() {
    Guid guid;
    std::uint64_t high = Random::Next64();
    std::uint64_t low = Random::Next64();
    for (int i = 0; i < 8; ++i) {
        guid._bytes[i] = static_cast<std::uint8_t>(high >> (8 * i));
        guid._bytes[8 + i] = static_cast<std::uint8_t>(low >> (8 * i));
    }
    // Only the upper four bits are replaced: 0xAB becomes 0x4B, so the third group of the text
    // always starts with 4.
    guid._bytes[6] = static_cast<std::uint8_t>((guid._bytes[6] & 0x0F) | 0x40);  // version 4
    // The top two bits become 10, so the fourth group starts with 8, 9, a or b.
    guid._bytes[8] = static_cast<std::uint8_t>((guid._bytes[8] & 0x3F) | 0x80);  // variant
    return guid;
}

std::string Guid::ToString() const {
    // 32 digits, 4 dashes and the closing zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", _bytes[0],
                  _bytes[1], _bytes[2], _bytes[3], _bytes[4], _bytes[5], _bytes[6], _bytes[7], _bytes[8], _bytes[9],
                  _bytes[10], _bytes[11], _bytes[12], _bytes[13], _bytes[14], _bytes[15]);
    return text;
}

std::optional<Guid> Guid::Parse(const std::string& text) {
    if (text.size() != 36) return std::nullopt;
    Guid guid;
    int byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Reading i + 1 stays in range: the length is 36 and the last pair starts at 34.
        int a = hex(text[i]), b = hex(text[i + 1]);
        if (a < 0 || b < 0) return std::nullopt;
        guid._bytes[byte++] = static_cast<std::uint8_t>(a * 16 + b);
        i += 2;
    }
    return guid;
}

bool Guid::IsEmpty() const {
    for (auto b : _bytes)
        if (b) return false;
    return true;
}
