#include "rating/speed_figures.h"

#include "rating/class_levels.h"
#include "rating/figure_inputs.h"
#include "rating/globals.h"
#include "rating/stdtime.h"
#include "rating/track_values.h"
#include "store/runcache.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <cmath>

namespace {

const QString kFigStars = QStringLiteral("**");
const QString kFigDashes = QStringLiteral("--");

// A figure of the usual range: "--" at -100 or lower.
QString figure(int v)
{
    return figureText(v, -100, kFigDashes);
}

// Less 3 for an M race that is not an open race.
int mDeduction(const QString& KigoCD, const QString& JyokenCD5)
{
    return KigoCD.startsWith(u'M') && JyokenCD5 != u"999" ? 3 : 0;
}

// Every runner of a race is rated against the same race: worked out once per run.
int top3Time(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
             int (RunnerLine::*place)() const, const char* kind)
{
    return runCachedNumber(kind + joinKey({Year, MonthDay, JyoCD, RaceNum}), [&] {
        int sum = 0, count = 0;
        forEachRaceRunner(Year, MonthDay, JyoCD, RaceNum, [&](const RunnerLine& r) {
            const int p = (r.*place)();
            const int t = r.timeTenths();
            if (p >= 1 && p <= 3 && t > 0) { // a run without a time would drag the average far down
                sum += t;
                ++count;
            }
            return count < 3;
        });
        return count > 0 ? Rnd_Float(double(sum) / count) : 0;
    });
}

} // namespace

QString Calc_RwIdx_Std(const QString& JyoCD, const QString& CourseKey, const QString& Time, const QString& Futan,
                       const QString& JyokenCD5, const QString& KigoCD, const QString& RwBaba)
{
    const QString standard = courseSurface(CourseKey) == u'障' ? kFigStars : Get_StdTbl1_Val(JyoCD, CourseKey);
    const int baba = numOr(RwBaba, -150);
    if (standard == kFigStars || baba == -150)
        return kFigStars;
    const int t = Cnv_Time_Tenths(Time);
    if (t <= 0)
        return kFigDashes;
    const double diff = (Cnv_Time_Tenths(standard) - t) * distFactor(CourseKey);
    const double w = weightTerm(Futan);
    if (isCentral(JyoCD))
        return figure(baba + Rnd_Float(diff * double(gChuDff) + 90 + w) - mDeduction(KigoCD, JyokenCD5));
    return figure(baba + Rnd_Float(diff * double(gChiDff) + 90 + w) + 5);
}

QString Calc_LsIdx_Std(const QString& JyoCD, const QString& CourseKey, const QString& Time,
                       const QString& HaronTimeL3, const QString& Futan, const QString& TimeDiff,
                       const QString& JyokenCD5, const QString& KigoCD, const QString& LsBaba)
{
    if (CourseKey.isEmpty() || courseSurface(CourseKey) == u'障')
        return kFigStars;
    const int s2 = numOr(Get_StdTbl2_Val(JyoCD, CourseKey), -150);
    const int baba = numOr(LsBaba, -150);
    if (s2 == -150 || baba == -150)
        return kFigStars;
    const int t = Cnv_Time_Tenths(Time);
    const int l3 = numOr(HaronTimeL3, 0);
    const int half = l3 + Rnd_Float((t - l3) / 2.0);
    int v = Rnd_Float((s2 - half) * distFactor(CourseKey) * double(gChuDff) + 90 + baba + weightTerm(Futan));
    const int behind = numOr(TimeDiff, 0);
    if (behind > 5)
        v = Rnd_Float(v - behind / 2.0);
    return figure(v - mDeduction(KigoCD, JyokenCD5));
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
    const int level = Get_ChuCls_Base(MonthDay, JyoCD, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6);
    if (level <= -150)
        return kFigStars;
    const int top3 = Get_Top3Time_Cls(Year, MonthDay, JyoCD, RaceNum);
    const int t = Cnv_Time_Tenths(Time);
    return figure(Rnd_Float((level + 10) + (top3 - t) * distFactor(CourseKey) * double(gChuDff) + weightTerm(Futan)));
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
    const int level = Get_ChuCls_Base(MonthDay, JyoCD, SyubetuCD, JyokenCD5, GradeCD, KigoCD, Ryakusyo6);
    const int s1 = Cnv_Time_Tenths(Get_StdTbl1_Val(JyoCD, CourseKey));
    const int t = Cnv_Time_Tenths(Time);
    const int s4 = numOr(Get_StdTbl4_Val(JyoCD, CourseKey), -1);
    const int l3 = numOr(HaronTimeL3, -1);
    if (level <= -150 || s1 <= 0 || t <= 0 || s4 <= 0 || l3 <= 0)
        return kFigStars;
    const int k = level + 10;
    const int top3 = Get_Top3Time_Cls(Year, MonthDay, JyoCD, RaceNum);
    const int g7 = numOr(Get_StdTbl7_Adj(CourseKey, Going), 0);
    const int g8 = numOr(Get_StdTbl8_Adj(CourseKey, Going), 0);
    const float e1 = float(k + (top3 - t) * distFactor(CourseKey) * double(gChuDff) + weightTerm(Futan));
    const float e2 = float((s1 + g7 - t) / 5.0 + k);
    const float e3 = float((s4 + g8 - l3) / 5.0 + k);
    return figure(Rnd_Float((double(e1) + double(e2) + double(e3)) / 3));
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
        return kFigStars;
    return QString::number(Rnd_Float(level + margin * distFactor(CourseKey) + weightTerm(Futan)));
}

QString Calc_LsIdx_Pace(const QString& JyoCD, const QString& CourseKey, const QString& Time,
                        const QString& HaronTimeL3, const QString& Futan, const QString& TimeDiff,
                        const QString& RwIdx)
{
    Q_UNUSED(JyoCD);
    const int l3 = numOr(HaronTimeL3, 0);
    if (Cnv_Time_Tenths(Time) <= 0 || l3 <= 0)
        return kFigStars;
    const int pace = Calc_PaceTime_Flat(Time, CourseKey, HaronTimeL3, 6);
    if (pace == -150) // a course too short for the pace formula
        return kFigStars;
    int x = Rnd_Float((pace - l3) / 10.0 + weightTerm(Futan)) + 90;
    const int d = numOr(TimeDiff, 0);
    if (d > 0) // truncated toward zero
        x -= d <= 4 ? d / 2 : int(std::trunc(d / 3.0 * 2));
    x += 7;
    const int whole = numOr(RwIdx, 0);
    if (x < whole)
        x = Rnd_Float((x + whole) / 2.0);
    return figureText(x, -100, kFigStars);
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
        level = offset <= -150 ? -150 : offset + 90;
    } else {
        level = Get_ChiCls_Base(JyoCD, SyubetuCD, JyokenCD5, GradeCD, Ryakusyo6);
    }
    const int d = numOr(TimeDiff, 0);
    double byMargin = 0;
    if (d >= 10)
        byMargin = -d / 2.0;
    else if (d >= -4 && d <= 0)
        byMargin = 1.0;
    else if (d <= -5) // a clear win raises the figure, as a narrow one does
        byMargin = -d * 2 / 3.0 * distFactor(CourseKey);
    const int p = numOr(NyusenJyuni, 0);
    double byPlace = 0;
    if (p == 1)
        byPlace = 1.0;
    else if (p >= 2 && p <= 5)
        byPlace = -p / 2.0;
    else if (p >= 6)
        byPlace = -p * 2 / 3.0;
    const float a = float((byMargin + byPlace) / 2);
    if (p == 0 || level <= -150)
        return kFigStars;
    return figureText(Rnd_Float(weightTerm(Futan) + (level + double(a))), -150, kFigStars);
}

QString Calc_RwIdx_Chi(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum,
                       const QString& Time, const QString& CourseKey, const QString& Futan,
                       const QString& SyubetuCD, const QString& JyokenCD5, const QString& GradeCD,
                       const QString& KigoCD, const QString& Ryakusyo6)
{
    Q_UNUSED(KigoCD);
    const int level = Get_ChiCls_Base(JyoCD, SyubetuCD, JyokenCD5, GradeCD, Ryakusyo6);
    if (level <= -150)
        return kFigStars;
    const int top3 = Get_Top3Time_Cls(Year, MonthDay, JyoCD, RaceNum);
    const int t = Cnv_Time_Tenths(Time);
    return figure(Rnd_Float(level + (top3 - t) * distFactor(CourseKey) * double(gChiDff) + weightTerm(Futan)) + 5);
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
    if (numOr(Time, 0) <= 0)
        return QStringLiteral("-150");
    const int t = Cnv_Time_Tenths(Time);
    const int level = Get_ShoCls_Base(GradeCD, JyokenCD5);
    const int top3 = Get_Top3Time_Sho(Year, MonthDay, JyoCD, RaceNum);
    return figure(Rnd_Float(level + (top3 - t) * double(gShoDff) + weightTerm(Futan)));
}

QString Calc_RwIdx_Kai(const QString& JyoCD, const QString& CourseKey, const QString& Futan,
                       const QString& KakuteiJyuni, const QString& TimeDiff, const QString& GradeCD,
                       const QString& JyokenCD5)
{
    const int base = Get_KaiCls_Base(JyoCD, QString::fromLatin1(courseDistanceText(CourseKey)), GradeCD, JyokenCD5);
    int kg = numOr(Futan.left(2), 0);
    if (kg == 0 || kg > 55)
        kg = 55;
    int margin = 0;
    if (TimeDiff == u"0000") {
        // No margin given: places behind the winner lower the figure as a margin behind does.
        const int place = numOr(KakuteiJyuni, 0);
        margin = place <= 1 ? 0 : place;
    } else if (TimeDiff != u"+000" && TimeDiff != u"-000") {
        const int x = numOr(TimeDiff, 0);
        margin = x >= 0 ? x : Rnd_Float(x / 2.0); // a winner's margin counts half
    }
    if (base <= 0)
        return kFigStars;
    return QString::number(base - margin + (kg - 55));
}

int Get_Top3Time_Cls(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return top3Time(Year, MonthDay, JyoCD, RaceNum, &RunnerLine::kakuteiJyuni, "top3 by placing ");
}

int Get_Top3Time_Sho(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    return top3Time(Year, MonthDay, JyoCD, RaceNum, &RunnerLine::nyusenJyuni, "top3 by arrival ");
}
