#pragma once
// Literal code tables shared by the code-table files (internal to the store).
#include <QString>
#include <QStringView>

#include <span>

namespace codetable {

struct CodeText {
    const char16_t* code;
    const char16_t* text;
};

// The text of the first row whose code equals `code` exactly, or `def`.
inline QString lookup(std::span<const CodeText> table, QStringView code, const QString& def = QString())
{
    for (const CodeText& row : table)
        if (code == QStringView(row.code))
            return QString::fromUtf16(row.text);
    return def;
}

// The code of the first row whose text equals `text` exactly, or empty text.
inline QString reverseLookup(std::span<const CodeText> table, QStringView text)
{
    for (const CodeText& row : table)
        if (text == QStringView(row.text))
            return QString::fromUtf16(row.code);
    return QString();
}

} // namespace codetable
