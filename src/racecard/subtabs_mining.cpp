// The mining tab: the data-mining forecast of a JRA race and each runner's last ten runs measured
// against the standard times.
#include "racecard/subtabs.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "racecard/subtabs_util.h"
#include "rating/stdtime.h"
#include "store/code_tables.h"
#include "store/mining.h"
#include "store/runner.h"

using subtabs::text;

namespace {

// Marks a difference that could not be computed: runDifference shows it as "***". It is also the
// starting maximum, below every difference that is counted.
constexpr int kNoMining = -150;

// Blank or non-numeric text parses as 0, so it counts as no standard.
bool positiveNumber(const QString& s)
{
    return numfmt::strToFloatDef(s, 0) > 0;
}

QString finishText(const QByteArray& se)
{
    // Position 0 (none or unparsable) and 96 to 98 show "--", 99 shows 中止, any other its number: 3
    // shows "3".
    const int place = numfmt::strToIntDef(text(Get_SE_FieldA(se, QStringLiteral("KakuteiJyuni"))), 0);
    if (place == 0 || (place >= 96 && place <= 98))
        return QStringLiteral("--");
    if (place == 99)
        return QStringLiteral("中止");
    return QString::number(place);
}

// Writes the time difference of the run whose race key is in column c + 1 into column c; adds a
// difference it could compute to sum and count and raises max.
void runDifference(StringGridModel& Sub, int c, int r, const QString& KettoNum, int& max, int& sum, int& count)
{
    // The race key is read from the cell to the right, so that cell must be filled first. Its
    // characters 1-4, 5-8, 9-10 and 11-12 go into the runner lookup's year, month-day, racecourse
    // code and race number.
    const QString key = Sub.Cells(c + 1, r);
    QString shown;
    if (!key.isEmpty()) {
        const QString jyo = key.mid(8, 2);
        const int code = numfmt::strToIntDef(jyo, 0);
        // Only racecourse codes 1 to 10 are measured. Codes 11 and above show [地方]; 0, which an
        // unparsable code also gives, shows [海外].
        if (code >= 1 && code <= 10) {
            const QByteArray se = Fnd_SE_Rec(key.left(4), key.mid(4, 4), jyo, key.mid(10, 2), KettoNum);
            auto f = [&](const char* name) { return text(Get_SE_FieldA(se, QString::fromLatin1(name))); };
            const QString course = Cnv_TrackCD_Short(f("TrackCD"), f("Kyori"));
            // A jump course shows [障害] and stays out of the maximum and average.
            if (course.startsWith(u'障')) {
                shown = QStringLiteral("[障害]");
            } else {
                const int g = Calc_Time_Sa(jyo, course, f("Time"));
                shown = g == kNoMining ? QStringLiteral("***") : QString::number(g);
                // Only a computed difference counts toward max, sum and count; -150 shows "***"
                // and is left out.
                if (g >= kNoMining + 1) {
                    max = qMax(max, g);
                    sum += g;
                    ++count;
                }
            }
        } else {
            shown = code >= 11 ? QStringLiteral("[地方]") : QStringLiteral("[海外]");
        }
    }
    Sub.setCells(c, r, shown);
}

// Ranks the predicted times (column 14) into column 15: the smallest first, the upper row first
// among equal ones; rows without a time ("99999") come last in row order.
void rankTimes(StringGridModel& Sub)
{
    // Each pass takes the unranked row ("--") with the smallest key and gives it the pass number;
    // strict < keeps the upper row on ties. Keys 9456, 9450, 9456 in rows 1 to 3 give ranks 2, 1,
    // 3. A key of 100000 or more is never picked and keeps "--".
    for (int pass = 1;; ++pass) {
        int best = -1, bestKey = 100000;
        for (int r = 1; r < Sub.RowCount(); ++r) {
            if (Sub.Cells(15, r) != u"--")
                continue;
            const int key = numfmt::strToIntDef(Sub.Cells(14, r), 0);
            if (key < bestKey) {
                bestKey = key;
                best = r;
            }
        }
        if (best < 0)
            return;
        Sub.setCells(15, best, QString::number(pass));
    }
}

} // namespace

int Calc_Time_Sa(const QString& JyoCD, const QString& CourseKey, const QString& Time)
{
    const QString s1 = Get_StdTbl1_Val(JyoCD, CourseKey), s5 = Get_StdTbl5_Val(JyoCD, CourseKey);
    if (!positiveNumber(s1) || !positiveNumber(s5))
        return kNoMining;
    const int t = Cnv_Time_Tenths(Time);
    // The mean of the two standards in tenths is rounded, and the run's tenths are subtracted, so
    // a faster run is positive. Standards of 960 and 970 give 965; a run of 958 gives 7. A run of
    // 0 or less tenths gives -150.
    const int m = Rnd_Float((Cnv_Time_Tenths(s1) + Cnv_Time_Tenths(s5)) / 2.0L);
    return t <= 0 ? kNoMining : m - t;
}

bool Fill_Mining_List(StringGridModel& Sub, const StringGridModel& Uma, const StringGridModel& Kako,
                      const SubTabRace& Race)
{
    Sub.setRowCount(Uma.RowCount());
    // The grid is filled even when it will not show; only the return value carries that.
    const bool shown = Race.key.isJra() && !Race.toku && !Race.chiGrd;
    // Both forecast records are read once per race. Entry p - 1 of DMInfo and TMInfo belongs to
    // data row p.
    const QByteArray dm = Fnd_DM_Rec(Race.key.Year, Race.key.MonthDay, Race.key.JyoCD, Race.key.RaceNum);
    const QByteArray tm = Fnd_TM_Rec(Race.key.Year, Race.key.MonthDay, Race.key.JyoCD, Race.key.RaceNum);
    for (int p = 1; p < Sub.RowCount(); ++p) {
        const QString ketto = Uma.Cells(5, p).trimmed();
        const QString finish = finishText(Fnd_SE_Rec(Race.key.Year, Race.key.MonthDay, Race.key.JyoCD, Race.key.RaceNum, ketto));

        // Characters 3 to 7 of the entry hold the time: "13456" shows as 1.34.56. Its rank key is
        // the tenths of "1345" followed by the digit "6".
        const QString time = text(Get_DM_FieldA(dm, QStringLiteral("DMInfo"), p - 1)).mid(2, 5).trimmed();
        QString timeText = QStringLiteral("-.--.--"), timeKey = QStringLiteral("99999");
        if (!time.isEmpty()) {
            timeText = time.left(1) + u'.' + time.mid(1, 2) + u'.' + time.mid(3, 2);
            timeKey = QString::number(Cnv_Time_Tenths(time.left(4))) + time.mid(4, 1);
        }
        const QString score = text(Get_TM_FieldA(tm, QStringLiteral("TMInfo"), p - 1)).mid(2, 4).trimmed();
        QString scoreText = QStringLiteral("---.-"), scoreKey = QStringLiteral("9999");
        if (!score.isEmpty()) {
            // A score "0855" shows as "085.5"; the unformatted text goes to column 17.
            scoreText = score.left(3) + u'.' + score.mid(3, 1);
            scoreKey = score;
        }

        Copy_Shared_Block(Sub, Uma, p);
        Sub.setCells(13, p, timeText);
        Sub.setCells(14, p, timeKey);
        // Every row starts unranked; rankTimes replaces "--" only when ranking runs.
        Sub.setCells(15, p, QStringLiteral("--"));
        Sub.setCells(16, p, scoreText);
        Sub.setCells(17, p, scoreKey);
        Sub.setCells(18, p, QString());
        Sub.setCells(19, p, finish);
        for (int c = 20; c <= 29; ++c)
            Sub.setCells(c, p, QString());
        Sub.setCells(30, p, Uma.Cells(42, p).trimmed());

        int max = kNoMining, sum = 0, count = 0;
        // Ten pairs from 31/32 to 49/50. Column c + 1 takes the race key from past-runs column c -
        // 10 (21, 23, ... 39), then column c gets that run's difference.
        for (int c = 31; c <= 49; c += 2) {
            Sub.setCells(c + 1, p, Kako.Cells(c - 10, p).trimmed());
            runDifference(Sub, c, p, ketto, max, sum, count);
        }
        Sub.setCells(51, p, count > 0 ? QString::number(max) : QStringLiteral("---"));
        // Without a counted run both show "---"; the average keeps two decimals, so differences 12
        // and 7 give 9.50.
        Sub.setCells(52, p, count > 0 ? numfmt::formatNumber(double(sum) / count, 2) : QStringLiteral("---"));
    }
    // Ranking needs a stored forecast record; a special registration or local graded card is not
    // ranked.
    if (!Race.toku && !Race.chiGrd && !Trm_Ansi_Both(dm).isEmpty())
        rankTimes(Sub);
    return shown;
}

QString Mining_Hint(int ACol, int ARow)
{
    // The header row has no hint; all of columns 31-50 share one text, race-key columns included.
    if (ARow < 1)
        return QString();
    if (ACol >= 31 && ACol <= 50)
        return QStringLiteral("距離別基準タイムと走破タイムの差です");
    if (ACol == 51)
        return QStringLiteral("タイム差の最大値です");
    if (ACol == 52)
        return QStringLiteral("タイム差の平均値です");
    return QString();
}
