#pragma once
// Folder and file naming of the store. Path builders put the record folder directly behind
// gDataDir. A key part copied into a path must be a plausible code (ASCII letters and digits);
// otherwise the builder gives an empty path, which writers refuse and lookups treat as missing.
#include "store/layout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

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

// Year (yyyy) and MonthDay (mmdd) that are digits making a calendar date.
bool isRaceDate(const QString& Year, const QString& MonthDay);
// Whether the 8 bytes at p are a calendar date yyyymmdd.
bool isCalendarDate(const char* p);
// The 8 digits at p (a date yyyymmdd) as the number yyyymmdd.
int dateNumber(const char* p);
// The day after the date a time stamp yyyymmddhhmmss begins with, as the number yyyymmdd; 0 when
// it begins with no calendar date.
int dayAfterStamp(QStringView stamp);
// A racecourse or country code of the racecourse table.
bool isJyoCode(const QString& JyoCD);
// Bytes of a code: ASCII letters and digits, with nothing but blanks around them.
bool isRawCode(QByteArrayView bytes);

// The key of a record checked in its raw bytes (a typed buffer, the two-letter type first),
// every byte of each field, before the writer builds the stored line (where a field ends at its
// first NUL and is trimmed, so a damaged code could pass as a shorter one). A writer refuses a
// record that fails.
class RawKeyCheck {
public:
    explicit RawKeyCheck(const Layout& l) : m_layout(l) {}
    // A date yyyymmdd that is a calendar date.
    RawKeyCheck& date(const char* field);
    // JyoCD is a code of the racecourse table.
    RawKeyCheck& jyo();
    // The race key: Year and MonthDay make a calendar date, and JyoCD (when the layout has it)
    // is a code of the racecourse table.
    RawKeyCheck& race();
    // Every byte of the field is a digit (a number that a later path or index is made of).
    RawKeyCheck& digits(const char* field);
    // The field is a number: digits, with nothing but blanks around them (a code that may come
    // shorter than its field).
    RawKeyCheck& number(const char* field);
    bool operator()(const char* rec) const;

private:
    enum class Kind { Date, RaceDate, Jyo, Digits, Number };
    struct Check {
        Kind kind;
        Field field;
        Field monthDay; // RaceDate only
    };
    Field field(const char* name) const;
    const Layout& m_layout;
    std::vector<Check> m_checks;
};

} // namespace storepath
