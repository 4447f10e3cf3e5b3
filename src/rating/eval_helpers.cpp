/*
 * Computes small adjustment terms for the runner evaluation and counts the days between two
 * yyyymmdd dates. Several parameters are accepted but ignored. Get_Days_Diff converts both texts
 * to bytes and passes them through dayNumber and daysBetween, and kNoDay carries an unreadable
 * date through to the -1 result.
 */
#include "rating/eval_helpers.h"

#include "rating/figure_inputs.h"
#include "store/text_helpers.h"

#include <QDate>

#include <cmath>

int Get_Special_Adj(const QString& Ryakusyo6, const QString& JyokenCD5, const QString& LastDist, int MonthDay,
                    int DaysSinceLast, const QString& LastRyakusyo6, const QString& LastGradeCD,
                    const QString& LastJyokenCD5, const QString& LastKakuteiJyuni)
{
    Q_UNUSED(LastDist);
    Q_UNUSED(LastGradeCD);
    Q_UNUSED(LastJyokenCD5);
    int v = 0;
    // A finishing place that is not a number becomes 0, which fails the 1-3 test.
    const int lastPlace = numOr(LastKakuteiJyuni, 0);
    // The race names are matched with contains, so padded names still match; a later -3 can bring
    // the total to -9.
    if (Ryakusyo6.contains(u"宝塚記念") && LastRyakusyo6.contains(u"天皇賞（春）") && lastPlace >= 1 && lastPlace <= 3)
        v = -6;
    // MonthDay is mmdd, so 301-1130 covers 1 March to 30 November; an unknown interval of -1 fails
    // the 1-10 test.
    if (DaysSinceLast >= 1 && DaysSinceLast <= 10 && JyokenCD5 != u"703" && MonthDay >= 301 && MonthDay <= 1130)
        v -= 3;
    return v;
}

int Get_Taiju_Adj(const QString& Sex, int MonthDay, int WeighedRuns, int H, int IdxLightest, int IdxHeaviest,
                  int IdxLatest, int BestBelow, int BestAbove, int Lightest, int Heaviest, int Latest, int Today,
                  int Age)
{
    Q_UNUSED(Sex);
    Q_UNUSED(H);
    Q_UNUSED(IdxLightest);
    Q_UNUSED(IdxHeaviest);
    Q_UNUSED(IdxLatest);
    Q_UNUSED(BestBelow);
    Q_UNUSED(BestAbove);
    Q_UNUSED(Lightest);
    if (Today <= 0 || Latest <= 0 || Heaviest <= 0 || WeighedRuns < 4)
        return 0;
    const int sinceLatest = Today - Latest;
    const int overHeaviest = Today - Heaviest;
    // Young means age 2 or 3, or age 4 up to 30 June.
    const bool young = Age == 2 || Age == 3 || (Age == 4 && MonthDay >= 1 && MonthDay <= 630);
    if (young)
        return sinceLatest >= 20 || overHeaviest >= 20 ? -4 : 0;
    // With Today 510, Latest 505 and Heaviest 500, the margin is 12, so a gain of 10 gives no -5,
    // and 5 over Latest gives 0.
    const int heavyMargin = Today >= 500 && Latest >= 500 ? 12 : 8;
    if (overHeaviest >= heavyMargin)
        return -5;
    return sinceLatest >= 14 ? -4 : 0;
}

float Blend_Idx_Vals(int Age, const QString& MonthDay, const QString& SyubetuCD, float V1, float V2, float V3,
                     float Best, float Best2, const QString& Sex)
{
    Q_UNUSED(MonthDay);
    Q_UNUSED(SyubetuCD);
    const float a = V2 > V3 ? V2 : float((double(V2) + double(V3)) / 2);
    float v;
    if (V1 >= V2) {
        const double tolerance = Age <= 4 && Sex != u"牝" ? 5 : 3;
        // For a 3-year-old male with V1 90 and a 84, the gap of 6 exceeds 5, so v becomes 87.
        v = std::fabs(double(V1) - double(a)) <= tolerance ? V1 : float((double(V1) + double(a)) / 2);
    } else {
        const double gap = std::fabs(double(V1) - double(V2));
        v = gap > 4 && gap <= 10 ? float((double(V1) + double(a)) / 2) : V1;
    }
    if (Best > -150) {
        const double overBest2 = double(Best) - double(Best2);
        const double overV1 = double(Best) - double(V1);
        // With Best 92, V1 88 and Best2 90, Best is 4 over V1 and 2 over Best2, so v becomes 92.
        if ((Best2 <= -150 || (overBest2 >= 0 && overBest2 <= 4)) && overV1 >= 0 && overV1 <= 6)
            v = Best;
    }
    return v;
}

int Get_Days_Diff(const QString& FromDate, const QString& ToDate)
{
    return daysBetween(dayNumber(Cnv_Uni_SJIS(FromDate)), dayNumber(Cnv_Uni_SJIS(ToDate)));
}

qint64 dayNumber(QByteArrayView s)
{
    // A number is ASCII, whose characters are its bytes.
    if (numOr(s, 0) <= 0 || s.size() != 8)
        return kNoDay;
    // QDate rejects impossible digits, so "20240230" gives kNoDay.
    const QDate d(numOr(s.first(4), 0), numOr(s.sliced(4, 2), 0), numOr(s.sliced(6, 2), 0));
    return d.isValid() ? d.toJulianDay() : kNoDay;
}

int daysBetween(qint64 from, qint64 to)
{
    return from == kNoDay || to == kNoDay ? -1 : int(to - from);
}
