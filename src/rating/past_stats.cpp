/*
 * Turns a runner's past-performance rows into the statistics that the flat rating routines read.
 * RaceContext parses today's race once: its surface bytes, distance, codes and their ASCII bytes.
 * Each filled past-run column, newest first, is wrapped in a Row, which reuses the memo's parse
 * while a PastRowsMemo lives. plainPastRuns and scanPastRuns walk the slots up to the first blank
 * one, and scanPastRuns folds each run into PastStats by surface, recency, class and body weight.
 * formValue, formValueWithoutForm, weightCarriedTerm and rankKey turn those results and the
 * runner's inputs into terms and sort keys.
 */
#include "rating/past_stats.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "rating/eval_helpers.h"
#include "rating/figure_inputs.h"
#include "rating/past_rows.h"
#include "rating/speed_figures.h"
#include "store/kako_idx.h"
#include "store/master_util.h"
#include "store/placing.h"
#include "store/text_helpers.h"

#include <algorithm>

namespace {

// The surface letters as they stand in course keys and rows, encoded once.
struct Surfaces {
    // Shift-JIS bytes, so they compare directly with the two-byte surface fields of rows and the
    // first two bytes of course keys.
    QByteArray turf = Cnv_Uni_SJIS(QStringLiteral("芝"));
    QByteArray dirt = Cnv_Uni_SJIS(QStringLiteral("ダ"));
    QByteArray obstacle = Cnv_Uni_SJIS(QStringLiteral("障"));
};

const Surfaces& surfaces()
{
    // A function-local static, built on the first call, so each letter is encoded once.
    static const Surfaces s;
    return s;
}

// A field text read as an integer after trimming its padding; `def` when it is no number.
int statInt(QByteArrayView s, int def)
{
    return numOr(sjis::trimmed(s), def);
}

// One past-performance row: the parse kept with it while a PastRowsMemo lives, else parsed now.
class Row {
public:
    // keptPastRow gives null when no memo lives or the text is not the kept row; the text is then
    // encoded and parsed into m_own.
    explicit Row(const QString& text) : m_row(keptPastRow(text))
    {
        if (!m_row)
            m_row = &m_own.emplace(Cnv_Uni_SJIS(text));
    }
    const PastRow* operator->() const { return m_row; }
    // Hands out a non-const row from a const Row, so that readStatRun can store classIndex in a
    // kept row for later races.
    PastRow& operator*() const { return *m_row; }

private:
    std::optional<PastRow> m_own;
    // Points either at the memo's row or into this object's own m_own, so it is valid only while
    // this Row lives, and for a kept row only until the next past run is rated.
    PastRow* m_row;
};

// What the flat routines' statistics read of one past run.
struct PastRun : PlainRun {
    bool obstacle = false;
    bool near = false;       // within today's distance +- 100 m
    int weight = 0;
    int cls = -150;          // C
    bool sameClass = false;  // JyokenCD5 equal to today's
};

// The class index of a run at a central racecourse, from its class and result.
int classIndex(const PastRow& row)
{
    const QByteArrayView date = row.field(PastRow::RaceDate);
    if (!sjis::isAscii(date)) { // the text's characters are not its bytes
        const QString runDate = row.text(PastRow::RaceDate);
        return numOr(Calc_ClsIdx_Res(runDate.left(4), runDate.mid(4, 4), row.text(PastRow::JyoCD),
                                     row.text(PastRow::RaceNum), row.text(PastRow::Dist), row.text(PastRow::Time),
                                     row.text(PastRow::TimeDiff), row.text(PastRow::NyusenJyuni),
                                     row.text(PastRow::Futan), row.text(PastRow::TrackCD),
                                     row.text(PastRow::SyubetuCD), row.text(PastRow::JyokenCD5),
                                     row.text(PastRow::GradeCD), row.text(PastRow::KigoCD),
                                     row.text(PastRow::Ryakusyo6)),
                     -150);
    }
    // With an ASCII date the fields go as views into the row's bytes, and row.race lets clsIdxRes
    // reuse what the run's race shares with its other runners.
    FigureFields f;
    f.Year = sjis::mid(date, 0, 4), f.MonthDay = sjis::mid(date, 4, 4), f.JyoCD = row.field(PastRow::JyoCD);
    f.RaceNum = row.field(PastRow::RaceNum), f.Time = row.field(PastRow::Time);
    f.TimeDiff = row.field(PastRow::TimeDiff), f.NyusenJyuni = row.field(PastRow::NyusenJyuni);
    f.Futan = row.field(PastRow::Futan), f.TrackCD = row.field(PastRow::TrackCD);
    f.SyubetuCD = row.field(PastRow::SyubetuCD), f.JyokenCD5 = row.field(PastRow::JyokenCD5);
    f.GradeCD = row.field(PastRow::GradeCD), f.KigoCD = row.field(PastRow::KigoCD);
    f.Ryakusyo6 = row.field(PastRow::Ryakusyo6);
    f.shared = row.race;
    return figureOr(clsIdxRes(f, courseOfKey(row.field(PastRow::Dist)), clsIdxResLevel(f)), -150);
}

// Whether a row's field holds the text of a race field; `ascii`: that text's bytes when it is
// plain ASCII (null otherwise), so that the usual codes compare without decoding.
bool sameText(QByteArrayView field, const QString& text, const QByteArray& ascii)
{
    // When both sides are ASCII the bytes are compared directly; a null `ascii` means the race
    // text holds other characters, so the field is decoded first.
    if (!ascii.isNull() && sjis::isAscii(field))
        return field == ascii;
    return cp932::decode(field.data(), field.size()) == text;
}

PlainRun plainRun(const RaceContext& race, const PastRow& row)
{
    PlainRun r;
    // Days from the run's date to today's race; runs on or after the race are already left out of
    // the rows.
    r.days = daysBetween(row.day, race.day);
    r.dist = row.dist;
    r.same = row.surface.view() == race.surface;
    r.dirt = row.surface.view() == surfaces().dirt;
    r.jyo = row.jyo;
    r.sameCourse = sameText(row.jyoCD.view(), race.jyoCD, race.jyoAscii);
    r.sameDist = r.dist == race.distance;
    r.nyusen = row.nyusen;
    r.idx = row.sgIdx;
    return r;
}

// Takes the row by non-const reference only to cache its class index.
PastRun readStatRun(const RaceContext& race, PastRow& row)
{
    PastRun r;
    static_cast<PlainRun&>(r) = plainRun(race, row);
    r.obstacle = row.surface.view() == surfaces().obstacle;
    r.near = r.dist >= race.distance - 100 && r.dist <= race.distance + 100;
    r.weight = row.weight;
    r.sameClass = sameText(row.jyokenCD5.view(), race.jyokenCD5, race.jyokenAscii);

    // The unadjusted figure, which is also the class value for runs outside racecourses 1-10.
    const int sg = r.idx;
    // A top-three run in a short turf race on a track of high values counts a tenth of the
    // track value A less.
    if (sg > -150 && row.surface.view() == surfaces().turf && r.dist <= 1700 && r.nyusen >= 1 && r.nyusen <= 3
        && row.rwBaba >= 25 && row.lsBaba >= 20)
        r.idx = sg - Rnd_Float(row.rwBaba / 10.0);
    if (r.jyo < 1 || r.jyo > 10) {
        r.cls = sg;
    } else {
        // Computed once per row; a kept row reuses it in every later race of the memo.
        if (!row.classIndex)
            row.classIndex = classIndex(row);
        r.cls = *row.classIndex;
    }
    return r;
}

void keepHigher(int& best, int v)
{
    best = std::max(best, v);
}

void keepLatest(int& latest, int v)
{
    // Runs arrive newest first, so the first value other than -150 stays: feeding -150, 64, 70
    // leaves 64.
    if (latest == -150)
        latest = v;
}

// Body weight statistics against today's weight; only runs with a recorded weight count.
void addBodyWeight(PastStats& s, const PastRun& r, int today)
{
    if (r.weight <= 0)
        return;
    ++s.weighedRuns;
    if (s.latestWeight == 0) {
        // The newest weighed run is kept even when it has no index, so idxLatestWeight may be -150
        // or below.
        s.latestWeight = r.weight;
        s.idxLatestWeight = r.idx;
    }
    if (r.idx <= -150)
        return;
    if (r.weight > s.heaviest) {
        s.heaviest = r.weight;
        s.idxHeaviest = r.idx;
    }
    if (r.weight < s.lightest) {
        s.lightest = r.weight;
        s.idxLightest = r.idx;
    }
    // With today at 480, a run at 482 feeds bestAbove, one at 478 feeds bestBelow, and one at
    // exactly 480 feeds both.
    if (r.weight >= today && r.weight <= today + 4)
        keepHigher(s.bestAbove, r.idx);
    if (r.weight >= today - 4 && r.weight <= today)
        keepHigher(s.bestBelow, r.idx);
}

// The text's bytes when it is plain ASCII; null otherwise.
QByteArray asciiBytes(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return QByteArray();
    return text.toLatin1();
}

} // namespace

RaceContext::RaceContext(const QString& WindowId, const QString& Year, const QString& MonthDay,
                         const QString& JyoCD, const QString& RaceNum, const QString& CourseKey,
                         const QString& Going, const QString& GradeCD, const QString& JyokenCD5,
                         const QString& SyubetuCD, const QString& KigoCD, const QString& JyuryoCD,
                         const QString& Ryakusyo6)
    : windowId(WindowId), year(Year), monthDay(MonthDay), jyoCD(JyoCD.trimmed()), raceNum(RaceNum),
      courseKey(CourseKey), going(Going.trimmed()), gradeCD(GradeCD.trimmed()), jyokenCD5(JyokenCD5.trimmed()),
      syubetuCD(SyubetuCD.trimmed()), kigoCD(KigoCD), jyuryoCD(JyuryoCD.trimmed()), ryakusyo6(Ryakusyo6)
{
    raceDate = Year + MonthDay;
    // The date text is encoded back to bytes because dayNumber reads the row-style byte date.
    day = dayNumber(Cnv_Uni_SJIS(raceDate));
    jyoAscii = asciiBytes(jyoCD);
    jyokenAscii = asciiBytes(jyokenCD5);
    md = numOr(MonthDay.trimmed(), 0);
    jyo = jyoNumber(jyoCD);
    classCode = numOr(jyokenCD5, 0);
    const QByteArray key = Cnv_Uni_SJIS(CourseKey);
    // For the course key "芝1600", surface is the two bytes of 芝 and distance is 1600, read from
    // bytes 3-6.
    surface = key.left(2);
    distance = statInt(key.mid(2, 4), 0);
    // Second character of KigoCD equal to "2"; when set, weightCarriedTerm gives 0.
    fillies = KigoCD.mid(1, 1) == u"2";
    smallCourse = jyo == 3 || jyo == 4 || jyo == 7 || jyo == 10;
}

bool RaceContext::turf() const
{
    return surface == surfaces().turf;
}

bool RaceContext::dirt() const
{
    return surface == surfaces().dirt;
}

RunnerInput readRunnerInput(const RaceArrays& a, int i)
{
    // Cols is indexed by column and then by runner; a missing column or runner yields an empty
    // string and so a 0.
    auto col = [&](int c) { return a.Cols.value(c).value(i); };
    RunnerInput r;
    r.umaban = numOr(col(2).trimmed(), 0);
    r.kettoNum = a.KettoNum.value(i);
    // Odds in tenths: "3.7" becomes 37, and text that is no number becomes 0.
    r.oddsTenths = Rnd_Float(numfmt::strToFloatDef(a.Odds.value(i), 0) * 10);
    r.ninki = numOr(a.Ninki.value(i).trimmed(), 0);
    r.todayWeight = numOr(col(13).trimmed(), 0);
    r.lastWeight = numOr(col(14).trimmed(), 0);
    const QByteArray sexAge = Cnv_Uni_SJIS(col(18));
    r.sex = Cnv_SJIS_Uni(sexAge.left(2));
    r.age = statInt(sexAge.mid(2, 2), 0);
    const QByteArray futan = Cnv_Uni_SJIS(col(19));
    // Weight carried in tenths of a kilogram: "55.5" takes bytes 1-2 and 4, giving 555; "57" gives
    // 57 * 10 = 570.
    r.futan = futan.size() >= 4 ? statInt(futan.left(2) + futan.at(3), 0) : statInt(futan.left(2), 0) * 10;
    return r;
}

void FormStats::add(int v)
{
    // Runs without an index leave the count, sum, latest and best untouched.
    if (v <= -150)
        return;
    ++n;
    sum += v;
    keepLatest(latest, v);
    keepHigher(best, v);
}

std::vector<PlainRun> plainPastRuns(const RaceContext& race, const RaceArrays& a, int i)
{
    std::vector<PlainRun> runs;
    // Columns 3 to 2 + kKakoSlots hold the past rows, newest first; the walk ends at the first
    // blank slot, so later slots are never read.
    for (int k = 1; k <= kKakoSlots; ++k) {
        const QString text = a.Cols.value(2 + k).value(i);
        if (text.trimmed().isEmpty())
            break;
        runs.push_back(plainRun(race, *Row(text)));
    }
    return runs;
}

PastStats scanPastRuns(const RaceContext& race, const RaceArrays& a, int i, int todayWeight, const ScanRules& rules)
{
    PastStats s;
    int yearSum[2] = {0, 0};
    for (int k = 1; k <= kKakoSlots; ++k) {
        const QString text = a.Cols.value(2 + k).value(i);
        if (text.trimmed().isEmpty())
            break;
        const Row row(text);
        const PastRun r = readStatRun(race, *row);
        // Ends as the number of filled slots before the first blank one.
        s.runs = k;
        if (k == 1) {
            s.interval = r.days;
            s.lastSyubetu = row->text(PastRow::SyubetuCD);
            s.lastDist = r.dist;
            s.lastDistText = row->text(PastRow::Dist);
            s.lastRyakusyo6 = row->text(PastRow::Ryakusyo6);
            s.lastGradeCD = row->text(PastRow::GradeCD);
            s.lastJyokenCD5 = row->text(PastRow::JyokenCD5);
            s.lastKakuteiJyuni = row->text(PastRow::KakuteiJyuni);
            s.lastJyoCD = row->text(PastRow::JyoCD);
        }
        if (k <= 2) {
            const QByteArrayView kind = row->field(PastRow::SyubetuCD);
            // Whether either of the two latest runs was of kind 13 or 14.
            s.metOlder = s.metOlder || kind == "13" || kind == "14";
        }
        const bool indexed = r.idx > -150;

        keepHigher(s.best, r.idx);
        keepHigher(s.bestCls, r.cls);
        s.longest = std::max(s.longest, r.dist);
        if (r.same) {
            keepHigher(s.bestSame, r.idx);
            keepHigher(s.bestSameCls, r.cls);
            s.longestSame = std::max(s.longestSame, r.dist);
            if (k <= 5 && r.days <= 365) {
                keepHigher(s.bestSameRecent, r.idx);
                keepHigher(s.bestSameClsRecent, r.cls);
            }
            if (r.days <= 366)
                keepHigher(s.bestSameYear, r.idx);
            if (k <= 3) {
                keepHigher(s.bestSame3, r.idx);
                keepHigher(s.bestSameCls3, r.cls);
            }
            if (k <= 5 && r.near)
                s.near.add(r.idx);
            // Example: a 2nd over today's surface and distance within the last five runs adds to
            // placings[1]. The count is skipped when today's class code is 11-16 and the run is
            // more than 400 days old.
            if (k <= 5 && r.sameDist && r.nyusen >= 1 && r.nyusen <= 3
                && !(race.classCode >= 11 && race.classCode <= 16 && r.days > 400))
                ++s.placings[r.nyusen - 1];
            if (r.sameCourse) {
                if (r.idx != -150)
                    keepLatest(s.latestCourse, r.idx);
                if (r.sameDist) {
                    if (r.idx != -150)
                        keepLatest(s.latestCourseDist, r.idx);
                    keepHigher(s.bestCourseDist, r.idx);
                }
            }
        }
        // Index 0 holds runs over today's surface and 1 the others, for sameClassBest, yearSlot,
        // yearCount and yearMean.
        const int side = r.same ? 0 : 1;
        if (k <= 3) {
            keepHigher(s.best3, r.idx);
            s.longest3 = std::max(s.longest3, r.dist);
            s.shortest3 = std::min(s.shortest3, r.dist);
            if (!r.obstacle && r.sameClass)
                keepHigher(s.sameClassBest[side], r.idx);
            if (!r.obstacle && r.days <= rules.yearSlotDays) {
                // The slot takes the index even when it is -150; the loop after the walk fills
                // such slots.
                s.yearSlot[side][k - 1] = float(r.idx);
                if (indexed) {
                    ++s.yearCount[side];
                    yearSum[side] += r.idx;
                    if (r.same && r.sameCourse && r.sameDist)
                        keepHigher(s.bestCourseDistYear, r.idx);
                }
            }
        }
        // Form counts indexed runs within a year, leaving out obstacle races and anything past the
        // fifth run.
        if (indexed && r.days <= 365 && !r.obstacle && k <= 5) {
            if (r.same) {
                if (k <= 3)
                    s.form3.add(r.idx);
                if (k <= 2)
                    keepHigher(s.bestForm2, r.idx);
                s.form5.add(r.idx);
            } else {
                s.form5Other.add(r.idx);
            }
        }
        if (rules.bodyWeight && todayWeight > 0)
            addBodyWeight(s, r, todayWeight);
    }
    // Missing year slots take the mean of the slots that have an index.
    for (int side = 0; side < 2; ++side) {
        if (s.yearCount[side] == 0)
            continue;
        // Example: slots 60, -150, 70 give a mean of 65, so the middle slot becomes 65; a side
        // with no indexed slot keeps its slots as they are.
        s.yearMean[side] = float(yearSum[side]) / float(s.yearCount[side]);
        for (float& slot : s.yearSlot[side]) {
            if (slot == -150)
                slot = s.yearMean[side];
        }
    }
    return s;
}

// Each branch weighs best, latest and mean 25 times in all. Example for the last branch: latest
// 60, mean 62, best 70 give (60 + 62) * 10 + 70 * 5 = 1570.
int formValue(const RaceContext& race, int age, const FormStats& f)
{
    const double m = f.mean();
    const double latest = f.latest;
    const double best = f.best;
    const QString& kind = race.syubetuCD;
    // Applies to three-year-olds from June 1 and to four-year-olds up to March 31, judged by the
    // race's month and day.
    if ((kind == u"13" || kind == u"14") && ((age == 3 && race.md >= 601) || (age == 4 && race.md <= 331)))
        return Rnd_Float((best + latest) * 10 + m * 5);
    if (kind == u"11")
        return Rnd_Float(m * 20 + latest * 5);
    if (kind == u"12" && (f.n > 2 || f.best - f.latest >= 8))
        return Rnd_Float((best + m) * 10 + latest * 5);
    if (kind == u"12")
        return Rnd_Float(m * 20 + latest * 5);
    return Rnd_Float((latest + m) * 10 + best * 5);
}

// The fallback is -1500; a value is built only for a dirt race where the runner has other-surface
// form runs, no same-surface index and no dirt starts at this racecourse.
int formValueWithoutForm(const RaceContext& race, const RunnerInput& r, const PastStats& s)
{
    // Only this case reads the runner's dirt starts at this racecourse.
    if (s.form5Other.n == 0 || s.bestSame != -150 || !race.dirt())
        return -1500;
    const QByteArray ck = Fnd_CK_Rec(race.year, race.monthDay, race.jyoCD, race.raceNum, r.kettoNum);
    const QByteArray counts = Get_CK_FieldA(ck, QStringLiteral("Uma_JyoDart"));
    int starts = 0;
    // Uma_JyoDart is read as six three-byte counts, summed into the starts.
    for (int c = 0; c < 6; ++c)
        starts += statInt(counts.mid(c * 3, 3), 0);
    if (starts != 0)
        return -1500;
    const FormStats& o = s.form5Other;
    // Example: other-surface best 60 and mean 55 give (60 + 55) * 10 + 60 * 5 = 1450.
    return Rnd_Float((o.best + double(o.mean())) * 10 + o.best * 5);
}

int weightCarriedTerm(const RaceContext& race, int futan)
{
    if (race.fillies)
        return 0;
    const int over = 550 - futan; // C++ division truncates toward zero, as the terms do
    if (race.jyuryoCD == u"2")
        return futan <= 0 ? 0 : over / 10;
    const bool band = futan >= 550 && futan <= 580;
    const bool light = futan < 520;
    if (race.jyuryoCD == u"3")
        return band || light ? over / 30 : over / 20;
    if (race.jyuryoCD == u"4")
        return band ? over / 20 : light ? over / 15 : over / 10;
    return 0;
}

int rankKey(int value, int umaban)
{
    // A higher value sorts first, and at equal values the lower horse number does. Example: value
    // 1570 with horse 3 gives 4570097, and with horse 5 gives 4570095.
    return (value + 3000) * 1000 + 100 - umaban;
}
