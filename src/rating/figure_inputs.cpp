/*
 * Turns runner-line fields and course keys into the numbers the figures use. Number parsing reads
 * plain ASCII digits directly and hands anything else to numfmt. Course works out a key's
 * Shift-JIS bytes, surface and distance factor once, and keptCourse keeps Courses per thread by
 * kind, gDistIdx state and source bytes. RunnerLine views one fixed-layout line of a day's runner
 * file, with field positions resolved once in seFields. forEachDayRunner and forEachRaceRunner
 * wrap each raw line of a file or of one race in a RunnerLine for the callback.
 */
#include "rating/figure_inputs.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "rating/globals.h"
#include "rating/track_values.h"
#include "store/runcache.h"
#include "store/runner.h"
#include "store/text_helpers.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The runner-line fields the figures read, resolved once.
struct SeFields {
    // These four fields must match the order of joinKey in forEachRaceRunner; raceOfDay serves
    // inRaceOfDay.
    KeyFields race = fieldsOf(SE_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"});
    KeyFields raceOfDay = fieldsOf(SE_Layout(), {"JyoCD", "RaceNum"});
    Field nyusen = SE_Layout().field(QStringLiteral("NyusenJyuni"));
    Field kakutei = SE_Layout().field(QStringLiteral("KakuteiJyuni"));
    Field time = SE_Layout().field(QStringLiteral("Time"));
    Field l3 = SE_Layout().field(QStringLiteral("HaronTimeL3"));
};

// The static is built on first call, so each layout lookup runs once per process.
const SeFields& seFields()
{
    static const SeFields f;
    return f;
}

} // namespace

int numOr(const QString& s, int def)
{
    return numfmt::strToIntDef(s, def);
}

QString fieldText(QByteArrayView v)
{
    return cp932::decode(v.data(), v.size());
}

int numOr(QByteArrayView s, int def)
{
    // Plain digits, the usual field, are read straight.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Nine digits cannot overflow an int (999999999 < INT_MAX); "0450" gives 450. Signs, spaces
    // and longer texts go to tryParseInt, and results outside int range give def.
    if (s.size() >= 1 && s.size() <= 9 && std::all_of(s.begin(), s.end(), digit)) {
        int n = 0;
        for (const char c : s)
            n = n * 10 + (c - '0');
        return n;
    }
    qint64 v;
    return numfmt::tryParseInt(s.data(), s.size(), v) && v >= INT_MIN && v <= INT_MAX ? int(v) : def;
}

int jyoNumber(const QString& JyoCD)
{
    return numOr(JyoCD, 0);
}

double weightTerm(const QString& Futan)
{
    return weightTerm(numOr(Futan, 0));
}

double weightTerm(int futan)
{
    // Futan 570 with gCompWeight 1 gives (570 - 550) / 10 = 2.0; an empty Futan reads as 0 and
    // gives -55.
    return (futan - 550) / 10.0 * double(gCompWeight);
}

int timeTenths(QByteArrayView t)
{
    return sjis::isAscii(t) ? Cnv_Time_Tenths(t) : Cnv_Time_Tenths(cp932::decode(t.data(), t.size()));
}

double distFactor(const QString& CourseKey)
{
    return gDistIdx ? double(Get_Dist_Factor(CourseKey)) : 1.0;
}

Course::Course(const QString& k) : key(k), bytes(Cnv_Uni_SJIS(k)), text(Cnv_SJIS_Uni(bytes)), surface(courseSurface(k))
{
    // The factor is fixed from gDistIdx as it is now; keptCourse puts that flag in its key, so a
    // later switch gets a new entry.
    factor = gDistIdx ? double(distFactorOf(surface, distanceText())) : 1.0;
}

Course keptCourse(char kind, QByteArrayView a, QByteArrayView b, const std::function<QString()>& key)
{
    // Key bytes: kind, gDistIdx flag, a's length, then a and b; the length keeps ("ab","c") apart
    // from ("a","bc"). Keys over 32 bytes bypass the cache.
    char k[32];
    if (a.size() + b.size() + 3 > qsizetype(sizeof k))
        return Course(key());
    k[0] = kind;
    k[1] = gDistIdx ? 'D' : '-';
    k[2] = char(a.size());
    sjis::put(sjis::put(k + 3, a), b);
    // The lookup views the stack buffer without copying; insert copies it, since k ends with the
    // call.
    const QByteArray held = QByteArray::fromRawData(k, 3 + a.size() + b.size());
    thread_local QHash<QByteArray, Course> courses;
    auto it = courses.constFind(held);
    if (it == courses.cend()) {
        // At 1024 entries the whole cache is cleared rather than trimmed.
        if (courses.size() >= 1024)
            courses.clear();
        it = courses.insert(QByteArray(held.constData(), held.size()), Course(key()));
    }
    return *it;
}

Course courseOfKey(QByteArrayView keyBytes)
{
    return keptCourse('K', keyBytes, QByteArrayView(), [&] { return fieldText(keyBytes); });
}

QByteArrayView Course::distanceText() const
{
    // Offset 2 skips the two-byte Shift-JIS surface letter: "芝1600" gives "1600".
    return sjis::mid(bytes, 2, 4);
}

QString figureText(int figure)
{
    if (figure == kFigStars)
        return QStringLiteral("**");
    if (figure == kFigDashes)
        return QStringLiteral("--");
    return QString::number(figure);
}

QChar courseSurface(const QString& CourseKey)
{
    return CourseKey.isEmpty() ? QChar() : CourseKey.front();
}

QByteArray courseDistanceText(const QString& CourseKey)
{
    return Cnv_Uni_SJIS(CourseKey).mid(2, 4);
}

bool RunnerLine::inRaceOfDay(const QByteArray& key) const
{
    return keyEquals(m_p, m_n, seFields().raceOfDay, key);
}

QByteArrayView RunnerLine::field(const Field& f) const
{
    // A field that the line's end cuts into is missing, not a shorter number.
    const qsizetype start = f.pos - 1;
    // f.pos counts from 1; a cut field gives an empty view, which numOr reads as its default.
    if (start + f.width > m_n)
        return {};
    return QByteArrayView(m_p + start, f.width);
}

int RunnerLine::nyusenJyuni() const
{
    return numOr(field(seFields().nyusen), 0);
}

int RunnerLine::kakuteiJyuni() const
{
    return numOr(field(seFields().kakutei), 0);
}

int RunnerLine::timeTenths() const
{
    // The field read as Latin-1 text.
    const QByteArrayView t = field(seFields().time);
    // Non-ASCII bytes are read as Latin-1 here, not decoded as cp932.
    return sjis::isAscii(t) ? ::timeTenths(t) : Cnv_Time_Tenths(QString::fromLatin1(t));
}

int RunnerLine::haronTimeL3() const
{
    return numOr(field(seFields().l3), 0);
}

void forEachDayRunner(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                      const std::function<bool(const RunnerLine&)>& fn)
{
    // forEachLine splits the file by the layout's fixed line length; fn returning false stops the
    // scan.
    const RunFileBytes file(Mk_SE_Path(Year, MonthDay, JyoCD));
    forEachLine(file.data(), file.size(), SE_Layout().lineLen(),
                [&](const char* p, qsizetype n) { return fn(RunnerLine(p, n)); });
}

void forEachRaceRunner(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const std::function<bool(const RunnerLine&)>& fn)
{
    forEachRunLine(Mk_SE_Path(Year, MonthDay, JyoCD), SE_Layout().lineLen(), seFields().race,
                   joinKey({Year, MonthDay, JyoCD, RaceNum}),
                   [&](const char* p, qsizetype n) { return fn(RunnerLine(p, n)); });
}
