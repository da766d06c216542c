/*
 * Holds an id as 16 bytes that start out zero, so a default Guid is empty; byte-wise equality and
 * ordering let it serve as a sorted map key.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// A 128-bit identity, written as "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (lower-case hex).
class Guid {
public:
    Guid() = default;
    static Guid NewGuid();
    static std::optional<Guid> Parse(const std::string& text);
    std::string ToString() const;
    bool IsEmpty() const;
    bool operator==(const Guid&) const = default;
    bool operator<(const Guid& other) const { return _bytes < other._bytes; }

private:
    std::array<std::uint8_t, 16> _bytes{};
};
