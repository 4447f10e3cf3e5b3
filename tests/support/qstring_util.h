#pragma once
// QString helpers of the tests: text from UTF-8 literals, and QString values shown as quoted text
// when a check fails.
#include <QString>

#include <ostream>

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
