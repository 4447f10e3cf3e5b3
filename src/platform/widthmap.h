#pragma once
// Half-width / full-width mapping of Japanese text (Latin letters, digits, symbols, spaces and
// katakana); every other character stays. No length limit.
#include <QString>

namespace widthmap {
QString toHalfWidth(const QString& s);
QString toFullWidth(const QString& s);
} // namespace widthmap
