#pragma once
// Horse race index (".udx" beside the horse master file): one 1549-byte line per horse holding its
// number (10), sex code (1), name (36) and up to 150 runs of 10 bytes (date yyyymmdd and
// racecourse code), newest first, one run per date.
#include "store/storefile.h"

#include <QByteArray>
#include <QString>

namespace urdidx {
constexpr int LineLen = 1549;
constexpr int ListPos = 48; // 1-based
constexpr int ListWidth = 1500;
constexpr int EntryLen = 10;
constexpr int MaxEntries = ListWidth / EntryLen;

// The run list `list` (trimmed, entries of EntryLen bytes, newest first) with the run `entry`
// (date and racecourse code) added: it goes before the first older date, a date already listed
// leaves the list as it is, and beyond MaxEntries the oldest run drops off.
QByteArray mergeRunList(const QByteArray& list, const QByteArray& entry);
// The same over bytes: the merged list of list[0, n) and entry (EntryLen bytes) into out, which
// has room for ListWidth bytes; returns its length.
qsizetype mergeRunList(const char* list, qsizetype n, const char* entry, char* out);
} // namespace urdidx

// Adds the run of date rdt (yyyymmdd) at racecourse jcd to horse knum's record and sets its name
// and sex code. Arguments are Shift-JIS bytes.
WriteResult mk_URDidx(const QByteArray& knum, const QByteArray& uname, const QByteArray& sexcd, const QByteArray& rdt,
                      const QByteArray& jcd);
// The horse's run list without blanks at either end (entries at characters 1, 11, 21 ...), or
// empty when the horse has no record.
QString Get_URDidx(const QString& KettoNum);
