#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Local date and time, to the millisecond.
struct DateTime {
    int Year = 1, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;

    static DateTime Now();
    // Formats with the patterns "yyyy", "MM", "dd", "HH", "mm", "ss", "fff"; other characters stay.
    std::string Format(const std::string& pattern) const;
    // Exact parse of text written in the given pattern; none when it does not match or is no date.
    static std::optional<DateTime> ParseExact(const std::string& text, const std::string& pattern);
    // The earliest date there is (sorts before every real date).
    static DateTime MinValue() { return DateTime{}; }
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy takes the defaulted comparison's 0 for a pointer
    auto operator<=>(const DateTime&) const = default;

    // Tests can fix the clock; none returns to the real one.
    static void SetFixedNow(std::optional<DateTime> now);
};
