/*
 * Works out a race's track values, distance factors and pace times. babaValues reads a race's
 * stored values A and B from the quarter's track-condition file (central courses) or from the
 * local data file. Calc_Baba_Race derives them afresh from the race's top three by arrival, the
 * standard tables, the distance factor and the race's class offset. A pace time scales the time
 * before the last three furlongs by the distance in hundreds of metres less 6 on flat courses, or
 * less 2 over obstacles.
 */
#include "rating/track_values.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "rating/class_levels.h"
#include "rating/figure_inputs.h"
#include "rating/globals.h"
#include "rating/stdtime.h"
#include "store/aux_paths.h"
#include "store/globals.h"
#include "store/race.h"
#include "store/runcache.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QHash>

#include <climits>
#include <cstring>
#include <optional>
#include <span>

namespace {

// The race's first three by arrival: average time and average half-pace time in tenths.
struct Top3 {
    // True only when a winner and at least three timed runs were found; otherwise all three fields
    // stay zero.
    bool found = false;
    int time = 0;
    int halfPace = 0;
};

// A race's runners stand together in the day's file: the walk stops at the first line of another
// race after the race's own, after 28 lines of the race, or once the winner and three runs (more
// with a dead heat) or nine runs were taken.
Top3 top3ByArrival(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    const QByteArray key = joinKey({JyoCD, RaceNum});
    bool inRace = false, winner = false, timeless = false;
    int lines = 0, taken = 0;
    qint64 sumTime = 0;
    float sumHalf = 0;
    forEachDayRunner(Year, MonthDay, JyoCD, [&](const RunnerLine& r) {
        // Before the race is reached, lines of other races are passed over; after it, the first
        // one ends the walk.
        if (!r.inRaceOfDay(key))
            return !inRace;
        inRace = true;
        if (++lines > 28)
            return false;
        const int place = r.nyusenJyuni();
        // Runners outside 1-3 are not taken but still count toward the 28 lines.
        if (place < 1 || place > 3)
            return true;
        const int t = r.timeTenths();
        const int l3 = r.haronTimeL3();
        // A placed run without its times would drag the averages far off: no averages then.
        timeless = timeless || t <= 0 || l3 <= 0;
        sumTime += t;
        // The time of the last three furlongs plus half the rest: a time of 950 with l3 350 gives
        // 650.
        const float half = float(l3 + (t - l3) / 2.0);
        sumHalf = float(double(sumHalf) + double(half));
        ++taken;
        winner = winner || place == 1;
        // Places that arrive before the winner's line keep the walk going until the winner is met,
        // up to nine runs; with ties, more than three can be taken.
        return !((winner && taken >= 3) || taken >= 9);
    });
    // Any placed run without its times spoils the whole result rather than only its own share.
    if (!winner || taken < 3 || timeless)
        return {};
    return {true, Rnd_Float(double(sumTime) / taken), Rnd_Float(double(sumHalf) / taken)};
}

// A track value as its text: "+05", "123", "-05", "-123"; "***" when missing or -150 or lower.
QString babaText(std::optional<int> v)
{
    if (!v || *v <= -150)
        return QStringLiteral("***");
    // Only 0 to 99 gain a "+"; negatives and values of 100 or more get no added sign.
    return (*v >= 0 && *v <= 99 ? QStringLiteral("+") : QString()) + numfmt::zeroPad(*v, 2);
}

// The fixed length of a track-condition line, given to findHeldRunLine.
constexpr int kBBLineLen = 108;

// The quarter's track-condition file of a date (Mk_BB_Path of its year and month), kept by year
// and quarter: a run asks the same few.
QString bbPath(QByteArrayView RaceDate)
{
    const auto path = [&] {
        const QString date = cp932::decode(RaceDate.data(), RaceDate.size());
        return Mk_BB_Path(date.left(4), date.mid(4, 4));
    };
    // A date that is not ASCII bypasses the cache and builds its path every time.
    if (!sjis::isAscii(RaceDate))
        return path();
    const int month = numOr(sjis::mid(RaceDate, 4, 2), 0);
    // Months 1-3 give 'A', 4-6 'B', 7-9 'C' and 10-12 'D'; a month that is not valid also gives
    // 'D'.
    const char quarter = month >= 1 && month <= 12 ? char('A' + (month - 1) / 3) : 'D';
    thread_local QString dataDir;
    thread_local QHash<QByteArray, QString> paths;
    // The cache is cleared when gDataDir changes, so a path under the old data directory is never
    // given out.
    if (dataDir != gDataDir) {
        paths.clear();
        dataDir = gDataDir;
    }
    // The four year bytes plus the quarter letter.
    const QByteArray key = sjis::mid(RaceDate, 0, 4).toByteArray() + quarter;
    auto it = paths.constFind(key);
    if (it == paths.cend())
        it = paths.insert(key, path());
    return *it;
}

struct FactorStep {
    // The step's factor applies to any distance below this bound.
    int below; // metres
    float factor;
};

// Turf 1600 m is not below 1600 but is below 1700, so it gets 1.0; dirt 1150 m gets 1.025.
constexpr FactorStep kTurfFactors[] = {
    {1000, 1.035f}, {1200, 1.03f}, {1400, 1.025f}, {1500, 1.02f}, {1600, 1.01f}, {1700, 1.0f},
    {1800, 0.995f}, {2000, 0.99f}, {2200, 0.98f},  {2300, 0.975f}, {2400, 0.97f}, {2500, 0.965f},
    {2600, 0.96f},  {3000, 0.95f}, {3200, 0.945f}, {3400, 0.94f},  {3600, 0.935f}, {INT_MAX, 0.93f},
};
constexpr FactorStep kDirtFactors[] = {
    {1000, 1.035f}, {1150, 1.03f},  {1200, 1.025f}, {1300, 1.02f}, {1400, 1.015f}, {1500, 1.01f},
    {1600, 1.005f}, {1700, 1.0f},   {1800, 0.995f}, {1900, 0.985f}, {2000, 0.975f}, {2100, 0.97f},
    {2300, 0.96f},  {2400, 0.955f}, {2500, 0.95f},  {2600, 0.94f},  {INT_MAX, 0.93f},
};

// Scale x (time before the last 600 m) / (H - less), H the distance in whole hundreds of metres;
// the quotient and the product held in single precision.
int paceTime(int timeTenths, int l3, QByteArrayView distanceText, int Scale, int less)
{
    const int d = timeTenths - l3;
    // The first two characters of the distance are its hundreds: "1600" with less 6 gives 10.
    // Example: a time of 950, l3 350 and Scale 6 give 600 / 10 = 60, then 360.
    const int divisor = numOr(sjis::mid(distanceText, 0, 2), 0) - less;
    // A distance that is not a number, or that has no more than `less` hundreds, has no pace time.
    if (divisor <= 0)
        return -150;
    const float quotient = float(double(d) / divisor);
    const float product = float(Scale * double(quotient));
    return Rnd_Float(product);
}

} // namespace

QString Get_Baba_Val(const QString& RaceDate, const QString& JyoCD, const QString& RaceNum,
                     const QString& CourseKey)
{
    Q_UNUSED(CourseKey);
    // A RaceNum that is not a number becomes 0 and so gives all stars.
    return Cnv_SJIS_Uni(babaValues(Cnv_Uni_SJIS(RaceDate), Cnv_Uni_SJIS(JyoCD), numOr(RaceNum, 0)));
}

QByteArray babaValues(QByteArrayView RaceDate, QByteArrayView JyoCD, int race)
{
    QByteArray values("********");
    // The date and racecourse code must make exactly the 10 bytes of the key field, and the race
    // must be 1 to 12.
    if (RaceDate.size() + JyoCD.size() != 10 || race < 1 || race > 12)
        return values;
    char key[10];
    sjis::put(sjis::put(key, RaceDate), JyoCD);
    static const KeyFields dateAndCourse = {Field{1, 10}};
    // The key field is bytes 1-10 of the line, the date followed by the racecourse code.
    const QByteArray line = findHeldRunLine(isCentralNumber(jyoNumber(JyoCD)) ? bbPath(RaceDate) : gChDataFile,
                                            kBBLineLen, dateAndCourse, QByteArray::fromRawData(key, 10));
    // Values A at bytes 4n+7.., values B at 4n+55..: each padded to 4, "****" when missing.
    for (int k = 0; k < 2; ++k) {
        // Race 1 reads value A at offset 10 and B at 58; race 3 reads them at 18 and 66.
        const qsizetype at = 4 * race + 6 + 48 * k;
        // A line that is missing or too short leaves "****" in place.
        const QByteArrayView v = at + 3 <= line.size() ? sjis::trimmed(QByteArrayView(line).sliced(at, 3))
                                                       : QByteArrayView();
        if (!v.isEmpty()) {
            char* to = values.data() + 4 * k;
            std::memcpy(to, v.data(), size_t(v.size()));
            // Pads with spaces so that each value keeps its 4 places.
            std::memset(to + v.size(), ' ', size_t(4 - v.size()));
        }
    }
    return values;
}

QString Calc_Baba_Race(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                       const QString& RaceNum, const QString& CourseKey)
{
    const QByteArray ra = Fnd_RA_Rec(Year, MonthDay, JyoCD, RaceNum);
    // Each field of the race's record is decoded and trimmed before the class lookup.
    auto field = [&](const char* name) { return Trm_SJIS_Both(Cnv_SJIS_Uni(Get_RA_FieldA(ra, QLatin1String(name)))); };
    const int offset = Get_ChuCls_Ofs(MonthDay, JyoCD, field("SyubetuCD"), field("JyokenCD5"), field("GradeCD"),
                                      field("KigoCD"), field("Ryakusyo6"));
    const QChar surface = courseSurface(CourseKey);
    const QChar letter = surface == u'芝' ? u'T' : surface == u'ダ' ? u'D' : u'*';

    const Top3 top = top3ByArrival(Year, MonthDay, JyoCD, RaceNum);
    const QString s1Text = Get_StdTbl1_ValN(CourseKey, JyoCD);
    // A missing standard stays -150 rather than going through the time conversion.
    const int s1 = s1Text == u"-150" ? -150 : Cnv_Time_Tenths(s1Text);
    const int s2 = numOr(Get_StdTbl2_ValN(CourseKey, JyoCD), -150);
    const double f = distFactor(CourseKey);
    // A race without a class offset (its line missing) has no values rather than values 150 too low.
    auto value = [&](int average, int standard) -> std::optional<int> {
        if (standard <= 0 || average <= 0 || offset <= -150)
            return std::nullopt;
        // Example: an average of 700 against a standard of 695 at factor 1.0 with offset 10 gives
        // 15.
        const float sum = float((average - standard) * f + offset);
        return Rnd_Float(sum);
    };
    // Value A and value B, each left-justified to 4, then the surface letter.
    return babaText(value(top.time, s1)).leftJustified(4) + babaText(value(top.halfPace, s2)).leftJustified(4)
         + letter;
}

QString Get_Top3Time_Baba(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                          const QString& RaceNum, const QString& CourseKey)
{
    Q_UNUSED(CourseKey);
    const Top3 top = top3ByArrival(Year, MonthDay, JyoCD, RaceNum);
    // Eight stars keep the same 4 + 4 layout as a found result.
    if (!top.found)
        return QStringLiteral("********");
    return QString::number(top.time).leftJustified(4) + QString::number(top.halfPace).leftJustified(4);
}

float Get_Dist_Factor(const QString& CourseKey)
{
    return distFactorOf(courseSurface(CourseKey), courseDistanceText(CourseKey));
}

float distFactorOf(QChar surface, QByteArrayView distanceText)
{
    std::span<const FactorStep> steps;
    if (surface == u'芝')
        steps = kTurfFactors;
    else if (surface == u'ダ')
        steps = kDirtFactors;
    else
        return 1.0f;
    // A distance that is not a number reads 0 and takes the first step's factor.
    const int metres = numOr(distanceText, 0);
    for (const FactorStep& s : steps) {
        if (metres < s.below)
            return s.factor;
    }
    // Reached only at INT_MAX metres, since the last step's bound is INT_MAX.
    return steps.back().factor;
}

int Calc_PaceTime_Flat(const QString& Time, const QString& CourseKey, const QString& HaronTimeL3, int Scale)
{
    return paceTimeFlat(Cnv_Time_Tenths(Time), numOr(HaronTimeL3, 0), courseDistanceText(CourseKey), Scale);
}

int Calc_PaceTime_Sho(const QString& Time, const QString& CourseKey, const QString& HaronTimeL3, int Scale)
{
    return paceTimeSho(Cnv_Time_Tenths(Time), numOr(HaronTimeL3, 0), courseDistanceText(CourseKey), Scale);
}

int paceTimeFlat(int timeTenths, int l3, QByteArrayView distanceText, int Scale)
{
    return paceTime(timeTenths, l3, distanceText, Scale, 6);
}

int paceTimeSho(int timeTenths, int l3, QByteArrayView distanceText, int Scale)
{
    return paceTime(timeTenths, l3, distanceText, Scale, 2);
}

QString Calc_PaceTime_Baba(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                           const QString& RaceNum, const QString& CourseKey, const QString& Time,
                           const QString& HaronTimeL3)
{
    Q_UNUSED(Year);
    Q_UNUSED(MonthDay);
    Q_UNUSED(JyoCD);
    Q_UNUSED(RaceNum);
    const int pace = runPaceTime(courseSurface(CourseKey), Cnv_Time_Tenths(Time), numOr(HaronTimeL3, 0),
                                 courseDistanceText(CourseKey));
    return pace == -150 ? QStringLiteral("**") : QString::number(pace);
}

int runPaceTime(QChar surface, int timeTenths, int l3, QByteArrayView distanceText)
{
    // A run with no last-three-furlong time has no pace time.
    if (l3 == 0)
        return -150;
    return surface == u'障' ? paceTimeSho(timeTenths, l3, distanceText, 6)
                           : paceTimeFlat(timeTenths, l3, distanceText, 6);
}
