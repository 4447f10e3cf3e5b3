#pragma once
// The past-run line of a horse (KAKO_IDX_LINE): 110 bytes of Shift-JIS in 33 fixed fields, built
// in memory by the rating engine and never stored.
#include "store/layout.h"

#include <QString>

// The layout of the line; its lineLen counts a CR LF that the line itself does not carry.
const Layout& KAKO_IDX_Layout();
// The field of that name, not trimmed; empty for a name the line does not hold. A line shorter
// than 110 bytes gives the bytes that exist.
QString Get_KakoIdx_Field(const QString& Line, const QString& FieldName);
// The same on the line's Shift-JIS bytes, so that a reader of many fields encodes the line once.
QByteArray Get_KakoIdx_FieldA(const QByteArray& Line, const QString& FieldName);
