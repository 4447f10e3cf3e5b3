#pragma once
// Cuts of Shift-JIS text by byte position for the race card layouts. A cut edge that falls inside
// a double-byte character moves back to the character's start, so no character is ever split and
// two cuts that meet at one position share no byte.
#include <QByteArray>
#include <QString>

// Bytes From .. From + Count - 1 (1-based) of b, both edges on character boundaries.
QByteArray sjisMid(const QByteArray& b, int From, int Count);
// The same on the Shift-JIS form of s, decoded again.
QString sjisMidText(const QString& s, int From, int Count);
