/*
 * Computes a past run's speed figures by several methods: standard times, class level against the
 * race's top-three average, closing pace, class and result, and an overseas base. The QString
 * entry points pass each argument through a FieldTexts into a FigureFields, look up the class
 * level or track value they need, and call the byte-based int functions. figureText then turns the
 * figure or the kFigStars/kFigDashes marker into text. The class methods share top3Time, which
 * caches a race's average per run under a key of the kind letter and the race's texts. When the
 * fields carry a shared block, top3Time also keeps the average in that block.
 */
#include "rating/speed_figures.h"

#include "platform/cp932.h"
#include "rating/class_levels.h"
#include "rating/globals.h"
#include "rating/stdtime.h"
#include "rating/track_values.h"
#include "store/runcache.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <cmath>
#include <array>
#include <cstring>

namespace {

// Compared by value with the text stdTbl1Val gives for a missing standard, so it must stay the
// same as that marker.
const QString kFigStarsText = QStringLiteral("**");

// A figure of the usual range: "--" at -100 or lower.
int figure(int v)
{
    return figureAbove(v, -100, kFigDashes);
}

// Less 3 for an M race that is not an open race.
int mDeduction(QByteArrayView KigoCD, QByteArrayView JyokenCD5)
{
    // An empty KigoCD never starts with 'M', so it gives 0.
    return KigoCD.startsWith('M') && JyokenCD5 != "999" ? 3 : 0;
}

// The kinds of top-three average: by placing, by arrival.
constexpr char kByPlacing = 'P';
// The kind letter is the first byte of every cache key and picks the shared slot, so the two
// averages of one race never share an entry.
constexpr char kByArrival = 'A';

// Every runner of a race is rated against the same race: worked out once per run, under the kind
// and the joined key (as joinKey joins the key's texts). `texts` gives the key's texts to walk the
// race's runners.
template <class Texts>
int top3Time(QByteArrayView key, int (RunnerLine::*place)() const, Texts&& texts)
{
    return runCachedNumber(key, [&] {
        // texts is called only inside the computation, so the conversion to QString is made only
        // when the number is worked out, never to build the key.
        const auto [Year, MonthDay, JyoCD, RaceNum] = texts();
        int sum = 0, count = 0;
        forEachRaceRunner(Year, MonthDay, JyoCD, RaceNum, [&](const RunnerLine& r) {
            const int p = (r.*place)();
            const int t = r.timeTenths();
            if (p >= 1 && p <= 3 && t > 0) { // a run without a time would drag the average far down
                sum += t;
                ++count;
            }
            // The callback returns whether to go on; runners placed 1-3 are taken in file order,
            // so the walk ends once three placed times are in.
            return count < 3;
        });
        // Example: times 1345, 1347 and 1350 give 4042 / 3 = 1347.33 for Rnd_Float; a race with no
        // timed runner in 1-3 gives 0.
        return count > 0 ? Rnd_Float(double(sum) / count) : 0;
    });
}

// Used by Get_Top3Time_* and as the fallback of the byte overload, which therefore keys the same
// race through this key form.
int top3Time(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
             int (RunnerLine::*place)() const, char kind)
{
    const QByteArray key = kind + joinKey({Year, MonthDay, JyoCD, RaceNum});
    return top3Time(key, place, [&] { return std::array{Year, MonthDay, JyoCD, RaceNum}; });
}

int top3Time(const FigureFields& f, int (RunnerLine::*place)() const, char kind)
{
    if (f.shared) {
        // The slot is chosen by kind, so the placing and arrival averages kept in one shared block
        // stay apart.
        std::optional<int>& kept = kind == kByPlacing ? f.shared->top3ByPlacing : f.shared->top3ByArrival;
        if (!kept) {
            // The copy has shared cleared, so the recursive call takes the keyed path below rather
            // than coming back into this branch without end.
            FigureFields own = f;
            own.shared = nullptr;
            kept = top3Time(own, place, kind);
        }
        // Every later runner holding the same shared block reads the kept number without building
        // a key.
        return *kept;
    }
    const auto texts = [&] {
        return std::array{fieldText(f.Year), fieldText(f.MonthDay), fieldText(f.JyoCD), fieldText(f.RaceNum)};
    };
    const QByteArrayView parts[] = {f.Year, f.MonthDay, f.JyoCD, f.RaceNum};
    // A stack buffer for the kind byte plus the four parts, so a cache lookup needs no allocation.
    char key[64];
    qsizetype n = 0;
    key[n++] = kind;
    for (QByteArrayView p : parts) {
        // A key part of other than ASCII joins as the Shift-JIS form of its text.
        if (!sjis::isAscii(p) || n + p.size() > qsizetype(sizeof key)) {
            const auto [Year, MonthDay, JyoCD, RaceNum] = texts();
            return top3Time(Year, MonthDay, JyoCD, RaceNum, place, kind);
        }
        // sjis::put returns the end of what it wrote, so n becomes the key's length so far.
        n = sjis::put(key + n, p) - key;
    }
    return top3Time(QByteArrayView(key, n), place, texts);
}

} // namespace

// Obstacle courses ('障') have no standard. A missing standard or a track value A of -150 gives
// stars, and no time gives dashes. diff is positive when the run beat the standard: a standard of
// 700 tenths against a time of 695 at factor 1.0 gives 5. Central courses scale diff by gChuDff
// and take the M deduction. Local courses scale it by gChiDff and add 5 after rounding.
int rwIdxStd(const FigureFields& f, const Course& c, int RwBaba)
{
    const QString standard = c.surface == u'障' ? kFigStarsText : stdTbl1Val(jyoNumber(f.JyoCD), c.key);
    if (standard == kFigStarsText || RwBaba == -150)
        return kFigStars;
    const int t = timeTenths(f.Time);
    if (t <= 0)
        return kFigDashes;
    const double diff = (Cnv_Time_Tenths(standard) - t) * c.factor;
    const double w = weightTerm(numOr(f.Futan, 0));
    if (isCentralNumber(jyoNumber(f.JyoCD)))
        return figure(RwBaba + Rnd_Float(diff * double(gChuDff) + 90 + w) - mDeduction(f.KigoCD, f.JyokenCD5));
    return figure(RwBaba + Rnd_Float(diff * double(gChiDff) + 90 + w) + 5);
}

// Uses table 2, the standard of the last three furlongs plus half the rest of the race. half puts
// the run on the same scale: a time of 950 with l3 350 gives 350 + 300 = 650. A missing course
// key, an obstacle course, or a missing table value or track value B gives stars.
int lsIdxStd(const FigureFields& f, const Course& c, int LsBaba)
{
    if (c.key.isEmpty() || c.surface == u'障')
        return kFigStars;
    const int s2 = numOr(stdTbl2Val(jyoNumber(f.JyoCD), c.key), -150);
    if (s2 == -150 || LsBaba == -150)
        return kFigStars;
    const int t = timeTenths(f.Time);
    const int l3 = numOr(f.HaronTimeL3, 0);
    const int half = l3 + Rnd_Float((t - l3) / 2.0);
    int v = Rnd_Float((s2 - half) * c.factor * double(gChuDff) + 90 + LsBaba + weightTerm(numOr(f.Futan, 0)));
    const int behind = numOr(f.TimeDiff, 0);
    // Each tenth behind beyond 5 costs half a point: behind 12 takes 6 off.
    if (behind > 5)
        v = Rnd_Float(v - behind / 2.0);
    return figure(v - mDeduction(f.KigoCD, f.JyokenCD5));
}

// The class level plus 10, moved by how far the run's time stands from the race's top-three
// average by final placing. A top3 of 1347 against a time of 1352 gives -5 before the scaling. A
// missing level gives stars.
int rwIdxCls(const FigureFields& f, const Course& c, int level)
{
    if (level <= -150)
        return kFigStars;
    const int top3 = top3Time(f, &RunnerLine::kakuteiJyuni, kByPlacing);
    const int t = timeTenths(f.Time);
    return figure(Rnd_Float((level + 10) + (top3 - t) * c.factor * double(gChuDff) + weightTerm(numOr(f.Futan, 0))));
}

// The mean of three estimates, each held in single precision. e1 is the rwIdxCls formula. e2
// compares the time with the table 1 standard corrected for going by table 7. e3 compares the last
// three furlongs with table 4 corrected by table 8. In e2 and e3 each 5 tenths is one point: s1
// 700, g7 3 and t 698 give e2 = k + 1. Any missing input gives stars.
int lsIdxCls(const FigureFields& f, const Course& c, int level, const QString& Going)
{
    const int jyo = jyoNumber(f.JyoCD);
    const int s1 = Cnv_Time_Tenths(stdTbl1Val(jyo, c.key));
    const int t = timeTenths(f.Time);
    const int s4 = numOr(stdTbl4Val(jyo, c.key), -1);
    const int l3 = numOr(f.HaronTimeL3, -1);
    if (level <= -150 || s1 <= 0 || t <= 0 || s4 <= 0 || l3 <= 0)
        return kFigStars;
    const int k = level + 10;
    const int top3 = top3Time(f, &RunnerLine::kakuteiJyuni, kByPlacing);
    const int g7 = numOr(Get_StdTbl7_Adj(c.key, Going), 0);
    const int g8 = numOr(Get_StdTbl8_Adj(c.key, Going), 0);
    const float e1 = float(k + (top3 - t) * c.factor * double(gChuDff) + weightTerm(numOr(f.Futan, 0)));
    const float e2 = float((s1 + g7 - t) / 5.0 + k);
    const float e3 = float((s4 + g8 - l3) / 5.0 + k);
    return figure(Rnd_Float((double(e1) + double(e2) + double(e3)) / 3));
}

// byMargin: a margin of 10 or more costs half of it (12 gives -6); 1 to 9 gives 0; -4 to 0 gives
// +1; -5 or less gives two thirds of it times the course factor (-6 gives 4 × factor). byPlace: a
// win gives +1; 2nd to 5th costs half the place (3rd gives -1.5); 6th or worse costs two thirds of
// it (9th gives -6). Example: margin 12 at 9th gives a = (-6 - 6) / 2 = -6.
int clsIdxRes(const FigureFields& f, const Course& c, int level)
{
    const int d = numOr(f.TimeDiff, 0);
    double byMargin = 0;
    if (d >= 10)
        byMargin = -d / 2.0;
    else if (d >= -4 && d <= 0)
        byMargin = 1.0;
    else if (d <= -5) // a clear win raises the figure, as a narrow one does
        byMargin = -d * 2 / 3.0 * c.factor;
    const int p = numOr(f.NyusenJyuni, 0);
    double byPlace = 0;
    if (p == 1)
        byPlace = 1.0;
    else if (p >= 2 && p <= 5)
        byPlace = -p / 2.0;
    else if (p >= 6)
        byPlace = -p * 2 / 3.0;
    const float a = float((byMargin + byPlace) / 2);
    // a is worked out first but is not used when there is no place or no level.
    if (p == 0 || level <= -150)
        return kFigStars;
    return figureAbove(Rnd_Float(weightTerm(numOr(f.Futan, 0)) + (level + double(a))), -150, kFigStars);
}

// Gives the same level as Calc_ClsIdx_Res builds from text: chiClsBase on local courses, the
// central offset plus 90 otherwise, with a missing offset kept at -150.
int clsIdxResLevel(const FigureFields& f)
{
    if (!isCentralNumber(jyoNumber(f.JyoCD)))
        return chiClsBase(f);
    const int offset = chuClsOfs(f);
    return offset <= -150 ? -150 : offset + 90;
}

// As rwIdxCls, but the level is not raised by 10, the scale is gChiDff, and 5 is added after
// rounding.
int rwIdxChi(const FigureFields& f, const Course& c, int level)
{
    if (level <= -150)
        return kFigStars;
    const int top3 = top3Time(f, &RunnerLine::kakuteiJyuni, kByPlacing);
    const int t = timeTenths(f.Time);
    return figure(Rnd_Float(level + (top3 - t) * c.factor * double(gChiDff) + weightTerm(numOr(f.Futan, 0))) + 5);
}

// A run without a time returns -150 itself rather than a marker, so its text reads "-150".
int rwIdxSho(const FigureFields& f)
{
    if (numOr(f.Time, 0) <= 0)
        return -150;
    const int t = timeTenths(f.Time);
    const int level = shoClsBase(f.GradeCD, f.JyokenCD5);
    // Obstacle runs average the top three by arrival, not by final placing, and take no course
    // factor.
    const int top3 = top3Time(f, &RunnerLine::nyusenJyuni, kByArrival);
    return figure(Rnd_Float(level + (top3 - t) * double(gShoDff) + weightTerm(numOr(f.Futan, 0))));
}

int rwIdxKai(const FigureFields& f, const Course& c)
{
    const int base = Get_KaiCls_Base(fieldText(f.JyoCD), QString::fromLatin1(c.distanceText()), fieldText(f.GradeCD),
                                     fieldText(f.JyokenCD5));
    // The first two characters of Futan (tenths of a kg) give whole kilograms: "530" gives 53.
    int kg = numOr(f.Futan.first(qMin<qsizetype>(2, f.Futan.size())), 0);
    // A missing weight or one above 55 counts as 55, so only a lighter weight moves the figure.
    if (kg == 0 || kg > 55)
        kg = 55;
    int margin = 0;
    // "0000" gives the place as the margin (3rd costs 3); "+000" and "-000" cost nothing.
    if (f.TimeDiff == "0000") {
        // No margin given: places behind the winner lower the figure as a margin behind does.
        const int place = numOr(f.KakuteiJyuni, 0);
        margin = place <= 1 ? 0 : place;
    } else if (f.TimeDiff != "+000" && f.TimeDiff != "-000") {
        const int x = numOr(f.TimeDiff, 0);
        margin = x >= 0 ? x : Rnd_Float(x / 2.0); // a winner's margin counts half
    }
    if (base <= 0)
        return kFigStars;
    // Example: a base of 100, a margin of 5 and 53 kg give 100 - 5 - 2 = 93.
    return base - margin + (kg - 55);
}

QString Calc_RwIdx_Std(const QString& JyoCD, const QString& CourseKey, const QString& Time, const QString& Futan,
                       const QString& JyokenCD5, const QString& KigoCD, const QString& RwBaba)
{
    FieldTexts t;
    FigureFields f;
    f.JyoCD = t(JyoCD), f.Time = t(Time), f.Futan = t(Futan), f.JyokenCD5 = t(JyokenCD5), f.KigoCD = t(KigoCD);
    // A RwBaba that is not a number becomes -150 and so gives stars.
    return figureText(rwIdxStd(f, Course(CourseKey), numOr(RwBaba, -150)));
}

QString Calc_LsIdx_Std(const QString& JyoCD, const QString& CourseKey, const QString& Time,
                       const QString& HaronTimeL3, const QString& Futan, const QString& TimeDiff,
                       const QString& JyokenCD5, const QString& KigoCD, const QString& LsBaba)
{
    FieldTexts t;
    FigureFields f;
    f.JyoCD = t(JyoCD), f.Time = t(Time), f.HaronTimeL3 = t(HaronTimeL3), f.Futan = t(Futan),
    f.TimeDiff = t(TimeDiff), f.JyokenCD5 = t(JyokenCD5), f.KigoCD = t(KigoCD);
    return figureText(lsIdxStd(f, Course(CourseKey), numOr(LsBaba, -150)));
}

QString Calc_RwIdx_Cls(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& CourseKey, const QString& Time, const QString& NyusenJyuni,
                       const QString& TimeDiff, const QString& Futan, const QString& TrackCD,
                       const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                       const QString& KigoCD, const QString& Ryakusyo6)
{
    Q_UNUSED(NyusenJyuni);
    Q_UNUSED(TimeDiff);
    Q_UNUSED(TrackCD);
    FieldTexts t;
    FigureFields f;
    f.Year = t(Year), f.MonthDay = t(MonthDay), f.JyoCD = t(JyoCD), f.RaceNum = t(RaceNum), f.Time = t(Time),
    f.Futan = t(Futan);
    // The level always comes from the central class base, whatever the racecourse.
    const int level = Get_ChuCls_Base(MonthDay, JyoCD, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6);
    return figureText(rwIdxCls(f, Course(CourseKey), level));
}

QString Calc_LsIdx_Cls(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& CourseKey, const QString& Time, const QString& HaronTimeL3,
                       const QString& NyusenJyuni, const QString& TimeDiff, const QString& Futan,
                       const QString& TrackCD, const QString& SyubetuCD, const QString& JyokenCD5,
                       const QString& GradeCD, const QString& KigoCD, const QString& Ryakusyo6,
                       const QString& Going)
{
    Q_UNUSED(NyusenJyuni);
    Q_UNUSED(TimeDiff);
    Q_UNUSED(TrackCD);
    FieldTexts t;
    FigureFields f;
    f.Year = t(Year), f.MonthDay = t(MonthDay), f.JyoCD = t(JyoCD), f.RaceNum = t(RaceNum), f.Time = t(Time),
    f.HaronTimeL3 = t(HaronTimeL3), f.Futan = t(Futan);
    const int level = Get_ChuCls_Base(MonthDay, JyoCD, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6);
    return figureText(lsIdxCls(f, Course(CourseKey), level, Going));
}

QString Calc_RwIdx_ClsDiff(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                           const QString& RaceNum, const QString& CourseKey, const QString& KakuteiJyuni,
                           const QString& TimeDiff, const QString& Futan, const QString& TrackCD,
                           const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                           const QString& KigoCD, const QString& Ryakusyo6)
{
    Q_UNUSED(Year);
    Q_UNUSED(RaceNum);
    Q_UNUSED(TrackCD);
    const int d = numOr(TimeDiff, 0);
    const bool central = isCentral(JyoCD);
    double margin;
    if (central)
        margin = numOr(KakuteiJyuni, 0) == 1 ? -d * 2 / 3.0 : -d;
    else
        margin = d <= 2 ? -d / 4.0 : -d;
    const int level = central ? Get_ChuCls_Base(MonthDay, JyoCD, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6)
                              : Get_ChiCls_Base(JyoCD, SyubetuCD, JyokenCD5, GradeCD, Ryakusyo6);
    if (level <= -150)
        return kFigStarsText;
    // The number is sent out as it stands, with no lower limit or marker.
    return QString::number(Rnd_Float(level + margin * distFactor(CourseKey) + weightTerm(Futan)));
}

QString Calc_LsIdx_Pace(const QString& JyoCD, const QString& CourseKey, const QString& Time,
                        const QString& HaronTimeL3, const QString& Futan, const QString& TimeDiff,
                        const QString& RwIdx)
{
    Q_UNUSED(JyoCD);
    const int l3 = numOr(HaronTimeL3, 0);
    if (Cnv_Time_Tenths(Time) <= 0 || l3 <= 0)
        return kFigStarsText;
    // Scale 6 puts the time before the last three furlongs on the scale of l3.
    const int pace = Calc_PaceTime_Flat(Time, CourseKey, HaronTimeL3, 6);
    if (pace == -150) // a course too short for the pace formula
        return kFigStarsText;
    // Example: a pace of 380 against l3 350 gives 3.0 points before the weight, then 90 is added.
    int x = Rnd_Float((pace - l3) / 10.0 + weightTerm(Futan)) + 90;
    const int d = numOr(TimeDiff, 0);
    if (d > 0) // truncated toward zero
        x -= d <= 4 ? d / 2 : int(std::trunc(d / 3.0 * 2));
    x += 7;
    const int whole = numOr(RwIdx, 0);
    // A figure below the whole-race one meets it halfway: 85 against 91 gives 88. A RwIdx of "**"
    // reads 0 and pulls nothing.
    if (x < whole)
        x = Rnd_Float((x + whole) / 2.0);
    return figureText(figureAbove(x, -100, kFigStars));
}

QString Calc_ClsIdx_Res(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                        const QString& CourseKey, const QString& Time, const QString& TimeDiff,
                        const QString& NyusenJyuni, const QString& Futan, const QString& TrackCD,
                        const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                        const QString& KigoCD, const QString& Ryakusyo6)
{
    Q_UNUSED(Year);
    Q_UNUSED(RaceNum);
    Q_UNUSED(Time);
    Q_UNUSED(TrackCD);
    int level;
    if (isCentral(JyoCD)) {
        const int offset = Get_ChuCls_Ofs(MonthDay, JyoCD, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6);
        // The same level rule as clsIdxResLevel, worked from the argument texts.
        level = offset <= -150 ? -150 : offset + 90;
    } else {
        level = Get_ChiCls_Base(JyoCD, SyubetuCD, JyokenCD5, GradeCD, Ryakusyo6);
    }
    FieldTexts t;
    FigureFields f;
    f.TimeDiff = t(TimeDiff), f.NyusenJyuni = t(NyusenJyuni), f.Futan = t(Futan);
    return figureText(clsIdxRes(f, Course(CourseKey), level));
}

QString Calc_RwIdx_Chi(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& Time, const QString& CourseKey, const QString& Futan,
                       const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                       const QString& KigoCD, const QString& Ryakusyo6)
{
    Q_UNUSED(KigoCD);
    FieldTexts t;
    FigureFields f;
    f.Year = t(Year), f.MonthDay = t(MonthDay), f.JyoCD = t(JyoCD), f.RaceNum = t(RaceNum), f.Time = t(Time),
    f.Futan = t(Futan);
    const int level = Get_ChiCls_Base(JyoCD, SyubetuCD, JyokenCD5, GradeCD, Ryakusyo6);
    // Only these fields are set: the local method reads no other field of the run.
    return figureText(rwIdxChi(f, Course(CourseKey), level));
}

QString Calc_RwIdx_Sho(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& Time, const QString& CourseKey, const QString& Futan,
                       const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                       const QString& KigoCD, const QString& Ryakusyo6)
{
    Q_UNUSED(CourseKey);
    Q_UNUSED(SyubetuCD);
    Q_UNUSED(KigoCD);
    Q_UNUSED(Ryakusyo6);
    FieldTexts t;
    FigureFields f;
    f.Year = t(Year), f.MonthDay = t(MonthDay), f.JyoCD = t(JyoCD), f.RaceNum = t(RaceNum), f.Time = t(Time),
    f.Futan = t(Futan), f.GradeCD = t(GradeCD), f.JyokenCD5 = t(JyokenCD5);
    // GradeCD and JyokenCD5 are set because rwIdxSho finds the obstacle class level from them.
    return figureText(rwIdxSho(f));
}

QString Calc_RwIdx_Kai(const QString& JyoCD, const QString& CourseKey, const QString& Futan,
                       const QString& KakuteiJyuni, const QString& TimeDiff, const QString& GradeCD,
                       const QString& JyokenCD5)
{
    FieldTexts t;
    FigureFields f;
    f.JyoCD = t(JyoCD), f.Futan = t(Futan), f.KakuteiJyuni = t(KakuteiJyuni), f.TimeDiff = t(TimeDiff),
    f.GradeCD = t(GradeCD), f.JyokenCD5 = t(JyokenCD5);
    return figureText(rwIdxKai(f, Course(CourseKey)));
}

int Get_Top3Time_Cls(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    // The placing kind, so the result shares its cache entry with the class methods of the same
    // race.
    return top3Time(Year, MonthDay, JyoCD, RaceNum, &RunnerLine::kakuteiJyuni, kByPlacing);
}

int Get_Top3Time_Sho(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    // The arrival kind, so it shares the cache entry with rwIdxSho.
    return top3Time(Year, MonthDay, JyoCD, RaceNum, &RunnerLine::nyusenJyuni, kByArrival);
}
