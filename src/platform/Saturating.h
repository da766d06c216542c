#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Whole-number arithmetic that stops at the ends of the int range instead of wrapping: gold and
// experience are added up without limit by play, and a sum past the end keeps the end.
namespace saturating {
inline int Clamp(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
inline int Add(int a, int b) { return Clamp(static_cast<std::int64_t>(a) + b); }
inline int Sub(int a, int b) { return Clamp(static_cast<std::int64_t>(a) - b); }
inline int Mul(int a, int b) { return Clamp(static_cast<std::int64_t>(a) * b); }
// Truncated toward zero, as a cast does, but kept within the int range; NaN gives 0.
inline int Trunc(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace saturating
