/*
 * Fills the runner grid and the past-runs grid of one race card from the store and drives the
 * rating engine over them. Load_Runner_Grids reads the race's runner lines or a special
 * registration's entries, orders them, and turns each into an 81-column row through seRow or
 * tokuRow. Per runner it runs the past-run build and copies the results from globals into both
 * grids. It then copies the grid back into the race-card arrays, runs the evaluation and PC marks,
 * writes their columns, and empties the arrays.
 */
#include "racecard/card_runners.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "rating/compidx.h"
#include "rating/globals.h"
#include "rating/evaluation.h"
#include "rating/past_rows.h"
#include "rating/pc_marks.h"
#include "racecard/card_header.h"
#include "racecard/kako_grid.h"
#include "store/aux_paths.h"
#include "store/horseindex.h"
#include "store/horsemaster.h"
#include "store/kako_idx.h"
#include "store/marks.h"
#include "store/person.h"
#include "store/race_status.h"
#include "store/runcache.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/text_helpers.h"
#include "store/toku.h"
#include "store/code_tables.h"

#include <algorithm>

namespace {

int runnerInt(const QString& s)
{
    return numfmt::strToIntDef(s, 0);
}

QString trimmed(const QByteArray& b)
{
    return cp932::decode(Trm_Ansi_Both(b));
}

// Fields of the stored runner line that the card reads, resolved once.
struct SeFields {
    Field Wakuban, Umaban, KettoNum, Bamei, SexCD, Barei, TozaiCD, Futan, FutanBefore, KisyuRyakusyo,
        KisyuRyakusyoBefore, KisyuCode, KisyuCodeBefore, ChokyosiRyakusyo, ChokyosiCode, BanusiCode, BaTaijyu,
        ZogenFugo, ZogenSa, IJyoCD, Odds, Ninki, UserYoso;
    // Year, MonthDay, JyoCD and RaceNum, in the order readRunnerLines joins its key, so a line's
    // race fields can be compared with it.
    KeyFields race;
};

const SeFields& se()
{
    // Field lookups by name happen once, on the first call; every later call gets the same
    // resolved fields.
    static const SeFields f = [] {
        const Layout& l = SE_Layout();
        auto fl = [&](const char* name) { return l.field(QString::fromLatin1(name)); };
        SeFields s;
        s.Wakuban = fl("Wakuban");
        s.Umaban = fl("Umaban");
        s.KettoNum = fl("KettoNum");
        s.Bamei = fl("Bamei");
        s.SexCD = fl("SexCD");
        s.Barei = fl("Barei");
        s.TozaiCD = fl("TozaiCD");
        s.Futan = fl("Futan");
        s.FutanBefore = fl("FutanBefore");
        s.KisyuRyakusyo = fl("KisyuRyakusyo");
        s.KisyuRyakusyoBefore = fl("KisyuRyakusyoBefore");
        s.KisyuCode = fl("KisyuCode");
        s.KisyuCodeBefore = fl("KisyuCodeBefore");
        s.ChokyosiRyakusyo = fl("ChokyosiRyakusyo");
        s.ChokyosiCode = fl("ChokyosiCode");
        s.BanusiCode = fl("BanusiCode");
        s.BaTaijyu = fl("BaTaijyu");
        s.ZogenFugo = fl("ZogenFugo");
        s.ZogenSa = fl("ZogenSa");
        s.IJyoCD = fl("IJyoCD");
        s.Odds = fl("Odds");
        s.Ninki = fl("Ninki");
        s.UserYoso = fl("UserYoso");
        s.race = fieldsOf(l, {"Year", "MonthDay", "JyoCD", "RaceNum"});
        return s;
    }();
    return f;
}

QString seField(const QByteArray& line, const Field& f)
{
    return trimmed(cutField(line, f));
}

// Bytes [from, from + n) (1-based) of a special-registration entry, trimmed.
QString entryField(const QByteArray& entry, int from, int n)
{
    // From is 1-based, so entryField(entry, 4, 10) takes the bytes at indexes 3 to 12.
    return trimmed(entry.mid(from - 1, n));
}

bool noHorseNumber(const QByteArray& umaban)
{
    return umaban == "00" || umaban == "99";
}

struct Runner {
    QByteArray line; // the stored runner line, or the special-registration entry
    int umaban = 0;
    QByteArray name; // trimmed Shift-JIS name, the order without horse numbers
};

// The race's runner lines of the day's runner file, in file order. Lines without a horse number
// take part only while the horse numbers are not yet out (status "1") and in an overseas race
// ("B"). The file is read once, so the count and the lines agree.
std::vector<Runner> readRunnerLines(const RaceKey& k, const QString& status, bool& numbered)
{
    const SeFields& f = se();
    const QByteArray key = joinKey({k.Year, k.MonthDay, k.JyoCD, k.RaceNum});
    const RunFileBytes file(Mk_SE_Path(k.Year, k.MonthDay, k.JyoCD));
    const bool allLines = status == u"1" || status == u"B";
    std::vector<Runner> runners;
    numbered = false;
    forEachLine(file.data(), file.size(), SE_Layout().lineLen(), [&](const char* p, qsizetype len) {
        if (!keyEquals(p, len, f.race, key))
            return true;
        const QByteArray line(p, len), umaban = cutField(line, f.Umaban);
        // numbered turns true once any line of the race has a real number, including a line that
        // the test below then drops.
        numbered = numbered || !noHorseNumber(umaban);
        // Outside status 1 and B only the 00 lines are dropped; a 99 line stays.
        if (allLines || umaban != "00")
            runners.push_back({line, numfmt::strToIntDef(umaban, 0), Trm_Ansi_Both(cutField(line, f.Bamei))});
        return true;
    });
    return runners;
}

QStringList seRow(const Runner& run, int r, const RaceKey& k, const QString& status, bool numbered,
                  bool stopped, QString& oddsText)
{
    const SeFields& f = se();
    const QByteArray& l = run.line;
    QStringList row(kCardGridCols);
    const QString umaban = seField(l, f.Umaban);
    // Status B leaves the frame column empty; without numbers every row shows 仮 in place of a
    // frame.
    if (status != u"B")
        row[0] = numbered ? seField(l, f.Wakuban) : QStringLiteral("仮");
    // A provisional row without a number gets its row position zero-padded to two digits in place
    // of 00 or 99.
    row[1] = row[0] == u"仮" && noHorseNumber(umaban.toLatin1()) ? numfmt::zeroPad(r, 2) : umaban;
    row[3] = Cnv_Code_Mark(seField(l, f.UserYoso));
    row[4] = seField(l, f.Bamei);
    row[5] = seField(l, f.KettoNum);
    row[6] = Cnv_SexAge_Text(seField(l, f.SexCD), runnerInt(seField(l, f.Barei)));
    const int futan = runnerInt(seField(l, f.Futan)), futanBefore = runnerInt(seField(l, f.FutanBefore));
    row[7] = Cnv_Futan_Text(futan, futanBefore);
    // Column 8 marks a changed weight for the red paint: Futan 550 with FutanBefore 560 shows 55
    // in column 7 and * here; FutanBefore 0 leaves no mark.
    if (futanBefore > 0 && futanBefore != futan)
        row[8] = QStringLiteral("*");
    // A JyoCD above 10 normalises the jockey and trainer names and allows the owner fallback
    // below.
    const bool local = k.jyo() > 10;
    const QString jockey = seField(l, f.KisyuRyakusyo), trainer = seField(l, f.ChokyosiRyakusyo);
    row[9] = local ? Nrm_Kishu_Name(jockey) : jockey;
    row[10] = seField(l, f.KisyuCode);
    if (!seField(l, f.KisyuRyakusyoBefore).isEmpty())
        row[11] = QStringLiteral("*");
    row[12] = trimmed(Get_KS_FieldA(Fnd_KS_Rec(row[10]), QStringLiteral("TozaiCD")));
    row[13] = local ? Nrm_Kanji_Name(trainer) : trainer;
    row[14] = seField(l, f.ChokyosiCode);
    row[15] = seField(l, f.TozaiCD);
    // The raw odds text goes back to the caller for the odds array; column 16 may show --- in its
    // place.
    oddsText = Cnv_Odds_Text(seField(l, f.IJyoCD), seField(l, f.Odds), stopped);
    row[16] = Odds_Shown(oddsText, k.isJra());
    row[17] = seField(l, f.Ninki);
    const QString taiju = seField(l, f.BaTaijyu);
    row[18] = Cnv_Taiju_Text(taiju);
    // The trainer's TozaiCD in column 15 decides between 初 and -- when there is no change value.
    row[19] = Cnv_Zogen_Text(taiju, seField(l, f.ZogenFugo), seField(l, f.ZogenSa), row[15]);
    QString owner = seField(l, f.BanusiCode);
    // An owner code of 0, or none, in such a race is looked up in the horse record by KettoNum.
    if (local && runnerInt(owner) == 0)
        owner = trimmed(Get_UM_FieldA(Fnd_UM_Rec(row[5]), QStringLiteral("BanusiCode")));
    row[44] = owner;
    row[45] = Mk_FK_Path(owner);
    // Columns from 48 on are what Set_ArrSbDsp later copies to the race-card arrays, column 48 + k
    // to array k.
    row[49] = row[3];
    row[50] = umaban;
    row[63] = row[10];
    row[64] = seField(l, f.KisyuCodeBefore);
    row[65] = row[14];
    return row;
}

QStringList tokuRow(const QByteArray& entry, int r, const RaceKey& k)
{
    QStringList row(kCardGridCols);
    const QString ketto = entryField(entry, 4, 10);
    QString sex = entryField(entry, 52, 1), tozai = entryField(entry, 53, 1), trainerCode = entryField(entry, 54, 5),
            trainer = entryField(entry, 59, 8), owner;
    // A numeric KettoNum gives the birth year from its first four digits; otherwise the year comes
    // from the latest run's KettoNum.
    bool numericKetto = false;
    ketto.toLongLong(&numericKetto);
    int birthYear = numericKetto ? runnerInt(ketto.left(4)) : 0;
    // What the registration lacks comes from the horse's latest run.
    const QString run = Latest_Run_Entry(Get_URDidx(ketto), k.Year + k.MonthDay);
    if (!run.isEmpty()) {
        const SeFields& f = se();
        // The entry's first ten characters are the run's year, MonthDay and JyoCD, which find the
        // horse's runner line of that day.
        const QByteArray l = Fnd_SE_RecByDayKetto(run.left(4), run.mid(4, 4), run.mid(8, 2), ketto);
        if (runnerInt(sex) == 0)
            sex = seField(l, f.SexCD);
        if (runnerInt(trainerCode) == 0) {
            trainer = seField(l, f.ChokyosiRyakusyo);
            trainerCode = seField(l, f.ChokyosiCode);
            tozai = seField(l, f.TozaiCD);
        }
        if (!numericKetto)
            birthYear = runnerInt(seField(l, f.KettoNum).left(4));
        owner = seField(l, f.BanusiCode);
    }
    if (runnerInt(owner) == 0)
        owner = trimmed(Get_UM_FieldA(Fnd_UM_Rec(ketto), QStringLiteral("BanusiCode")));
    row[0] = QStringLiteral("仮");
    row[1] = QString::number(r);
    row[4] = entryField(entry, 14, 36);
    row[5] = ketto;
    row[6] = Cnv_SexAge_Text(sex, birthYear < 1 ? 0 : runnerInt(k.Year) - birthYear);
    row[7] = Cnv_Futan_Text(runnerInt(entryField(entry, 67, 3)), 0);
    row[10] = QStringLiteral("00000");
    row[13] = trainer;
    row[14] = trainerCode;
    row[15] = tozai;
    row[44] = owner;
    row[45] = Mk_FK_Path(owner);
    row[50] = QString::number(r);
    row[63] = row[10];
    row[65] = trainerCode;
    return row;
}

} // namespace

QString Latest_Run_Entry(const QString& Runs, const QString& RaceDate)
{
    QString last;
    // Entries are 10 characters each, newest first; a trailing partial entry is ignored.
    for (qsizetype i = 0; i + 10 <= Runs.size(); i += 10) {
        last = Runs.mid(i, 10);
        // Fixed-width digit dates compare correctly as strings; the first entry not after the race
        // date is returned, and when none qualifies last holds the oldest.
        if (last.left(8) <= RaceDate)
            return last;
    }
    return last;
}

QString Cnv_Odds_Text(const QString& IJyoCD, const QString& Odds, bool Stopped)
{
    if (IJyoCD == u"1")
        return QStringLiteral("取消");
    if (IJyoCD == u"2" || IJyoCD == u"3")
        return QStringLiteral("除外");
    if (Stopped)
        return QString();
    if (Odds == u"----")
        return QStringLiteral("取消");
    if (Odds == u"****")
        return QStringLiteral("除外");
    if (runnerInt(Odds) == 0)
        return QString();
    // The first three digits are the units and the fourth the tenth: 0123 gives 12.3, 1234 gives
    // 123.4; runnerInt drops the leading zeros.
    return QString::number(runnerInt(Odds.left(3))) + u'.' + Odds.mid(3, 1);
}

QString Odds_Shown(const QString& OddsText, bool Jra)
{
    return !Jra && OddsText.isEmpty() ? QStringLiteral("---") : OddsText;
}

QString Cnv_SexAge_Text(const QString& SexCD, int Age)
{
    QString sex = Cnv_SexCD_Name(SexCD);
    if (sex == u"ｾﾝ")
        sex = QStringLiteral("セ");
    if (sex.isEmpty())
        sex = QStringLiteral("**");
    return sex + (Age < 1 ? QStringLiteral("??") : QString::number(Age));
}

QString Cnv_Futan_Text(int Futan, int FutanBefore)
{
    // Weights are in tenths: 550 gives 55 and 575 gives 57.5; with Futan 0 the earlier weight
    // stands in.
    const int tenths = Futan != 0 ? Futan : FutanBefore;
    if (tenths == 0)
        return QString();
    return numfmt::formatGeneral(tenths / 10.0);
}

QString Cnv_Taiju_Text(const QString& BaTaijyu)
{
    if (BaTaijyu == u"000")
        return QStringLiteral("---");
    if (BaTaijyu == u"999")
        return QStringLiteral("計不");
    return BaTaijyu;
}

QString Cnv_Zogen_Text(const QString& BaTaijyu, const QString& ZogenFugo, const QString& ZogenSa,
                       const QString& TozaiCD)
{
    if (BaTaijyu.isEmpty())
        return QString();
    if (BaTaijyu == u"000" || BaTaijyu == u"999" || ZogenSa == u"999")
        return QStringLiteral("--");
    // The sign is put before the change without its zeros: + and 006 give +6.
    if (!ZogenSa.isEmpty())
        return ZogenFugo + QString::number(runnerInt(ZogenSa));
    return TozaiCD == u"1" || TozaiCD == u"2" ? QStringLiteral("初") : QStringLiteral("--");
}

void Fill_Past_Columns(QStringList& Row, const QStringList& KakoIdx, int MaxSgIdx, double AvgJyuni4c,
                       int AvgPaceTime)
{
    // Values at or below these limits mean no data: a mean position of 0 or less, a pace below 1,
    // an index below -149.
    Row[40] = AvgJyuni4c <= 0 ? QStringLiteral("--") : numfmt::formatFixed(AvgJyuni4c, 1);
    Row[41] = AvgPaceTime < 1 ? QStringLiteral("***") : QString::number(AvgPaceTime);
    Row[42] = MaxSgIdx < -149 ? QStringLiteral("--") : QString::number(MaxSgIdx);
    // Ten past-run columns: missing runs leave them empty, runs past the tenth are ignored.
    for (int k = 0; k < 10; ++k)
        Row[51 + k] = k < KakoIdx.size() ? KakoIdx[k].trimmed() : QString();
    Row[61] = Row[18];
    Row[62] = Row[51].isEmpty() ? QString() : Get_KakoIdx_Field(Row[51], QStringLiteral("BaTaijyu")).trimmed();
    // A change of 0 means nothing for a horse without an earlier weight.
    if (Row[19] == u"0" && Row[62].isEmpty())
        Row[19] = QStringLiteral("--");
    // Columns 66 to 69 feed arrays 18 to 21 through Set_ArrSbDsp.
    Row[66] = Row[6];
    Row[67] = Row[7];
    Row[68] = Row[40];
    Row[69] = Row[41];
}

void Fill_Kako_Row(StringGridModel& Kako, int Row, int Mode)
{
    // Mode 1 reads layout 1, modes 2 and 3 layout 2, any other mode layout 3.
    const QList<QStringList>& texts = Mode == 1 ? gCardKakoTxt1 : (Mode == 2 || Mode == 3) ? gCardKakoTxt2 : gCardKakoTxt3;
    QStringList cells = Kako.rowCells(Row);
    auto at = [Row](const QList<QStringList>& a, int slot) {
        // Slot is the run and Row - 1 the runner; either out of range gives an empty cell.
        return slot < a.size() && Row - 1 < a[slot].size() ? a[slot][Row - 1].trimmed() : QString();
    };
    // Run 1 goes to columns 38 and 39 and run 10 to 20 and 21; a shorter row stops the loop early.
    for (int k = 1; k <= 10 && 41 - 2 * k < cells.size(); ++k) {
        cells[40 - 2 * k] = at(texts, k - 1);
        cells[41 - 2 * k] = at(gCardKakoKey, k - 1);
    }
    Kako.setRowCells(Row, cells);
}

void Set_ArrSbDsp(const StringGridModel& UmaList, int mxidx)
{
    for (int row = 1; row <= mxidx; ++row) {
        const int i = row - 1;
        if (i >= gCardKettoNum.size())
            break;
        gCardKettoNum[i] = UmaList.Cells(5, row);
        gCardOdds[i] = UmaList.Cells(16, row);
        gCardNinki[i] = UmaList.Cells(17, row);
        for (int k = 0; k < kRaceCols && k < gCardCols.size(); ++k)
            gCardCols[k][i] = UmaList.Cells(48 + k, row);
    }
}

void Clr_Card_Grids(StringGridModel& UmaList, StringGridModel& Kako, int n)
{
    for (StringGridModel* g : {&UmaList, &Kako}) {
        g->setRowCount(n + 1);
        // With no runners the fixed-row setting is left as it is, since only the header row
        // remains.
        if (n > 0 && g->FixedRows() < 1)
            g->setFixedRows(1);
        for (int r = 1; r <= n; ++r)
            g->setRowCells(r, {});
    }
}

void Del_GridRow(StringGridModel& Grid, int Row)
{
    for (int r = Row; r < Grid.RowCount() - 1; ++r)
        Grid.setRowCells(r, Grid.rowCells(r + 1));
    Grid.setRowCount(Grid.RowCount() - 1);
}

RunnerLoad Load_Runner_Grids(StringGridModel& UmaList, StringGridModel& Kako, const RunnerLoadArgs& Args,
                             const std::function<void(int done, int total)>& afterRunner)
{
    const RaceKey& k = Args.key;
    // Each file the runners' past runs need is read once for the whole card.
    const StoreRunCache runCache;
    RunnerLoad out;
    // The first two Shift-JIS bytes of the course label, decoded back to text: one double-byte
    // character or two single-byte ones.
    out.surface = cp932::decode(cp932::encode(Args.crs).left(2));

    // 1. Count and status.
    std::vector<Runner> runners;
    bool numbered = false;
    if (Args.toku) {
        out.status = QStringLiteral("1");
        const QByteArray tk = Fnd_TK_Rec(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
        // The registered count is clamped to 0..300; each entry keeps horse number 0 and its name
        // bytes 14 to 49 for the ordering.
        out.n = qBound(0, runnerInt(trimmed(Get_TK_FieldA(tk, QStringLiteral("TorokuTosu"), 0))), 300);
        for (int i = 0; i < out.n; ++i) {
            const QByteArray entry = Get_TK_FieldA(tk, QStringLiteral("TokuUmaInfo"), i);
            runners.push_back({entry, 0, Trm_Ansi_Both(entry.mid(13, 36))});
        }
    } else {
        out.status = Get_RA_DataKubun(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
        // numbered is set only here, so a special registration is always ordered by name.
        runners = readRunnerLines(k, out.status, numbered);
        out.n = int(runners.size());
    }
    const bool stopped = Chk_Race_Stop(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    const int n = out.n;

    // 2-4. Arrays and grids.
    Init_Race_Arrays(QStringLiteral("frmMain"), n);
    // The arrays were set up for n runners just above, before the loop writes gCardKettoNum,
    // gCardOdds and gCardNinki at indexes 0..n-1.
    Clr_Card_Grids(UmaList, Kako, n);

    // 6. Order: by horse number once numbers are out, else (and for a special registration) by name.
    std::stable_sort(runners.begin(), runners.end(), [&](const Runner& a, const Runner& b) {
        // A stable sort keeps file order among equal numbers or names; names compare as raw
        // Shift-JIS bytes.
        return numbered ? a.umaban < b.umaban : a.name < b.name;
    });

    // 7. The runners, each with its past runs.
    const QString course = Crs_Course_Key(Args.crs);
    for (int i = 0; i < n; ++i) {
        const int r = i + 1;
        QString oddsText;
        QStringList row = Args.toku ? tokuRow(runners[i].line, r, k)
                                    : seRow(runners[i], r, k, out.status, numbered, stopped, oddsText);
        gCardKettoNum[i] = row[5];
        gCardOdds[i] = oddsText;
        gCardNinki[i] = row[17];
        // Row r and the runner's KettoNum identify the runner to the past-run build;
        // Fill_Past_Columns then reads the globals for this runner.
        Mk_Kako_Idx(QStringLiteral("frmMain"), k.Year, k.MonthDay, r, Args.GradeCD, Args.JyokenCD5, Args.SyubetuCD,
                    course, row[5], k.RaceNum, k.JyoCD);
        Fill_Past_Columns(row, gKakoIdx, gMaxSgIdx, gAvgJyuni4c, gAvgPaceTime);
        // The lines are emptied in place, keeping the list's size, before the next runner's build.
        for (QString& line : gKakoIdx)
            line.clear();
        UmaList.setRowCells(r, row);
        Fill_Kako_Row(Kako, r, Args.mode);
        if (afterRunner)
            afterRunner(r, n);
    }

    // 8-9. Evaluation, and the PC marks from five runners on (none in an overseas race).
    Load_CompIdx_Set();
    if (k.jyo() > 10)
        gOddAdd = false;
    // The grid is copied back to the arrays for the evaluation; from here gCardOdds holds the
    // column 16 text, --- included, not the raw odds text.
    Set_ArrSbDsp(UmaList, n);
    const QString going = WeBa_Going_Key(Args.weba);
    Eval_Runners(QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, k.RaceNum, course, going, Args.GradeCD,
                 Args.JyokenCD5, Args.SyubetuCD, Args.KigoCD, Args.JyuryoCD, Args.Ryakusyo6);
    // Fewer than five runners, or status B, leave columns 2 and 46 as they are and marks false.
    if (out.status != u"B" && n >= 5) {
        Set_PC_Marks(QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, k.RaceNum, course, going, Args.GradeCD,
                     Args.JyokenCD5, Args.SyubetuCD, Args.KigoCD, n);
        for (int i = 0; i < n; ++i) {
            UmaList.setCells(2, i + 1, gCardCols[0][i]);
            UmaList.setCells(46, i + 1, Cnv_Days_Interval(gCardInterval[i]));
        }
        out.marks = true;
    }

    // After the evaluation a newcomer race shows its runners' newcomer figures in the fifth run back.
    if (Is_Shinba_Race(k.JyoCD, Args.JyokenCD5))
        Set_Shinba_Summary(Kako, gCardShinbaTxt);

    // 16. The grid holds the values now.
    for (QStringList& col : gCardCols)
        col.fill(QString());
    // Like the columns above, these arrays keep their sizes and lose only their values;
    // gCardInterval goes back to -1.
    gCardOdds.fill(QString());
    gCardNinki.fill(QString());
    gCardInterval.fill(-1);

    // 17. An overseas race lists a runner twice under one horse number: the line without a
    // registration number goes, in both grids.
    if (out.status == u"B") {
        // After each deletion the scan restarts from row 2, since rows have moved; it runs only
        // while three or more runner rows remain.
        for (bool again = true; again && UmaList.RowCount() - 1 > 2;) {
            again = false;
            for (int r = 2; r < UmaList.RowCount() && !again; ++r) {
                const QString before = UmaList.Cells(1, r - 1).trimmed(), here = UmaList.Cells(1, r).trimmed();
                // Only adjacent rows with the same non-empty number are compared.
                if (before.isEmpty() || here.isEmpty() || before != here)
                    continue;
                int drop = 0;
                // The earlier row goes when its KettoNum is 0 or not a number, else the later one;
                // when both have one, neither goes and the scan moves on.
                if (numfmt::strToInt64Def(UmaList.Cells(5, r - 1), 0) == 0)
                    drop = r - 1;
                else if (numfmt::strToInt64Def(UmaList.Cells(5, r), 0) == 0)
                    drop = r;
                if (drop > 0) {
                    Del_GridRow(UmaList, drop);
                    // The same row goes from the past-runs grid, keeping both grids row for row.
                    Del_GridRow(Kako, drop);
                    again = true;
                }
            }
        }
    }
    return out;
}
