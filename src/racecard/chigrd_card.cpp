/*
 * Builds a local race card from what the entry window holds. Mk_Chi_Header turns the date,
 * racecourse, track and time fields into the race key and label texts. Load_Chi_Runner_Grids
 * copies each entry-grid row into the runner grid and drives the rating engine, whose state is
 * global. The compound-index set is loaded and odds switched off before the loop. Each runner's
 * past-run figures are read right after Mk_Kako_Idx. The card columns are emptied once the
 * field-wide marks and intervals are copied out.
 */
#include "racecard/chigrd_card.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "racecard/card_runners.h"
#include "racecard/chigrd.h"
#include "racecard/subtabs_util.h"
#include "rating/compidx.h"
#include "rating/evaluation.h"
#include "rating/globals.h"
#include "rating/past_rows.h"
#include "rating/pc_marks.h"
#include "store/aux_paths.h"
#include "store/code_tables.h"
#include "store/horsemaster.h"
#include "store/runcache.h"
#include "store/text_helpers.h"

namespace {

// A one-character value gets a leading "0"; an empty one becomes `none`.
QString twoChars(const QString& text, const QString& none)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return none;
    // Trimmed first: " 9 " gives "09" and "12" stays; a text of three or more characters is kept
    // whole.
    return t.size() == 1 ? u'0' + t : t;
}

} // namespace

QString Cut_Futan_Zero(const QString& Futan)
{
    // Only the first ".0" counts: "55.0" gives "55" and "50.0" gives "50", while "55.5" has none
    // and stays whole.
    const qsizetype at = Futan.indexOf(QStringLiteral(".0"));
    return at < 0 ? Futan : Futan.left(at).trimmed();
}

ChiCardHeader Mk_Chi_Header(const QString& Date, const QString& JyoName, const QString& Dist, const QString& RaceName,
                            const QString& RaceNum, const QString& Hour, const QString& Minute)
{
    ChiCardHeader h;
    const QString jyo = JyoName.trimmed();
    const QString num = twoChars(RaceNum, QStringLiteral("**"));
    // Date is yyyymmdd text: "20240315" gives Year "2024" and MonthDay "0315"; race number "9"
    // becomes "09" and a blank one "**".
    h.key = {Date.left(4), Date.mid(4, 4), Cnv_Name_JyoCD(jyo), num};
    h.RaceNum = jyo + num + u'R';
    h.HTime = twoChars(Hour, QStringLiteral("--")) + u'：' + twoChars(Minute, QStringLiteral("--"));
    // Dist starts with a two-byte surface character and then four distance digits, so "ダ2000"
    // gives "ダート2000m"; any other surface leaves Crs empty.
    const QString surface = subtabs::sjisMid(Dist, 1, 2);
    if (surface == u"芝")
        h.Crs = QStringLiteral("芝") + subtabs::sjisMid(Dist, 3, 4) + u'm';
    else if (surface == u"ダ")
        h.Crs = QStringLiteral("ダート") + subtabs::sjisMid(Dist, 3, 4) + u'm';
    h.RaceName = RaceName.trimmed();
    return h;
}

int Chi_Field_Size(const StringGridModel& Entrants)
{
    const int last = Entrants.RowCount() - 1;
    // The last row's number, not the row count: ten rows whose last is "12番" give 12, so frame
    // numbers follow the numbers even with gaps.
    return last < 1 ? 0 : numfmt::strToIntDef(Entrants.Cells(0, last).left(2), 0);
}

int Load_Chi_Runner_Grids(StringGridModel& UmaList, StringGridModel& Kako, const StringGridModel& Entrants,
                          const ChiCardArgs& Args, const std::function<void(int done, int total)>& afterRunner)
{
    const RaceKey& k = Args.header.key;
    const int n = qMax(0, Entrants.RowCount() - 1);
    const int fieldSize = Chi_Field_Size(Entrants);
    // Each file the runners' past runs need is read once for the whole card.
    const StoreRunCache runCache;

    // Odds take no part in rating a local race.
    Load_CompIdx_Set();
    gOddAdd = false;
    // The engine's arrays and both grids are set up for n runners before the loop writes
    // gCardKettoNum[r - 1] and rows 1..n.
    Init_Race_Arrays(QStringLiteral("frmMain"), n);
    Clr_Card_Grids(UmaList, Kako, n);

    for (int r = 1; r <= n; ++r) {
        auto cell = [&](int c) { return Entrants.Cells(c, r).trimmed(); };
        const QString umaban = cell(0).left(2);
        const QString mark = Chi_Mark_Of(cell(0));
        const QString ketto = cell(4);
        const QString jockey = cell(5).isEmpty() ? QStringLiteral("**") : cell(5);
        const QString trainer = cell(7).isEmpty() ? QStringLiteral("**") : cell(7);
        gCardKettoNum[r - 1] = ketto;
        const QString owner = cp932::decode(Trm_Ansi_Both(Get_UM_FieldA(Fnd_UM_Rec(ketto), QStringLiteral("BanusiCode"))));

        QStringList row(kCardGridCols);
        row[0] = Cnv_Umaban_Wakuban(umaban, fieldSize);
        row[1] = umaban;
        row[4] = cell(1);
        row[5] = ketto;
        row[6] = cell(2);
        row[7] = Cut_Futan_Zero(cell(3));
        row[9] = jockey;
        row[10] = cell(6);
        row[13] = trainer;
        row[14] = cell(8);
        // Column 16 carries the status: "除" shows 除外, "消" shows 取消, and "番" shows nothing.
        row[16] = mark == u"除" ? QStringLiteral("除外") : mark == u"消" ? QStringLiteral("取消") : QString();
        row[44] = owner;
        row[45] = Mk_FK_Path(owner);
        row[50] = umaban;

        // Mk_Kako_Idx leaves this runner's past-run figures in gAvgJyuni4c, gMaxSgIdx and
        // gKakoIdx, so they are read here, before the next runner's call.
        Mk_Kako_Idx(QStringLiteral("frmMain"), k.Year, k.MonthDay, r, QString(), QString(), QString(), Args.header.Crs,
                    ketto, QStringLiteral("00"), k.JyoCD);
        // Zero or below means no average, and -150 or below means no index; both show "--".
        row[40] = gAvgJyuni4c <= 0 ? QStringLiteral("--") : numfmt::formatFixed(gAvgJyuni4c, 1);
        row[42] = gMaxSgIdx <= -150 ? QStringLiteral("--") : QString::number(gMaxSgIdx);
        row[63] = row[10];
        row[65] = row[14];
        row[66] = row[6];
        row[67] = row[7];
        row[68] = row[40];
        // Columns 51-60 take up to ten past-run indexes; each slot read is cleared so it cannot
        // show up for the next runner.
        for (int s = 0; s < 10; ++s) {
            row[51 + s] = s < gKakoIdx.size() ? gKakoIdx[s].trimmed() : QString();
            if (s < gKakoIdx.size())
                gKakoIdx[s].clear();
        }
        UmaList.setRowCells(r, row);
        Fill_Kako_Row(Kako, r, Args.mode);
        if (afterRunner)
            afterRunner(r, n);
    }

    // From five runners on: the evaluation, the PC marks and the intervals.
    if (n >= 5) {
        Set_ArrSbDsp(UmaList, n);
        const QString going = QStringLiteral("**");
        Eval_Runners(QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, QStringLiteral("**"), Args.dist, going,
                     QStringLiteral("D"), QStringLiteral("000"), QString(), QStringLiteral("000"), QStringLiteral("0"),
                     QString());
        Set_PC_Marks(QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, QStringLiteral("**"), Args.dist, going,
                     QStringLiteral("D"), QStringLiteral("000"), QString(), QStringLiteral("000"), n);
        // Engine arrays are 0-based and grid rows 1-based: runner i's PC mark goes to column 2 and
        // its interval to column 46 of row i + 1.
        for (int i = 0; i < n; ++i) {
            UmaList.setCells(2, i + 1, gCardCols[0][i]);
            UmaList.setCells(46, i + 1, Cnv_Days_Interval(gCardInterval[i]));
        }
    }
    // Emptied only after the marks are copied out, so the next card starts without this one's
    // columns.
    for (QStringList& col : gCardCols)
        col.fill(QString());
    return n;
}
