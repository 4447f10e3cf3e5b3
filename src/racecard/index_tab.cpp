/*
 * Builds and sorts the race card's index grid from the runner grid. Fill_IdxList copies each
 * runner's identity columns, then walks its past-run lines, filters them by surface and distance,
 * and feeds each run's three indices into an IndexSum and its time and last-three-furlong
 * differences against standard tables into a DiffSum. writeIndex and writeDiff put each result as
 * a display text beside a sort key in the next column. Upd_IdxList later refreshes the changing
 * columns by horse name, and Srt_IdxList sorts on those key columns.
 */
#include "racecard/index_tab.h"

#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "racecard/subtabs_util.h"
#include "rating/stdtime.h"
#include "store/grid_sort.h"
#include "store/kako_idx.h"

#include <array>

using subtabs::sjisMid;

namespace {

// Marks a missing index; a best still at this value shows as "---".
constexpr int kNone = -150;
// Sort key of a cell without a value, so numeric sorts treat it as -999.
const QString kNoKey = QStringLiteral("-999");

// One of the three indices over the runs taken.
struct IndexSum {
    int best = kNone;
    int latest = kNone;
    int sum = 0;
    int count = 0;
    // Values at or below kNone only reach best; latest takes the first valid value, so the
    // caller's run order decides it. add(80), add(-150), add(90) gives best 90, sum 170, count 2,
    // latest 80.
    void add(int v)
    {
        best = qMax(best, v);
        if (v > kNone) {
            sum += v;
            ++count;
            if (latest == kNone)
                latest = v;
        }
    }
};

// Differences against a standard in tenths (positive = faster).
struct DiffSum {
    qint64 sum = 0;
    int count = 0;
};

// A missing or non-numeric field yields kNone, so that run adds nothing to the average.
int indexOf(const QByteArray& line, const QString& name)
{
    return numfmt::strToIntDef(Trm_Ansi_Both(Get_KakoIdx_FieldA(line, name)), kNone);
}

// An average in the runtime's number format of precision 7 with two decimals (95.50).
QString averageText(qint64 sum, int count)
{
    // Callers pass count above 0. The mean is first cut to 7 significant digits, then shown with
    // two decimals: sum 191, count 2 gives 95.5 and "95.50".
    const double v = double(sum) / count;
    return numfmt::formatNumber(QString::number(v, 'g', 7).toDouble(), 2);
}

// Adds standard - run in tenths when the run's time and the standard are numbers above 0.
void addDiff(DiffSum& d, const QString& run, const QString& standard)
{
    if (numfmt::strToFloatDef(run, 0) <= 0)
        return;
    const int t = Cnv_Time_Tenths(run);
    if (t <= 0 || numfmt::strToFloatDef(standard, 0) <= 0)
        return;
    // Standard minus run, so a faster run adds a positive amount: a standard of 940 tenths and a
    // run of 935 add 5.
    d.sum += Cnv_Time_Tenths(standard) - t;
    ++d.count;
}

// The key goes in column c + 1, which is the column Srt_IdxList sorts on.
void setPair(StringGridModel& g, int c, int r, const QString& text, const QString& key)
{
    g.setCells(c, r, text);
    g.setCells(c + 1, r, key);
}

void writeIndex(StringGridModel& g, int c, int r, const IndexSum& s)
{
    const QString avg = s.count > 0 ? averageText(s.sum, s.count) : QStringLiteral("--.--");
    setPair(g, c, r, avg, s.count > 0 ? avg : kNoKey);
    for (const auto& [col, v] : {std::pair{c + 2, s.latest}, std::pair{c + 4, s.best}}) {
        // kNone and anything below it count as no value.
        const bool none = v < kNone + 1;
        setPair(g, col, r, none ? QStringLiteral("---") : QString::number(v), none ? kNoKey : QString::number(v));
    }
}

void writeDiff(StringGridModel& g, int c, int r, const DiffSum& d)
{
    if (d.count == 0) {
        setPair(g, c, r, QStringLiteral("---"), kNoKey);
        return;
    }
    // The rounded mean difference serves as both the text and the key.
    const QString t = QString::number(Rnd_Float((long double)d.sum / d.count));
    setPair(g, c, r, t, t);
}

// The key of 位 and S3: the text itself when it is a number above 0, else "999".
QString positionKey(const QString& s)
{
    return numfmt::strToFloatDef(s, 0) > 0 ? s : QStringLiteral("999");
}

} // namespace

int Idx_Run_Count(int ItemIndex)
{
    switch (ItemIndex) {
    case 0: return 2;
    case 1: return 3;
    case 3: return 10;
    default: return 5;
    }
}

void Fill_IdxList(StringGridModel& Idx, const StringGridModel& Uma, const QString& crs, int runs,
                  const QString& flgCrs)
{
    // The race's surface and distance band.
    const QString surface = sjisMid(crs, 1, 2).trimmed();
    // The distance digits follow the surface word, whose byte length differs: "芝1600m外" has 芝 in
    // bytes 1-2 and 1600 from byte 3, while ダート needs 6 bytes so its digits start at byte 7.
    const int from = surface == u"ダ" ? 7 : surface == u"障" ? 5 : 3;
    const int dist = numfmt::strToIntDef(sjisMid(crs, from, 4).trimmed(), 0);
    const bool sameSurface = flgCrs == u"2" || flgCrs == u"3";
    const bool band = flgCrs == u"3";

    // Row 0, the header, is left as it is; rows 1 onward mirror the runner grid.
    Idx.setRowCount(Uma.RowCount());
    const QString dField = QStringLiteral("Dist"), jField = QStringLiteral("JyoCD"), tField = QStringLiteral("Time"),
                  l3Field = QStringLiteral("HaronTimeL3");
    const std::array<QString, 3> names = {QStringLiteral("RwIdx"), QStringLiteral("LsIdx"), QStringLiteral("SgIdx")};
    for (int r = 1; r < Idx.RowCount(); ++r) {
        for (int c = 0; c < 12; ++c)
            Idx.setCells(c, r, Uma.Cells(c, r).trimmed());
        Idx.setCells(12, r, Uma.Cells(16, r).trimmed());
        const QString pos = Uma.Cells(40, r).trimmed(), s3 = Uma.Cells(41, r).trimmed();
        // A position or S3 that is not a number above 0 gets key 999, so it sorts after every real
        // value when ascending.
        setPair(Idx, 31, r, pos, positionKey(pos));
        setPair(Idx, 33, r, s3.isEmpty() ? QStringLiteral("***") : s3, positionKey(s3));
        Idx.setCells(39, r, Uma.Cells(44, r).trimmed());
        Idx.setCells(40, r, Uma.Cells(14, r).trimmed());

        std::array<IndexSum, 3> sums;
        DiffSum time, last3f;
        for (int k = 1; k <= runs; ++k) {
            // Past-run lines sit in runner columns 51 to 50 + runs and are cut by byte, hence the
            // cp932 encoding.
            const QByteArray line = cp932::encode(Uma.Cells(50 + k, r));
            const QByteArray d = Get_KakoIdx_FieldA(line, dField);
            if (sameSurface) {
                // The Dist field holds the two-byte surface letter then four distance digits.
                if (cp932::decode(d.left(2)) != surface)
                    continue;
                const int rd = numfmt::strToIntDef(Trm_Ansi_Both(d.mid(2, 4)), kNone);
                // With the band, a 1600 m race accepts runs from 1500 to 1700 m.
                if (band && (rd < dist - 100 || rd > dist + 100))
                    continue;
            }
            for (int i = 0; i < 3; ++i)
                sums[i].add(indexOf(line, names[i]));
            const QString jyo = subtabs::text(Get_KakoIdx_FieldA(line, jField));
            const QString course = subtabs::text(d);
            addDiff(time, subtabs::text(Get_KakoIdx_FieldA(line, tField)), Get_StdTbl1_Val(jyo, course));
            const QString l3 = subtabs::text(Get_KakoIdx_FieldA(line, l3Field));
            // A last-three-furlong value of 999 or more is not compared with the standard.
            if (numfmt::strToFloatDef(l3, 0) < 999)
                addDiff(last3f, l3, Get_StdTbl4_Val(jyo, course));
        }
        for (int i = 0; i < 3; ++i)
            writeIndex(Idx, 13 + 6 * i, r, sums[i]);
        writeDiff(Idx, 35, r, time);
        writeDiff(Idx, 37, r, last3f);
    }
}

void Upd_IdxList(const StringGridModel& shuList, StringGridModel& idxList)
{
    // Each index row takes the first runner row with the same trimmed name; the search is rows
    // times rows.
    for (int r = 1; r < idxList.RowCount(); ++r) {
        const QString name = idxList.Cells(4, r).trimmed();
        for (int s = 1; s < shuList.RowCount(); ++s) {
            if (shuList.Cells(4, s).trimmed() != name)
                continue;
            for (int c : {2, 3, 7, 8, 9, 10, 11})
                idxList.setCells(c, r, shuList.Cells(c, s));
            idxList.setCells(12, r, shuList.Cells(16, s));
            break;
        }
    }
}

IdxSort IdxSort::fromLabels(const QString& SrCol, const QString& SrAsc)
{
    // Only the exact text "TRUE" gives ascending.
    return {numfmt::strToIntDef(SrCol, 1), SrAsc == u"TRUE"};
}

IdxSort Srt_IdxList(StringGridModel& Idx, int Col, IdxSort prev)
{
    const bool figure = Col >= 13 && Col <= 29;
    bool asc = prev.asc;
    if (Col == prev.col)
        asc = !asc;
    else
        asc = !(figure || Col == 35 || Col == 37);
    // These columns sort by number on their key column; the rest fall back to a fixed order
    // whatever the direction.
    if (figure || Col == 31 || Col == 33 || Col == 35 || Col == 37) {
        (asc ? Srt_Grid_Asc : Srt_Grid_Desc)(Idx, Col + 1, true);
    } else {
        // An entry list without numbers has no number order.
        const bool unnumbered = Idx.Cells(1, 1) == u"00" || Idx.Cells(0, 1) == u"仮";
        // Column 4 holds the horse name, column 1 the horse number.
        Srt_Grid_Asc(Idx, unnumbered ? 4 : 1, false);
    }
    return {Col, asc};
}
