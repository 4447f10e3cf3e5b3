#pragma once
// Small text helpers of the sub-tab loaders.
#include "platform/cp932.h"
#include "store/text_helpers.h"

#include <QByteArray>
#include <QString>

namespace subtabs {

// A stored field as text without blanks at either end.
inline QString text(const QByteArray& field)
{
    return cp932::decode(Trm_Ansi_Both(field));
}

// Bytes [from, from + n) (1-based) of the Shift-JIS form of s, as text.
inline QString sjisMid(const QString& s, int from, int n)
{
    return cp932::decode(cp932::encode(s).mid(from - 1, n));
}

} // namespace subtabs
