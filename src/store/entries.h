#pragma once
// Repeated entries of a stored line: blocks laid out entry by entry, entries found by their key
// (odds combinations, WIN5 payouts), and the trim of bytes 0x20 and below used on keys and blocks.
#include "store/layout.h"

#include <QByteArray>
#include <QString>

#include <vector>

// `count` entries of the given part widths, each part padded by itself, and the indexed name
// for one entry.
void entryBlock(LayoutBuilder& b, const QString& name, const std::vector<int>& parts, int count);

// s without bytes 0x20 and below (blanks, control characters) at either end.
QByteArray trimLow(const QByteArray& s);

// The first entry of `block` whose first keyWidth bytes, without bytes 0x20 and below at either
// end, equal `key`: the whole entry as stored. Empty when no entry matches. The line is searched
// in place.
QByteArray findEntryByKey(const QByteArray& line, const Field& block, int keyWidth, const QByteArray& key);
