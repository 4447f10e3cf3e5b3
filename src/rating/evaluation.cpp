#include "rating/evaluation.h"

#include "rating/compidx.h"
#include "rating/eval_helpers.h"
#include "rating/figure_inputs.h"
#include "rating/past_stats.h"
#include "rating/shbdat.h"
#include "store/text_helpers.h"

namespace {

bool olderRace(const RaceContext& race)
{
    return race.syubetuCD == u"13" || race.syubetuCD == u"14";
}

// Listed races and open specials, the open routine's lowest grades.
bool listedOrSpecial(const RaceContext& race)
{
    return race.gradeCD == u"E" || race.gradeCD == u"L";
}

// A 3-year-old, or a 4-year-old before April: still young among older horses.
bool youngAmongOlder(const RaceContext& race, const RunnerInput& r)
{
    return r.age == 3 || (r.age == 4 && race.md <= 331);
}

// Blended ability H from the same-surface year slots, else from the best values. Open races
// fall back to the other surface only in listed races and open specials, and without the cut of 3.
float blendedAbility(const RaceContext& race, const RunnerInput& r, const PastStats& s, bool open)
{
    if (s.yearCount[0] > 0)
        return Blend_Idx_Vals(r.age, race.monthDay, race.syubetuCD, s.yearSlot[0][0], s.yearSlot[0][1],
                              s.yearSlot[0][2], float(s.bestCourseDistYear), float(s.sameClassBest[0]), r.sex);
    if (s.bestSameYear > -150)
        return float(s.bestSameYear - 3);
    if (!race.dirt() || (open && !listedOrSpecial(race)))
        return -150;
    if (s.bestSame > -150)
        return float(s.bestSame - 2);
    const float other = Blend_Idx_Vals(r.age, race.monthDay, race.syubetuCD, s.yearSlot[1][0], s.yearSlot[1][1],
                                       s.yearSlot[1][2], float(s.best), float(s.sameClassBest[1]), r.sex);
    return open ? other : float(double(other) - 3);
}

// Ability term A: H held down by the best same-surface values and the course-and-distance best.
int abilityTerm(float H, const PastStats& s)
{
    if (H <= -150)
        return 0;
    int A = Rnd_Float(H);
    if (s.bestSame > -150) {
        if (s.bestSameYear > -150 && s.bestSameYear < H)
            A = s.bestSameYear;
        else if (s.bestSameYear == -150 && s.bestSame < H)
            A = s.bestSame - 3;
    }
    if (s.bestCourseDist > -150 && A - s.bestCourseDist >= 4)
        A = Rnd_Float((A + s.bestCourseDist) / 2.0);
    return A;
}

// The race's short name without its padding, as the named-race rules compare it.
QString raceName(const RaceContext& race)
{
    return Trm_SJIS_Both(race.ryakusyo6);
}

// Distance term D: minus for a longer race than the recent ones, or a much shorter one. Open
// races of two-year-olds count from 1600 m down only, at a point per 60 m; the 菊花賞 has its own
// term instead of the rule up to 3000 m.
int distanceTerm(const RaceContext& race, const PastStats& s, bool open)
{
    const int today = race.distance;
    const int gap = today - s.longest3;
    int D = 0;
    if (open && race.syubetuCD == u"11") {
        if (today <= 1600 && gap > 100)
            D = -gap / 60;
    } else if (today <= 1800) {
        if (gap > 100)
            D = -gap / 100;
    } else if (today <= 3000) {
        if (gap > 200 && !(open && raceName(race) == u"菊花賞"))
            D = -gap / 200;
    } else if (gap > 400) {
        D = -gap / 400;
    }
    if (D == 0 && today <= 2000 && s.shortest3 - today > 100)
        D = (today - s.shortest3) / 100;
    return D;
}

// Heavy-going distance term G: turf on heavy going at the racecourses 2-9 (open races at every
// racecourse, and a last run at today's distance counts -1 whatever the longest one).
int heavyGoingTerm(const RaceContext& race, const PastStats& s, bool open)
{
    if (!gBcdAdd || !(race.syubetuCD == u"12" || olderRace(race)) || (!open && (race.jyo < 2 || race.jyo > 9))
        || !race.turf() || (race.going != u"重" && race.going != u"不"))
        return 0;
    const int today = race.distance;
    if (today <= 2400) {
        if (s.longest < today)
            return -3;
        if (s.lastDist > 0 && s.lastDist == today && (open || s.longestSame <= today))
            return -1;
        if (s.lastDist > 0 && today > s.lastDist)
            return -2;
        return 0;
    }
    if (today <= 3000)
        return s.longest < 2400 ? -3 : 0;
    return s.longest < 2500 ? -3 : 0;
}

// Popularity term P (only when the distance term is 0); popularity 4 counts in open races.
int popularityTerm(const RunnerInput& r, int D, bool open)
{
    if (!gOddAdd || D != 0)
        return 0;
    switch (r.ninki) {
    case 1:
        return r.oddsTenths >= 38 ? 2 : 3;
    case 2:
        return 2;
    case 3:
        return 1;
    case 4:
        return open ? 1 : 0;
    default:
        return 0;
    }
}

// Odds term O for popularity 4 or worse, from odds of 10.0 (open races 12.0).
int oddsTerm(const RunnerInput& r, bool open)
{
    if (!gOddAdd || r.ninki < 4)
        return 0;
    const int o = r.oddsTenths;
    return o >= 250 ? -10 : o >= 200 ? -4 : o >= 150 ? -3 : o >= (open ? 120 : 100) ? -2 : 0;
}

// Special term S from run 1: +4 for a quick return heavier in the lowest classes (not in open
// races), else the helper's adjustment.
int specialTerm(const RaceContext& race, const RunnerInput& r, const PastStats& s, bool open)
{
    if (s.runs == 0)
        return 0;
    if (!open && gTaiAdd && s.interval >= 1 && s.interval <= 10 && r.todayWeight - r.lastWeight >= 4
        && (race.classCode == 5 || race.classCode == 703))
        return 4;
    return Get_Special_Adj(race.ryakusyo6, race.jyokenCD5, s.lastDistText, race.md, s.interval, s.lastRyakusyo6,
                           s.lastGradeCD, s.lastJyokenCD5, s.lastKakuteiJyuni);
}

int bodyWeightTerm(const RaceContext& race, const RunnerInput& r, const PastStats& s, float H)
{
    if (!gTaiAdd)
        return 0;
    return Get_Taiju_Adj(r.sex, race.md, s.weighedRuns, Rnd_Float(H), s.idxLightest, s.idxHeaviest,
                         s.idxLatestWeight, s.bestBelow, s.bestAbove, s.lightest, s.heaviest, s.latestWeight,
                         r.todayWeight, r.age);
}

// Five-run form value F5, with the near-distance and course rules.
int fiveRunForm(const RaceContext& race, const RunnerInput& r, const PastStats& s)
{
    const FormStats& f = s.form5;
    if (f.n == 0)
        return formValueWithoutForm(race, r, s);
    int F5 = formValue(race, r.age, f);
    const double m = f.mean();
    // A runner without a three-run form has the mean -150 here, never an earlier runner's.
    if (race.classCode != 703 && s.near.latest - f.latest >= 5 && s.near.mean() > s.form3.mean())
        F5 = Rnd_Float((s.near.latest + m) * 10 + f.best * 5);
    if (s.latestCourse - f.latest >= 3) {
        const int X = s.latestCourseDist == -150 || s.latestCourseDist >= s.latestCourse ? s.latestCourse
                                                                                         : s.latestCourseDist;
        F5 = Rnd_Float((X + m) * 10 + f.best * 5);
    }
    return F5;
}

// Maiden races of three-year-olds, for a runner without an indexed run: a value from the
// pedigree points of its sire and broodmare sire, else from its popularity; -150 for none.
int maidenValue(const RaceContext& race, const RunnerInput& r, int best)
{
    if (race.classCode != 703 || race.syubetuCD != u"12" || best != -150)
        return -150;
    const int kp = Calc_Shinba_KettoPt(r.kettoNum, race.courseKey, race.year);
    if (kp >= 15)
        return Rnd_Float(kp / 3.0) + 80;
    if (gOddAdd && r.ninki >= 1 && r.ninki <= 5)
        return 86 - r.ninki;
    return -150;
}

// Class value K: the best same-surface value against the one of runs 1-3 (indexes in maiden
// races, class indexes otherwise).
int classValue(const RaceContext& race, const PastStats& s, int best)
{
    auto pick = [](int E, int b3, int fallback) {
        if (b3 > -150)
            return E - b3 <= 2 ? E : Rnd_Float((E + b3) / 2.0);
        return E > -150 ? E : fallback;
    };
    if (race.classCode != 703)
        return pick(s.bestSameCls, s.bestSameCls3, s.bestCls);
    if (!race.smallCourse)
        return pick(s.bestSame, s.bestSame3, best);
    return s.bestSameRecent > -150 ? s.bestSameRecent : s.bestSame > -150 ? s.bestSame : best;
}

// Rest value R: young runners back from a rest; among older horses only those that have not
// met them in their last race (open races: in their last two races).
int restValue(const RaceContext& race, const RunnerInput& r, const PastStats& s, bool open)
{
    const int d = s.interval;
    const bool fresh = open ? !s.metOlder : s.lastSyubetu == u"11" || s.lastSyubetu == u"12";
    if (olderRace(race) && youngAmongOlder(race, r) && fresh)
        return d >= 45 && d <= 60 ? 2 : d >= 61 && d <= 95 ? 3 : d >= 96 && d <= 150 ? 4 : 0;
    if (race.syubetuCD == u"12" && race.md >= 701 && r.age == 3)
        return d >= 50 && d <= 70 ? 2 : d >= 71 && d <= 95 ? 3 : d >= 96 && d <= 150 ? 4 : 0;
    return 0;
}

// Named-race term of the open routine: staying championships for runners without a recent long
// race.
int namedRaceTerm(const RaceContext& race, const PastStats& s)
{
    const QString name = raceName(race);
    if (name == u"菊花賞")
        return s.longest3 < 2400 ? -5 : 0;
    if (name == u"天皇賞（春）")
        return s.longest3 < 2500 ? -5 : 0;
    if (name == u"有馬記念")
        return s.longest3 < 2400 ? -6 : 0;
    return 0;
}

// Veteran term: runners of 7 and more, except in long turf races below grade A.
int veteranTerm(const RaceContext& race, const RunnerInput& r)
{
    if (r.age < 7)
        return 0;
    if (race.turf())
        return race.distance < 2500 || race.gradeCD == u"A" ? -2 : 0;
    return race.dirt() && race.distance < 2100 ? -2 : 0;
}

// Overseas term: -6 after a race abroad (run 1's racecourse code no number 1-99).
int overseasTerm(const PastStats& s)
{
    if (s.runs == 0)
        return 0;
    const int jyo = jyoNumber(s.lastJyoCD);
    return jyo >= 1 && jyo <= 99 ? 0 : -6;
}

// Class value K of the open routine: the best recent same-surface value against the one of runs
// 1-3 (class indexes under weight rules other than special weights, and in listed races and
// open specials), held near the best course-and-distance index.
int openClassValue(const RaceContext& race, const PastStats& s)
{
    const int M = race.smallCourse ? 10 : 3;
    const int F = race.smallCourse ? 3 : 5;
    const double S1 = s.yearSlot[0][0];
    auto pick = [&](int v5, int v3, int fallback) {
        if (v5 > -150 && v3 > -150)
            return v5 - v3 > M || v5 - S1 > M ? Rnd_Float((v5 + v3) / 2.0) : v5;
        return v5 > -150 ? v5 : fallback - F;
    };
    const bool weightRule = listedOrSpecial(race) || race.jyuryoCD != u"2";
    int K = weightRule ? pick(s.bestSameClsRecent, s.bestSameCls3, s.bestCls)
                       : pick(s.bestSameRecent, s.bestSame3, s.best);
    if (!race.smallCourse && s.bestCourseDist > -150 && K - s.bestCourseDist >= 6)
        K = Rnd_Float((K + s.bestCourseDist) / 2.0);
    return K;
}

// Five-run form value of the open routine (key 4), with the near-distance rule.
int openFiveRunForm(const RaceContext& race, const RunnerInput& r, const PastStats& s)
{
    const FormStats& f = s.form5;
    if (f.n == 0)
        return formValueWithoutForm(race, r, s);
    const double m = f.mean();
    const double latest = f.latest;
    const double best = f.best;
    const double b2 = s.bestForm2;
    int F5;
    if (olderRace(race)) {
        if ((r.age == 3 && race.md >= 601) || (r.age == 4 && race.md <= 331))
            F5 = Rnd_Float((best + latest) * 10 + m * 5);
        else if ((race.gradeCD == u"C" || race.gradeCD == u"D") && race.jyuryoCD != u"1")
            F5 = Rnd_Float((latest + b2) / 2 * 5 + b2 * 20);
        else
            F5 = Rnd_Float((latest + m) * 10 + best * 5);
    } else if (race.syubetuCD == u"11" || (f.n <= 2 && f.best - f.latest < 8) || listedOrSpecial(race)) {
        F5 = Rnd_Float(m * 20 + latest * 5);
    } else {
        F5 = Rnd_Float((best + m) * 10 + latest * 5);
    }
    // A runner without a three-run form has the mean -150 here, never an earlier runner's.
    if (s.near.latest - f.latest >= 5 && s.near.mean() > s.form3.mean())
        F5 = Rnd_Float((s.near.latest + m) * 10 + f.best * 5);
    return F5;
}

} // namespace

EvalRoutine evalRoutineOf(const QString& JyoCD, const QString& CourseKey, const QString& JyokenCD5)
{
    const int jyo = jyoNumber(JyoCD);
    if (jyo >= 11 && jyo <= 99)
        return EvalRoutine::Chi;
    if (jyo < 1 || jyo > 10)
        return EvalRoutine::None;
    if (Trm_Ansi_Both(Cnv_Uni_SJIS(CourseKey).left(2)) == Cnv_Uni_SJIS(QStringLiteral("障")))
        return EvalRoutine::Sho;
    if (JyokenCD5 == u"701" || JyokenCD5 == u"702")
        return EvalRoutine::Shinba;
    if (JyokenCD5 == u"999")
        return EvalRoutine::Open;
    return EvalRoutine::Chu;
}

void Eval_Runners(const QString& WindowId, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                  const QString& RaceNum, const QString& CourseKey, const QString& Going, const QString& GradeCD,
                  const QString& JyokenCD5, const QString& SyubetuCD, const QString& KigoCD,
                  const QString& JyuryoCD, const QString& Ryakusyo6)
{
    switch (evalRoutineOf(JyoCD, CourseKey, JyokenCD5)) {
    case EvalRoutine::Chu:
        Eval_Runners_Chu(WindowId, Year, MonthDay, JyoCD, RaceNum, CourseKey, Going, GradeCD, JyokenCD5, SyubetuCD,
                         KigoCD, JyuryoCD, Ryakusyo6);
        break;
    case EvalRoutine::Open:
        Eval_Runners_Open(WindowId, Year, MonthDay, JyoCD, RaceNum, CourseKey, Going, GradeCD, JyokenCD5, SyubetuCD,
                          KigoCD, JyuryoCD, Ryakusyo6);
        break;
    case EvalRoutine::Sho:
        Eval_Runners_Sho(WindowId, Year, MonthDay, JyoCD, RaceNum, CourseKey, Going, GradeCD, JyokenCD5, SyubetuCD,
                         KigoCD, JyuryoCD, Ryakusyo6);
        break;
    case EvalRoutine::Chi:
        Eval_Runners_Chi(WindowId, Year, MonthDay, JyoCD, RaceNum, CourseKey, Going, GradeCD, JyokenCD5, SyubetuCD,
                         KigoCD, JyuryoCD, Ryakusyo6);
        break;
    case EvalRoutine::Shinba:
        Eval_Runners_Shinba(WindowId, Year, MonthDay, JyoCD, RaceNum, CourseKey, SyubetuCD);
        break;
    case EvalRoutine::None:
        break;
    }
}

void Eval_Runners_Chu(const QString& WindowId, const QString& Year, const QString& MonthDay,
                      const QString& JyoCD, const QString& RaceNum, const QString& CourseKey,
                      const QString& Going, const QString& GradeCD, const QString& JyokenCD5,
                      const QString& SyubetuCD, const QString& KigoCD, const QString& JyuryoCD,
                      const QString& Ryakusyo6)
{
    const RaceContext race(WindowId, Year, MonthDay, JyoCD, RaceNum, CourseKey, Going, GradeCD, JyokenCD5,
                           SyubetuCD, KigoCD, JyuryoCD, Ryakusyo6);
    RaceArrays& a = raceArrays(WindowId);
    ScanRules rules;
    rules.bodyWeight = gTaiAdd;
    for (int i = 0; i < a.Score.size(); ++i) {
        const RunnerInput r = readRunnerInput(a, i);
        const PastStats s = scanPastRuns(race, a, i, r.todayWeight, rules);

        const float H = blendedAbility(race, r, s, false);
        const int A = abilityTerm(H, s);
        const int D = distanceTerm(race, s, false);
        const int terms = A + D + weightCarriedTerm(race, r.futan) + heavyGoingTerm(race, s, false)
            + oddsTerm(r, false) + popularityTerm(r, D, false) + specialTerm(race, r, s, false)
            + bodyWeightTerm(race, r, s, H);

        const int F3 = s.form3.n == 0 ? -1500 : formValue(race, r.age, s.form3);
        int F5 = fiveRunForm(race, r, s);
        int best = s.best;
        if (const int v = maidenValue(race, r, best); v != -150) {
            F5 = 25 * v;
            best = v;
        }
        const int Q = (3 * s.placings[0] + 2 * s.placings[1] + s.placings[2]) / 2; // 1.5, 1, 0.5 per placing
        const int K = classValue(race, s, best);
        const int R = restValue(race, r, s, false);

        a.Score[i] = rankKey(terms, r.umaban);
        a.Key[0][i] = a.Key[1][i] = rankKey(F3, r.umaban);
        a.Key[2][i] = a.Key[3][i] = rankKey(F5 + 10 * Q, r.umaban);
        a.Key[4][i] = rankKey(K + R + D + Q, r.umaban);
        a.BestIdx[i] = best;
        if (s.runs > 0 && i < a.Interval.size())
            a.Interval[i] = s.interval;
    }
}

void Eval_Runners_Open(const QString& WindowId, const QString& Year, const QString& MonthDay,
                       const QString& JyoCD, const QString& RaceNum, const QString& CourseKey,
                       const QString& Going, const QString& GradeCD, const QString& JyokenCD5,
                       const QString& SyubetuCD, const QString& KigoCD, const QString& JyuryoCD,
                       const QString& Ryakusyo6)
{
    const RaceContext race(WindowId, Year, MonthDay, JyoCD, RaceNum, CourseKey, Going, GradeCD, JyokenCD5,
                           SyubetuCD, KigoCD, JyuryoCD, Ryakusyo6);
    RaceArrays& a = raceArrays(WindowId);
    ScanRules rules;
    rules.yearSlotDays = 240;
    rules.bodyWeight = gTaiAdd;
    for (int i = 0; i < a.Score.size(); ++i) {
        const RunnerInput r = readRunnerInput(a, i);
        const PastStats s = scanPastRuns(race, a, i, r.todayWeight, rules);

        const float H = blendedAbility(race, r, s, true);
        int A = abilityTerm(H, s);
        // Against older horses under weights other than a handicap, no better than its best in
        // this class.
        const int sameClass = s.sameClassBest[0];
        if (olderRace(race) && race.jyuryoCD != u"1" && sameClass > -150 && A - sameClass >= 3)
            A = sameClass;
        const int D = distanceTerm(race, s, true);
        const int W = weightCarriedTerm(race, r.futan);
        const int R = restValue(race, r, s, true);
        const int veteran = veteranTerm(race, r);
        const int terms = A + namedRaceTerm(race, s) + R + D + W + veteran + heavyGoingTerm(race, s, true)
            + oddsTerm(r, true) + popularityTerm(r, D, true) + specialTerm(race, r, s, true)
            + bodyWeightTerm(race, r, s, H) + overseasTerm(s);

        // Second and third values: the ability against the mean of the last two same-surface
        // runs of the year, and against the best of the year.
        int Z, Y3;
        if (const float s1 = s.yearSlot[0][0]; s1 != -150) {
            const float m12 = (s1 + s.yearSlot[0][1]) / 2;
            Z = Rnd_Float(race.smallCourse ? (A + s.bestSameRecent) / 2.0 : (double(m12) + A) / 2);
            Y3 = Rnd_Float((A + s.bestSameYear) / 2.0);
        } else {
            Z = s.bestSameRecent;
            Y3 = race.dirt() && listedOrSpecial(race) && s.bestSame == -150 ? s.best3 - 5 : s.bestSameYear;
        }

        a.Score[i] = rankKey(terms, r.umaban);
        a.Key[0][i] = rankKey(A + R + D + W + veteran, r.umaban);
        a.Key[1][i] = rankKey(Z + R + D + W, r.umaban);
        a.Key[2][i] = rankKey(Y3 + R + D + W, r.umaban);
        a.Key[3][i] = rankKey(openFiveRunForm(race, r, s), r.umaban);
        a.Key[4][i] = rankKey(openClassValue(race, s) + R + D, r.umaban);
        a.BestIdx[i] = s.best;
        if (s.runs > 0 && i < a.Interval.size())
            a.Interval[i] = s.interval;
    }
}
