/*
 * Finds the SK lines of the birth years of an age range whose sex and age pass the conditions,
 * completes them with names, status and breeder from look-up tables, and then keeps only the rows
 * that pass the name and breeder inputs. Run_SkdSch calls these steps in order: scan, put rows,
 * fill passes, name filter, sort. The filter reads columns that only the fill passes write.
 */
#include "lists/skd_search.h"

#include "lists/list_helpers.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/breeding.h"
#include "store/code_tables.h"
#include "store/grid_sort.h"
#include "store/globals.h"
#include "store/namesale.h"
#include "store/text_helpers.h"

namespace {

QString mochiText(const QString& kubun)
{
    // Only a single digit "0" to "3" has a text, e.g. "2" gives "内国扱". Any other code gives an
    // empty cell.
    static const char16_t* const texts[] = {u"----", u"持込", u"内国扱", u"輸入"};
    const int k = kubun.size() == 1 ? kubun[0].unicode() - u'0' : -1;
    return k >= 0 && k <= 3 ? QString::fromUtf16(texts[k]) : QString();
}

// Whether a name passes one input: equal when exact, else contained.
bool nameMatches(const QString& stored, const QString& input, bool exact)
{
    // An empty input would match every name when not exact, so the caller tests only inputs that
    // are not empty.
    return exact ? stored == input : stored.contains(input);
}


} // namespace

QStringList Mk_SK_FileList(int FromAge, int ToAge, int thisYear)
{
    return Mk_BirthYear_FileList(QStringLiteral("SK"), FromAge, ToAge, thisYear);
}

void Add_SK_Hits(const QString& path, const SkdSchConds& c, int thisYear, std::vector<QStringList>& rows)
{
    const Layout& l = SK_Layout();
    // The fields are resolved on the first call and kept for every later call.
    static const std::vector<Field> f =
        fieldsOf(l, {"KettoNum", "HansyokuNum1", "HansyokuNum2", "HansyokuNum5", "BirthDate", "SexCD", "BreederCode",
                     "SankuMochiKubun", "KeiroCD", "SanchiName", "ImportYear"});
    enum { Ketto, H1, H2, H5, Birth, Sex, Breeder, Mochi, Keiro, Sanchi, Import };
    forEachWholeLine(path, l.lineLen(), [&](const QByteArray& line) {
        const QByteArray sex = trimmedField(line, f[Sex]);
        if (sex.isEmpty() || !c.sexes.contains(QLatin1String(sex)))
            return;
        // E.g. thisYear 2025 and birth "20200412" give age 5, and the range is inclusive at both
        // ends. A birth date that does not parse gives year 0.
        const int age = thisYear - numfmt::strToIntDef(trimmedField(line, f[Birth]).left(4), 0);
        if (age < c.fromAge || age > c.toAge)
            return;
        QStringList row(kSkdSchCols);
        const QString sexCD = QString::fromLatin1(sex);
        const QString mochi = fieldText(line, f[Mochi]);
        const QString importYear = fieldText(line, f[Import]);
        const QString keiro = fieldText(line, f[Keiro]);
        row[1] = fieldText(line, f[Ketto]);
        row[4] = Cnv_SexCD_Name(sexCD);
        row[5] = sexCD;
        row[6] = row[7] = QString::number(age);
        row[8] = mochiText(mochi);
        row[9] = mochi;
        // Import years below 1, such as "0000", leave the cell blank.
        row[10] = numfmt::strToIntDef(importYear, 0) >= 1 ? importYear : QString();
        row[11] = Cnv_KeiroCD_Short(keiro);
        row[12] = keiro;
        row[14] = fieldText(line, f[H1]);
        row[16] = fieldText(line, f[H2]);
        row[18] = fieldText(line, f[H5]);
        row[19] = fieldText(line, f[Sanchi]);
        // Column 23 holds the breeder code that the breeder pass looks up.
        row[23] = fieldText(line, f[Breeder]);
        rows.push_back(row);
    });
}

void Skd_Fill_Passes(StringGridModel& grid, SkdTables& t, const std::function<bool()>& step)
{
    // The names of the three breeder numbers in columns 14, 16 and 18 go one column to their left.
    // Column 15 is later used by the label for rows without a name.
    for (int key : {14, 16, 18})
        Fill_Pass(grid, key, t.hn, [&](int r, const LookupEntry& e) { grid.setCells(key - 1, r, e.text(1)); }, step);
    Fill_Pass(grid, 23, t.br, [&](int r, const LookupEntry& e) {
        grid.setCells(20, r, e.text(1));
        grid.setCells(21, r, e.text(2));
        grid.setCells(22, r, e.text(3));
    }, step);
    // Deletion flags other than "0" or "1" leave column 2 unchanged but still write the raw flag
    // into column 3.
    Fill_Pass(grid, 1, t.um, [&](int r, const LookupEntry& e) {
        grid.setCells(0, r, e.text(4));
        const QByteArray& del = e.bytes(2);
        if (del == "0")
            grid.setCells(2, r, QStringLiteral("現"));
        else if (del == "1")
            grid.setCells(2, r, QStringLiteral("消"));
        grid.setCells(3, r, QString::fromLatin1(del));
    }, step);
    // Foals without a horse record: the registered name, else a label of dam and birth year.
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        step();
        if (!grid.Cells(0, r).isEmpty())
            continue;
        const QString ketto = grid.Cells(1, r).trimmed();
        const QByteArray hy = Fnd_HY_Rec(ketto);
        if (!hy.isEmpty()) {
            grid.setCells(0, r, lineField(hy, Get_HY_FieldA, "Bamei"));
            grid.setCells(2, r, QStringLiteral("未"));
            grid.setCells(3, r, QStringLiteral("2"));
        } else {
            grid.setCells(0, r, u'(' + grid.Cells(15, r).trimmed() + u'の' + ketto.left(4) + u')');
            grid.setCells(2, r, QStringLiteral("--"));
            grid.setCells(3, r, QStringLiteral("3"));
        }
    }
}

int Skd_Name_Filter(StringGridModel& grid, const SkdSchConds& c)
{
    // Each name input is normalised the same way as the stored names, which go through
    // Nrm_Kana_Name before the match.
    const QString ti = Srch_Name_Input(c.tiName);
    const QString ha = Srch_Name_Input(c.haName);
    const QString ht = Srch_Name_Input(c.htName);
    const QString br = Srch_NoSpaces(c.breeder.trimmed()).trimmed();
    // With no input at all the grid stays as it is, and -1 tells the caller that no filter ran.
    if (ti.isEmpty() && ha.isEmpty() && ht.isEmpty() && br.isEmpty())
        return -1;
    const struct {
        const QString& input;
        int col;
        bool exact;
    } names[] = {{ti, 13, c.tiKan}, {ha, 15, c.haKan}, {ht, 17, c.htKan}};
    std::vector<QStringList> kept;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        bool pass = true;
        for (const auto& n : names)
            if (pass && !n.input.isEmpty())
                pass = nameMatches(Nrm_Kana_Name(grid.Cells(n.col, r).trimmed()), n.input, n.exact);
        if (pass && !br.isEmpty())
            pass = grid.Cells(20, r).trimmed().contains(br);
        if (pass)
            kept.push_back(grid.rowCells(r));
    }
    Put_Grid_Rows(grid, kept);
    return int(kept.size());
}

int Run_SkdSch(StringGridModel& grid, const SkdSchConds& c, int thisYear, SkdTables& t,
               const std::function<void()>& pumpScan, const std::function<bool()>& step)
{
    std::vector<QStringList> rows;
    for (const QString& path : Mk_SK_FileList(c.fromAge, c.toAge, thisYear)) {
        pumpScan();
        Add_SK_Hits(path, c, thisYear, rows);
    }
    const int hits = int(rows.size());
    Put_Grid_Rows(grid, rows);
    rows = {};
    bool stopped = false;
    int count = hits;
    if (hits > 0) {
        // Records any refusal from step. The loop for rows without a name ignores the answer, so
        // the passes may go on, but the run still ends as stopped.
        Skd_Fill_Passes(grid, t, [&] {
            const bool goOn = step();
            stopped = stopped || !goOn;
            return goOn;
        });
        const int passing = Skd_Name_Filter(grid, c);
        if (passing >= 0)
            count = passing;
        if (count > 1)
            Srt_Grid_Asc(grid, 0, false);
    }
    // A stopped run or a run without rows leaves an empty grid. A stop returns -1, otherwise the
    // result is the number of rows kept.
    if (stopped || count == 0)
        Put_Grid_Rows(grid, {});
    return stopped ? -1 : count;
}

bool SkdSch_Default_Asc(int col)
{
    // Every column except the age in column 6 starts ascending.
    return col != 6;
}

void Srt_SkdSch(StringGridModel& grid, GridSort s)
{
    switch (s.col) {
    // These shown columns sort by the code or number one column to their right.
    case 2: case 4: case 6: case 8:
        Srt_Grid_Dir(grid, s.col + 1, true, s.asc);
        break;
    case 11:
        Srt_Grid_Dir(grid, 12, true, s.asc);
        break;
    case 20:
        // By kana reading, then by English name.
        Srt_Grid_Dir(grid, 22, false, s.asc);
        Srt_Grid_Dir(grid, 21, false, s.asc);
        break;
    default:
        Srt_Grid_Dir(grid, s.col, false, s.asc);
    }
}
