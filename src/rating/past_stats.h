#pragma once
// What the evaluation routines of central flat races share: the race values derived from the
// thirteen race arguments, a runner's inputs from the window's array set, and one pass over the
// runner's past-performance rows (text columns 3 to 12) into the statistics the terms and keys
// are made of. -150 marks a missing index throughout.
#include "rating/globals.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The thirteen race arguments of the evaluation, in their order, and what is derived from them.
struct RaceContext {
    RaceContext(const QString& WindowId, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                const QString& RaceNum, const QString& CourseKey, const QString& Going, const QString& GradeCD,
                const QString& JyokenCD5, const QString& SyubetuCD, const QString& KigoCD, const QString& JyuryoCD,
                const QString& Ryakusyo6);

    // The arguments; JyoCD, the going and the codes of grade, class, kind and weight rule trimmed.
    QString windowId, year, monthDay, jyoCD, raceNum, courseKey, going, gradeCD, jyokenCD5, syubetuCD, kigoCD,
        jyuryoCD, ryakusyo6;
    QString raceDate;   // yyyymmdd
    qint64 day;         // dayNumber of raceDate
    QByteArray jyoAscii, jyokenAscii; // JyoCD and JyokenCD5 when plain ASCII, else null
    int md = 0;         // mmdd
    int jyo = 0;        // racecourse code, 0 when it is no number
    int classCode = 0;  // JyokenCD5 as a number
    QByteArray surface; // course-key bytes 1-2: 芝, ダ or 障 in Shift-JIS
    int distance = 0;   // course-key bytes 3-6
    bool fillies = false;     // second character of KigoCD is "2"
    bool smallCourse = false; // racecourse 3, 4, 7 or 10
    bool turf() const;
    bool dirt() const;
};

// A runner's inputs, read from the window's array set at position i.
struct RunnerInput {
    int umaban = 0;      // column 2
    QString kettoNum;
    int oddsTenths = 0;  // odds x 10, rounded; 0 for "取消", "除外" or no number
    int ninki = 0;
    int todayWeight = 0; // column 13, body weight in kg
    int lastWeight = 0;  // column 14, body weight at the latest past run
    QString sex;         // column 18, bytes 1-2
    int age = 0;         // column 18, bytes 3-4
    int futan = 0;       // column 19 in tenths of a kg: "55.5" gives 555, "55" gives 550
};
RunnerInput readRunnerInput(const RaceArrays& a, int i);

// A count, sum, latest and best of indexes above -150 (the form values and the near-distance
// values); the mean is single precision as the evaluation keeps it.
struct FormStats {
    int n = 0;
    int sum = 0;
    int latest = -150;
    int best = -150;
    void add(int v);
    float mean() const { return n > 0 ? float(sum) / float(n) : -150.0f; }
};

// What differs between the routines that share the scan.
struct ScanRules {
    int yearSlotDays = 366; // days back that the year slots and year means reach
    bool bodyWeight = false; // form the body-weight values (today's body weight above 0 too)
};

// The statistics of one runner's past runs. Each starts afresh per runner.
struct PastStats {
    int runs = 0;        // rows scanned
    int interval = -1;   // days from run 1 to the race
    // Run 1 as the terms read it.
    QString lastSyubetu, lastDistText, lastRyakusyo6, lastGradeCD, lastJyokenCD5, lastKakuteiJyuni, lastJyoCD;
    int lastDist = 0;
    bool metOlder = false; // run 1 or 2 of kind 13 or 14: the runner has met older horses

    int best = -150;               // all runs, I
    int bestCls = -150;            // all runs, C
    int bestSame = -150;           // same surface
    int bestSameCls = -150;
    int bestSameRecent = -150;     // same surface, runs 1-5, within 365 days
    int bestSameYear = -150;       // same surface, within 366 days
    int bestSame3 = -150;          // same surface, runs 1-3
    int bestSameCls3 = -150;
    int bestSameClsRecent = -150;  // same surface, runs 1-5, within 365 days, C
    int best3 = -150;              // runs 1-3, any surface
    int sameClassBest[2] = {-150, -150}; // runs 1-3 of today's JyokenCD5 off obstacles: same, other surface
    float yearSlot[2][3] = {{-150, -150, -150}, {-150, -150, -150}}; // same, other surface; runs 1-3
    int yearCount[2] = {0, 0};
    float yearMean[2] = {-150, -150};
    int bestCourseDistYear = -150; // same-surface year-slot runs of today's course and distance
    int latestCourse = -150;       // same course and surface
    int latestCourseDist = -150;   // same course, surface and distance
    int bestCourseDist = -150;
    FormStats near;                // same surface, runs 1-5, within 100 m of today's distance
    int placings[3] = {0, 0, 0};   // 1st, 2nd, 3rd at today's surface and distance, runs 1-5
    FormStats form3;               // same surface, runs 1-3, within 365 days, off obstacles
    FormStats form5;               // the same over runs 1-5
    FormStats form5Other;          // the other surface, runs 1-5
    int bestForm2 = -150;          // the best of the five-run form over runs 1 and 2
    int longest3 = 0, shortest3 = 4000; // distances of runs 1-3
    int longest = 0;
    int longestSame = 0;
    // Body-weight values, formed only under ScanRules::bodyWeight.
    int weighedRuns = 0;
    int latestWeight = 0, idxLatestWeight = -150;
    int heaviest = 0, idxHeaviest = -150;
    int lightest = 1000, idxLightest = -150;
    int bestAbove = -150; // best I at weights from today's to 4 kg above
    int bestBelow = -150; // best I at weights from 4 kg below to today's
};

// A past run as every routine reads it; I is the row's SgIdx as it stands (-150 when it is no
// number), without the turf correction of the flat routines.
struct PlainRun {
    int days = 0;
    int dist = 0;
    int jyo = 0;             // racecourse code as a number, 0 when it is none
    bool same = false;       // today's surface
    bool dirt = false;
    bool sameCourse = false; // JyoCD text equal to today's
    bool sameDist = false;
    int nyusen = 0;
    int idx = -150;
};
// The obstacle and local routines' reading of the runner's rows, newest first, from column 3 on
// up to the first empty one.
std::vector<PlainRun> plainPastRuns(const RaceContext& race, const RaceArrays& a, int i);

// Scans the runner's rows from column 3 on up to the first empty one.
PastStats scanPastRuns(const RaceContext& race, const RaceArrays& a, int i, int todayWeight,
                       const ScanRules& rules);

// The form value of the race kind (n above 0): (latest + mean) x 10 + best x 5 by default.
int formValue(const RaceContext& race, int age, const FormStats& f);
// The five-run form value of a runner without a five-run form: from its other-surface form on a
// dirt race when it has no same-surface index and no dirt start at this racecourse (its CK
// line), else -1500.
int formValueWithoutForm(const RaceContext& race, const RunnerInput& r, const PastStats& s);
// Weight-carried term W.
int weightCarriedTerm(const RaceContext& race, int futan);
// Result integer: (value + 3000) x 1000 + 100 - horse number.
int rankKey(int value, int umaban);
