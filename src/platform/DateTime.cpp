/*
 * Converts local date-times to and from text by walking a pattern from left to right. Format and
 * ParseExact share TokenAt and its table, so both understand the same patterns, and characters
 * that start no token stand for themselves. Now returns the fixed time while SetFixedNow holds
 * one, else the system clock's.
 */
#include "platform/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {
std::optional<DateTime>& Fixed() {
    static std::optional<DateTime> fixed;
    return fixed;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
// Month must be 1 to 12, as it indexes the table; ParseExact checks that before calling.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

struct Token {
    const char* Pattern;
    int Width;
    int DateTime::*Field;
};
// Case tells month from minute, and no pattern begins another, so the order of the entries does
// not matter.
const Token TOKENS[] = {{"yyyy", 4, &DateTime::Year},      {"MM", 2, &DateTime::Month},  {"dd", 2, &DateTime::Day},
                        {"HH", 2, &DateTime::Hour},        {"mm", 2, &DateTime::Minute}, {"ss", 2, &DateTime::Second},
                        {"fff", 3, &DateTime::Millisecond}};

const Token* TokenAt(const std::string& pattern, std::size_t at) {
    for (const Token& token : TOKENS) {
        std::string text = token.Pattern;
        if (pattern.compare(at, text.size(), text) == 0) return &token;
    }
    return nullptr;
}
}  // namespace

void DateTime::SetFixedNow(std::optional<DateTime> now) { Fixed() = now; }

DateTime DateTime::Now() {
    if (Fixed()) return *Fixed();
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    DateTime result;
    // tm counts years from 1900 and months from 0.
    result.Year = local.tm_year + 1900;
    result.Month = local.tm_mon + 1;
    result.Day = local.tm_mday;
    result.Hour = local.tm_hour;
    result.Minute = local.tm_min;
    result.Second = local.tm_sec;
    result.Millisecond =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return result;
}

std::string DateTime::Format(const std::string& pattern) const {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (const Token* token = TokenAt(pattern, i)) {
            char text[8];
            // Pads with zeros to the token's width: 7 becomes "07" for dd and "007" for fff.
            std::snprintf(text, sizeof text, "%0*d", token->Width, this->*(token->Field));
            out += text;
            i += std::char_traits<char>::length(token->Pattern);
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(const std::string& text, const std::string& pattern) {
    // Parts the pattern leaves out keep their defaults, so "HH:mm" gives a time on 1 January of
    // year 1.
    DateTime result;
    std::size_t at = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        if (const Token* token = TokenAt(pattern, i)) {
            if (at + token->Width > text.size()) return std::nullopt;
            int value = 0;
            for (int k = 0; k < token->Width; ++k) {
                char c = text[at + k];
                if (c < '0' || c > '9') return std::nullopt;
                value = value * 10 + (c - '0');
            }
            result.*(token->Field) = value;
            at += token->Width;
            i += std::char_traits<char>::length(token->Pattern);
        } else {
            if (at >= text.size() || text[at] != pattern[i]) return std::nullopt;
            ++at;
            ++i;
        }
    }
    if (at != text.size()) return std::nullopt;
    if (result.Year < 1 || result.Month < 1 || result.Month > 12) return std::nullopt;
    // For "2023-02-29" the limit is 28, so the text is refused though every digit matched.
    if (result.Day < 1 || result.Day > DaysInMonth(result.Year, result.Month)) return std::nullopt;
    // Only upper limits are needed, since digits alone cannot make a negative number, and three
    // digits keep milliseconds below 1000.
    if (result.Hour > 23 || result.Minute > 59 || result.Second > 59) return std::nullopt;
    return result;
}
