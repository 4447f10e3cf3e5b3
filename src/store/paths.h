#pragma once
// Folder and file naming of the store. Path builders put the record folder directly behind
// gDataDir. A key part copied into a path must be a plausible code (ASCII letters and digits);
// otherwise the builder gives an empty path, which writers refuse and lookups treat as missing.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The 29 record folders under the data folder, in the order they are made.
const QStringList& recordFolderNames();
// Makes the data folder and every missing record folder; throws StoreError when one cannot be made.
void makeRecordFolders(const QString& dataDir);

namespace storepath {

// True when s is non-empty and holds only ASCII letters and digits.
bool isCode(const QString& s);
// s when it is a code of at least minLen characters (its first `take` characters when take > 0),
// else an empty text; `ok` turns false on an implausible part.
QString part(const QString& s, int take, bool& ok);

// Racecourse code read as an integer, 0 when it is no number.
int jyoNumber(const QString& jyoCD);
// One-letter group of the race-detail files: "0" for codes 1-10, "A" above 10, "B" otherwise.
QString jyoLetter(const QString& jyoCD);
// Two-character group of the runner and sire-result files: "01".."10", "0A" above 10, "0B" otherwise.
QString jyoGroup(const QString& jyoCD);

// "type/yyyy/typeyyyymm.sdt" under gDataDir: the month files of TK, HR, O1 to O4, DM and TM.
QString monthFile(const char* type, const QString& Year, const QString& MonthDay);

// "type/yyyy/mm/typeyyyymmdd" + group + "." + ext under gDataDir: the day files of SE, SD and CK.
QString dayFile(const char* type, const QString& Year, const QString& MonthDay, const QString& group, const char* ext);

// gDataDir + folder + "/" + name, or empty when !ok.
QString build(bool ok, const QString& rel);

} // namespace storepath
