#pragma once
// The built-in rows of the standard-time tables, in their fixed order (17 turf, 17 dirt courses).
#include <array>

inline constexpr int kStdRowCount = 34;

extern const std::array<const char16_t*, kStdRowCount> kStdRows1;
extern const std::array<const char16_t*, kStdRowCount> kStdRows2;
extern const std::array<const char16_t*, kStdRowCount> kStdRows4;
extern const std::array<const char16_t*, kStdRowCount> kStdRows5;
extern const std::array<const char16_t*, kStdRowCount> kStdRows7;
extern const std::array<const char16_t*, kStdRowCount> kStdRows8;
