/*
 * Builds store paths and checks the codes and dates that go into them. makeRecordFolders creates
 * one folder per name in the record folder list. monthFile and dayFile join gDataDir, the type,
 * the year and parts of MonthDay into one string. Any part that is not a plain ASCII
 * letter-and-digit code makes them return an empty path. The byte-level checks (yyyymmdd dates,
 * racecourse codes known to Cnv_JyoCD_Name, blank-padded numbers) serve RawKeyCheck, which is
 * built by chaining its adders and then applied to raw records.
 */
#include "store/paths.h"

#include "platform/numfmt.h"
#include "store/code_tables.h"
#include "store/globals.h"
#include "store/storefile.h"
#include "store/storefile_io.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringBuilder>

#include <algorithm>
#include <cassert>

const QStringList& recordFolderNames()
{
    static const QStringList names = {
        QStringLiteral("TK"), QStringLiteral("RA"), QStringLiteral("SE"), QStringLiteral("UM"), QStringLiteral("BN"),
        QStringLiteral("BR"), QStringLiteral("CH"), QStringLiteral("HR"), QStringLiteral("KS"), QStringLiteral("HN"),
        QStringLiteral("SK"), QStringLiteral("CK"), QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("O3"),
        QStringLiteral("O4"), QStringLiteral("O5"), QStringLiteral("O6"), QStringLiteral("BB"), QStringLiteral("FK"),
        QStringLiteral("WF"), QStringLiteral("RC"), QStringLiteral("HY"), QStringLiteral("HC"), QStringLiteral("HS"),
        QStringLiteral("DM"), QStringLiteral("TM"), QStringLiteral("SD"), QStringLiteral("WC"),
    };
    return names;
}

void makeRecordFolders(const QString& dataDir)
{
    for (const QString& name : recordFolderNames())
        storeio::makeFolder(QDir(dataDir).filePath(name));
}

namespace storepath {

bool isCode(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Only ASCII letters and digits pass; '/', '.', a blank or any non-ASCII character fails.
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')))
            return false;
    }
    return true;
}

QString part(const QString& s, int take, bool& ok)
{
    const QString p = take > 0 ? s.left(take) : s;
    // ok is only ever cleared, never set. A caller starts with true and chains several parts, and
    // one failure empties the whole path. Example: take 2 on "1a2b" gives "1a"; take 2 on "1"
    // fails.
    if ((take > 0 && p.size() < take) || !isCode(p)) {
        ok = false;
        return QString();
    }
    return p;
}

int jyoNumber(const QString& jyoCD)
{
    return numfmt::strToIntDef(jyoCD, 0);
}

QString jyoLetter(const QString& jyoCD)
{
    const int n = jyoNumber(jyoCD);
    // 1 to 10 give "0" and numbers above 10 give "A". Zero, negatives and text that does not parse
    // (read as 0) give "B".
    return n >= 1 && n <= 10 ? QStringLiteral("0") : n > 10 ? QStringLiteral("A") : QStringLiteral("B");
}

QString jyoGroup(const QString& jyoCD)
{
    const int n = jyoNumber(jyoCD);
    // The same split as jyoLetter, but 1 to 10 keep a two-digit number: 5 gives "05", 23 gives
    // "0A" and "xx" gives "0B".
    return n >= 1 && n <= 10 ? numfmt::zeroPad(n, 2) : n > 10 ? QStringLiteral("0A") : QStringLiteral("0B");
}

// Writers build a path per record: joined in one buffer, without format strings.
QString monthFile(const char* type, const QString& Year, const QString& MonthDay)
{
    bool ok = true;
    const QString y = part(Year, 0, ok);
    const QString mm = part(MonthDay, 2, ok);
    if (!ok)
        return QString();
    const QLatin1String t(type);
    // gDataDir is joined as it stands, with no separator added. Type "O1", Year "yyyy" and
    // MonthDay "mmdd" give gDataDir + "O1/yyyy/O1yyyymm.sdt"; only the month reaches the name.
    return gDataDir % t % u'/' % y % u'/' % t % y % mm % QLatin1String(".sdt");
}

QString dayFile(const char* type, const QString& Year, const QString& MonthDay, const QString& group, const char* ext)
{
    bool ok = true;
    const QString y = part(Year, 0, ok);
    const QString mm = part(MonthDay, 2, ok);
    const QString md = part(MonthDay, 0, ok);
    if (!ok)
        return QString();
    const QLatin1String t(type);
    // Both the month folder and the full MonthDay appear here: type "O5", group "0A" and ext "sdt"
    // give gDataDir + "O5/yyyy/mm/O5yyyymmdd0A.sdt".
    return gDataDir % t % u'/' % y % u'/' % mm % u'/' % t % y % md % group % u'.' % QLatin1String(ext);
}

QString build(bool ok, const QString& rel)
{
    return ok ? gDataDir + rel : QString();
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAlnum(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// n bytes that are all digits, as a number.
bool digits(const char* p, int n, int& value)
{
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (!isDigit(p[i]))
            return false;
        // On a non-digit it returns false, leaving the digits read so far in value.
        value = value * 10 + (p[i] - '0');
    }
    return true;
}

bool calendarDate(const char* year, const char* monthDay)
{
    int y, m, d;
    // QDate rejects month 13, day 31 of a 30-day month, day 29 of February outside leap years, and
    // year 0000.
    return digits(year, 4, y) && digits(monthDay, 2, m) && digits(monthDay + 2, 2, d) && QDate(y, m, d).isValid();
}

bool rawJyo(const char* p)
{
    // p must hold two bytes; a code passes only if Cnv_JyoCD_Name knows a name for it.
    return isAlnum(p[0]) && isAlnum(p[1]) && !Cnv_JyoCD_Name(QString::fromLatin1(p, 2)).isEmpty();
}

// Bytes that `in` accepts, at least one, with nothing but blanks around them.
template <class Pred>
bool blankPadded(const char* p, qsizetype n, Pred in)
{
    qsizetype i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    const qsizetype start = i;
    while (i < n && in(p[i]))
        ++i;
    const qsizetype end = i;
    while (i < n && p[i] == ' ')
        ++i;
    // At least one accepted byte with only spaces around it. For digits, " 12 " passes, while "1
    // 2", "12x" and an all-blank field fail.
    return end > start && i == n;
}

} // namespace

bool isRawCode(QByteArrayView bytes)
{
    return blankPadded(bytes.data(), bytes.size(), isAlnum);
}

bool isRaceDate(const QString& Year, const QString& MonthDay)
{
    // calendarDate reads four bytes from each string, so both must have four characters; a
    // non-Latin-1 character becomes '?' and fails the digit test.
    if (Year.size() != 4 || MonthDay.size() != 4)
        return false;
    const QByteArray y = Year.toLatin1(), md = MonthDay.toLatin1();
    return calendarDate(y.constData(), md.constData());
}

bool isCalendarDate(const char* p)
{
    return calendarDate(p, p + 4);
}

int dateNumber(const char* p)
{
    int value = 0;
    // The result of digits is not looked at; dayAfterStamp checks the date before calling this.
    digits(p, 8, value);
    return value;
}

int dayAfterStamp(QStringView stamp)
{
    const QByteArray day = stamp.left(8).toLatin1(); // a character beyond Latin-1 becomes '?'
    // A stamp shorter than 8 characters, or not a calendar date, gives 0.
    if (day.size() < 8 || !isCalendarDate(day.constData()))
        return 0;
    const int n = dateNumber(day.constData());
    // addDays rolls over month and year ends: day 31 of month 12 becomes day 1 of month 1 of the
    // next year, returned as a yyyymmdd number.
    const QDate next = QDate(n / 10000, n / 100 % 100, n % 100).addDays(1);
    return next.year() * 10000 + next.month() * 100 + next.day();
}

bool isJyoCode(const QString& JyoCD)
{
    return JyoCD.size() == 2 && rawJyo(JyoCD.toLatin1().constData());
}

Field RawKeyCheck::field(const char* name) const
{
    const Field f = m_layout.field(QString::fromLatin1(name));
    assert(f.valid());
    return f;
}

RawKeyCheck& RawKeyCheck::date(const char* name)
{
    const Field f = field(name);
    // A Date check reads the field as yyyymmdd in one run, so the field must be 8 bytes wide.
    assert(f.width == 8);
    m_checks.push_back({Kind::Date, f, {}});
    return *this;
}

RawKeyCheck& RawKeyCheck::jyo()
{
    m_checks.push_back({Kind::Jyo, field("JyoCD"), {}});
    return *this;
}

RawKeyCheck& RawKeyCheck::digits(const char* name)
{
    m_checks.push_back({Kind::Digits, field(name), {}});
    return *this;
}

RawKeyCheck& RawKeyCheck::number(const char* name)
{
    m_checks.push_back({Kind::Number, field(name), {}});
    return *this;
}

RawKeyCheck& RawKeyCheck::race()
{
    m_checks.push_back({Kind::RaceDate, field("Year"), field("MonthDay")});
    // The racecourse check is added only when the layout has a JyoCD field.
    return m_layout.field(QStringLiteral("JyoCD")).valid() ? jyo() : *this;
}

bool RawKeyCheck::operator()(const char* rec) const
{
    // Layout positions count from the byte after the record type.
    auto at = [rec](const Field& f) { return rec + f.pos + 1; };
    // Checks run in the order they were added, and the first failure ends the test; with no checks
    // added, every record passes.
    for (const Check& c : m_checks) {
        bool ok = false;
        switch (c.kind) {
        case Kind::Date:
            ok = calendarDate(at(c.field), at(c.field) + 4);
            break;
        case Kind::RaceDate:
            // The two halves of the date come from separate fields, the 4-byte Year and the
            // MonthDay field.
            ok = calendarDate(at(c.field), at(c.monthDay));
            break;
        case Kind::Jyo:
            ok = rawJyo(at(c.field));
            break;
        case Kind::Digits:
            // Digits needs every byte of the field to be a digit, so a blank fails; Number lets
            // the digits be padded with spaces.
            ok = std::all_of(at(c.field), at(c.field) + c.field.width, isDigit);
            break;
        case Kind::Number:
            ok = blankPadded(at(c.field), c.field.width, isDigit);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

} // namespace storepath
