// Evaluation of obstacle races and of races at local racecourses: a few best values of the past
// runs' SgIdx (no turf correction, no index formula).
#include "rating/evaluation.h"

#include "platform/numfmt.h"
#include "rating/compidx.h"
#include "rating/past_stats.h"
#include "store/text_helpers.h"

#include <algorithm>
#include <cstdlib>

namespace {

void keepBest(int& best, int v)
{
    best = std::max(best, v);
}

// Obstacle races: best values over the past runs ("obstacle run": same surface as today's).
struct ObstacleStats {
    int best = -150;
    int bestObstacle = -150;
    int bestPlace = 20;            // lowest NyusenJyuni above 0 of the obstacle runs
    int bestObstacleRecent = -150; // runs 1-5, within 365 days
    int best3 = -150;              // runs 1-3
    int bestYear = -150;           // within 366 days
    int bestObstacleYear = -150;
    int base = -150;               // M: open races their obstacle runs 1-5 within 240 days,
                                   // other classes any runs 1-5 within 366 days
};

ObstacleStats obstacleStats(const std::vector<PlainRun>& runs, bool open)
{
    ObstacleStats s;
    for (int k = 1; k <= int(runs.size()); ++k) {
        const PlainRun& r = runs[size_t(k - 1)];
        keepBest(s.best, r.idx);
        if (r.same) {
            keepBest(s.bestObstacle, r.idx);
            if (r.nyusen > 0)
                s.bestPlace = std::min(s.bestPlace, r.nyusen);
            if (k <= 5 && r.days <= 365)
                keepBest(s.bestObstacleRecent, r.idx);
            if (r.days <= 366)
                keepBest(s.bestObstacleYear, r.idx);
        }
        if (k <= 3)
            keepBest(s.best3, r.idx);
        if (r.days <= 366)
            keepBest(s.bestYear, r.idx);
        if (k <= 5 && (open ? r.same && r.days <= 240 : r.days <= 366))
            keepBest(s.base, r.idx);
    }
    return s;
}

// Local races: best values over the past runs. A local dirt run is a dirt run at a local
// racecourse (11-99).
struct LocalStats {
    int best = -150;
    int bestSame = -150;
    int bestNearLonger = -150;   // same surface, today's distance to 200 m longer
    int bestCourseDist = -150;   // same course, surface and distance
    int bestLocalDirt3 = -150;   // runs 1-3
    int bestLocalDirt5 = -150;   // runs 1-5
    int bestLocalDirt = -150;    // all runs
    int latestLocalDirt = -150;  // the most recent one with an index
    int bestLongSame = -150;     // same surface, runs 1-3, 1800 m and more
    int base = -150;             // w: open and graded races their same-surface runs 1-5 within
                                 // 240 days, other races any runs 1-5 within 366 days
};

LocalStats localStats(const RaceContext& race, const std::vector<PlainRun>& runs, bool graded)
{
    LocalStats s;
    for (int k = 1; k <= int(runs.size()); ++k) {
        const PlainRun& r = runs[size_t(k - 1)];
        keepBest(s.best, r.idx);
        if (r.same) {
            keepBest(s.bestSame, r.idx);
            if (r.dist >= race.distance && r.dist <= race.distance + 200)
                keepBest(s.bestNearLonger, r.idx);
            if (r.sameCourse && r.sameDist)
                keepBest(s.bestCourseDist, r.idx);
            if (k <= 3 && r.dist >= 1800)
                keepBest(s.bestLongSame, r.idx);
        }
        if (r.dirt && r.jyo >= 11 && r.jyo <= 99) {
            keepBest(s.bestLocalDirt, r.idx);
            if (k <= 3)
                keepBest(s.bestLocalDirt3, r.idx);
            if (k <= 5)
                keepBest(s.bestLocalDirt5, r.idx);
            if (s.latestLocalDirt == -150 && r.idx > -150)
                s.latestLocalDirt = r.idx;
        }
        if (k <= 5 && (graded ? r.same && r.days <= 240 : r.days <= 366))
            keepBest(s.base, r.idx);
    }
    return s;
}

// The local value R from the base value w (steps 1-8).
int localValue(const RaceContext& race, const LocalStats& s, bool graded, double corner)
{
    const int w = s.base;
    int R = 0;
    if (w != -150) {
        R = w;
        if (s.bestCourseDist > -150 && std::abs(w - s.bestCourseDist) >= 3)
            R = Rnd_Float((w + s.bestCourseDist) / 2.0);
        if (graded && s.bestSame == -150)
            R -= 6;
        if (s.bestLocalDirt5 > -150) {
            const int L = s.bestLocalDirt3 > -150 ? s.bestLocalDirt3 : s.bestLocalDirt5;
            if (R - L >= 8)
                R = L;
            else if (R - L >= 3)
                R = Rnd_Float((w + L) / 2.0);
            // No more than 3 above its latest local dirt run.
            R = std::min(R, s.latestLocalDirt + 3);
        }
        if (race.distance <= 1800 && s.bestNearLonger == -150)
            R -= 2;
        if (race.distance > 2000 && s.bestLongSame == -150)
            R -= 2;
        if (s.bestLocalDirt == -150)
            R -= 3;
    }
    // Runners far back at the fourth corner, on the two tracks where that costs most.
    if (race.jyo == 35 && corner >= 6.0)
        R -= 3 * Rnd_Float((corner - 5) * 0.5);
    if (race.jyo == 48 && corner >= 6.5)
        R -= 3 * Rnd_Float((corner - 5.5) * 0.5);
    return R;
}

// Result integer of the local routine: (value + 300) x 1000 + 100 - horse number.
int localKey(int value, int umaban)
{
    return (value + 300) * 1000 + 100 - umaban;
}

} // namespace

void Eval_Runners_Sho(const QString& WindowId, const QString& Year, const QString& MonthDay,
                      const QString& JyoCD, const QString& RaceNum, const QString& CourseKey,
                      const QString& Going, const QString& GradeCD, const QString& JyokenCD5,
                      const QString& SyubetuCD, const QString& KigoCD, const QString& JyuryoCD,
                      const QString& Ryakusyo6)
{
    const RaceContext race(WindowId, Year, MonthDay, JyoCD, RaceNum, CourseKey, Going, GradeCD, JyokenCD5,
                           SyubetuCD, KigoCD, JyuryoCD, Ryakusyo6);
    const bool open = race.classCode == 999;
    const bool maiden = race.classCode == 703;
    RaceArrays& a = raceArrays(WindowId);
    for (int i = 0; i < a.Score.size(); ++i) {
        const RunnerInput r = readRunnerInput(a, i);
        const std::vector<PlainRun> runs = plainPastRuns(race, a, i);
        const ObstacleStats s = obstacleStats(runs, open);

        const int T = !gOddAdd ? 0 : r.ninki == 1 ? 10 : r.ninki == 2 ? 8 : 0;
        const int o = r.oddsTenths;
        const int O = !gOddAdd || !open ? 0 : o >= 250 ? -10 : o >= 200 ? -4 : o >= 150 ? -3 : 0;
        int A = 0;
        if (s.base != -150) {
            A = s.base;
            if (s.bestObstacle > -150) {
                if (s.bestObstacleYear > -150 && s.bestObstacleYear < s.base)
                    A = s.bestObstacleYear;
                else if (s.bestObstacleYear == -150 && s.bestObstacle < s.base)
                    A = s.bestObstacle - 3;
            }
        }
        const int U = maiden && s.bestPlace >= 6 && s.bestPlace <= 19 ? -5 : 0;

        a.Score[i] = a.Key[0][i] = rankKey(A + (T + O + U) * 5, r.umaban);
        a.Key[1][i] = rankKey(s.bestObstacleRecent + (T + U) * 10, r.umaban);
        a.Key[2][i] = rankKey(maiden ? s.best3 + (T + U) * 10 : s.bestObstacleYear + T * 10, r.umaban);
        a.Key[3][i] = rankKey(maiden ? s.bestYear : s.bestObstacle, r.umaban);
        a.Key[4][i] = rankKey(s.best, r.umaban);
        a.BestIdx[i] = s.best;
        if (!runs.empty() && i < a.Interval.size())
            a.Interval[i] = runs.front().days;
    }
}

void Eval_Runners_Chi(const QString& WindowId, const QString& Year, const QString& MonthDay,
                      const QString& JyoCD, const QString& RaceNum, const QString& CourseKey,
                      const QString& Going, const QString& GradeCD, const QString& JyokenCD5,
                      const QString& SyubetuCD, const QString& KigoCD, const QString& JyuryoCD,
                      const QString& Ryakusyo6)
{
    const RaceContext race(WindowId, Year, MonthDay, JyoCD, RaceNum, CourseKey, Going, GradeCD, JyokenCD5,
                           SyubetuCD, KigoCD, JyuryoCD, Ryakusyo6);
    const QString& g = race.gradeCD;
    const bool gradeAtoD = g == u"A" || g == u"B" || g == u"C" || g == u"D";
    RaceArrays& a = raceArrays(WindowId);
    for (int i = 0; i < a.Score.size(); ++i) {
        const int umaban = readRunnerInput(a, i).umaban;
        const std::vector<PlainRun> runs = plainPastRuns(race, a, i);
        const LocalStats s = localStats(race, runs, race.classCode == 999 || gradeAtoD);
        // Column 20: the mean fourth-corner position, "--" without one.
        const double corner = numfmt::strToFloatDef(a.Cols.value(20).value(i).trimmed(), 0);

        a.Score[i] = a.Key[0][i] = localKey(localValue(race, s, gradeAtoD, corner), umaban);
        a.Key[1][i] = a.Key[2][i] = localKey(s.bestSame, umaban);
        a.Key[3][i] = a.Key[4][i] = localKey(s.best, umaban);
        a.BestIdx[i] = s.best;
        if (!runs.empty() && i < a.Interval.size())
            a.Interval[i] = runs.front().days;
    }
}
