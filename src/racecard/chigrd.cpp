/*
 * Backs the local graded-race entrant editor. It supplies the fixed choice lists, searches stored
 * HY files or UM index files for horses by name into fixed-width result lines, and edits the
 * entrant grid. Grid edits (add, remove, move, mark, clear) keep the list of free horse numbers in
 * step with the grid. A result line is name 28 bytes, sex 2, age 2, three spaces, KettoNum 10;
 * Chi_Result_Line and Chi_Remove_Entrant write it and Chi_Add_Entrant reads it at offsets 0, 28,
 * 30 and 35. A number cell is a two-digit number followed by its mark.
 */
#include "racecard/chigrd.h"

#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "racecard/card_runners.h"
#include "store/breeding.h"
#include "store/code_tables.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/grid_sort.h"
#include "store/horseindex.h"
#include "store/horsemaster.h"
#include "store/namesale.h"
#include "store/person.h"
#include "store/runner.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <cstring>

namespace {

QString trimmedText(const QByteArray& b)
{
    return cp932::decode(Trm_Ansi_Both(b));
}

QByteArray padded(const QByteArray& b, int width)
{
    return Pad_Ansi_Right(b, width);
}

// The number part (characters 1-2) of a number cell.
QString numberOf(const QString& cell)
{
    // For "03番" this gives "03"; the mark follows from the third character on.
    return cell.left(2);
}

QStringList gridRow(const StringGridModel& g, int row)
{
    // Padding to kChiCols lets callers index any column even when the stored row is shorter.
    QStringList r = g.rowCells(row);
    r.resize(kChiCols);
    return r;
}

} // namespace

QStringList Chi_All_Numbers()
{
    QStringList n;
    // Zero padding ("01番" to "18番") makes the plain sort in Chi_Free_Number put the numbers in
    // numeric order.
    for (int i = 1; i <= 18; ++i)
        n << numfmt::zeroPad(i, 2) + u'番';
    return n;
}

const QStringList& Chi_Jyo_Names()
{
    static const QStringList names = {
        "札幌", "函館", "福島", "新潟", "東京", "中山", "中京", "京都", "阪神", "小倉", "門別", "北見", "岩見", "帯広",
        "旭川", "盛岡", "水沢", "上山", "三条", "足利", "宇都", "高崎", "浦和", "船橋", "大井", "川崎", "金沢", "笠松",
        "名古", "紀三", "園田", "姫路", "益田", "福山", "高知", "佐賀", "荒尾", "中津", "札チ", "函チ", "新チ", "中チ"};
    return names;
}

const QStringList& Chi_Dist_Items()
{
    static const QStringList items = {
        "芝1000", "芝1200", "芝1400", "芝1500", "芝1600", "芝1700", "芝1800", "芝2000", "芝2200", "芝2300", "芝2400",
        "芝2500", "芝2600", "芝3000", "芝3200", "芝3600", "ダ1000", "ダ1150", "ダ1200", "ダ1300", "ダ1400", "ダ1500",
        "ダ1600", "ダ1700", "ダ1800", "ダ1870", "ダ1900", "ダ2000", "ダ2100", "ダ2300", "ダ2400", "ダ2500", "ダ2600"};
    return items;
}

QStringList Chi_Weight_Items()
{
    QStringList w;
    // Counting in halves gives 48.0 to 62.0 in steps of 0.5, with no rounding drift.
    for (int half = 96; half <= 124; ++half)
        w << numfmt::formatFixed(half / 2.0, 1);
    return w;
}

const QStringList& Chi_Age_Items()
{
    // Ages below 10 carry a leading space, so every age item is two characters wide.
    static const QStringList items = {"全", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9",
                                      "10", "11", "12", "13", "14", "15"};
    return items;
}

ChiSearchPlan Chi_Search_Plan(bool Simple, int Age, int Year)
{
    ChiSearchPlan p;
    p.kind = Simple ? QStringLiteral("HY") : QStringLiteral("UM");
    p.ext = Simple ? QStringLiteral(".sdt") : QStringLiteral(".udx");
    p.folder = gDataDir + p.kind + u'/';
    p.mask = QStringLiteral("*.*");
    // A given age narrows the search to the birth-year subfolder Year minus Age (age 3 searches
    // the folder three years back) and to files with the kind's extension. With no age, every file
    // is listed and Sch_Uma_List filters by extension.
    if (Age > 0) {
        p.folder += QString::number(Year - Age) + u'/';
        p.mask = u'*' + p.ext;
    }
    return p;
}

QByteArray Chi_Result_Line(const QByteArray& Bamei, const QString& SexName, int Age, const QByteArray& KettoNum)
{
    QByteArray line = padded(Bamei, 28);
    line += padded(cp932::encode(SexName), 2);
    // An age below 1 is shown as "**".
    line += padded(Age < 1 ? QByteArray("**") : QByteArray::number(Age), 2);
    line += "   ";
    line += padded(KettoNum, 10);
    return line;
}

bool ChiSearchResult::add(const QByteArray& line)
{
    // Identical bytes are dropped, so a horse found in several files is listed once; m_seen does
    // the lookup and m_lines keeps the order in which lines were found.
    if (m_seen.contains(line))
        return false;
    m_seen.insert(line);
    m_lines << line;
    return true;
}

void ChiSearchResult::clear()
{
    m_lines.clear();
    m_seen.clear();
}

int Sch_Uma_File(const QString& Path, const QByteArray& Name, const QString& Kind, int RaceYear,
                 ChiSearchResult& Result)
{
    const bool hy = Kind == u"HY";
    // Name and number at their places in the line; the bytes are compared, only a match is read.
    int namePos, kettoPos, lineLen;
    if (hy) {
        static const Field bamei = HY_Layout().field(QStringLiteral("Bamei"));
        static const Field ketto = HY_Layout().field(QStringLiteral("KettoNum"));
        namePos = bamei.pos - 1;
        kettoPos = ketto.pos - 1;
        lineLen = HY_Layout().lineLen();
    } else {
        namePos = 11;
        kettoPos = 0;
        lineLen = urdidx::LineLen;
    }
    const qsizetype n = Name.size();
    // An empty name, or one longer than the 36 name bytes read below, gives 0 without opening the
    // file.
    if (n == 0 || n > 36)
        return 0;
    const StoreFileView file(Path);
    int added = 0;
    forEachLine(file.data(), file.size(), lineLen, [&](const char* p, qsizetype len) {
        // Only the name's own bytes are compared, so "ab" also finds "abc"; a line too short to
        // hold the name is skipped.
        if (len < namePos + n || std::memcmp(p + namePos, Name.constData(), size_t(n)) != 0)
            return true;
        const QByteArray line(p, len);
        const QByteArray ketto = Trm_Ansi_Both(line.mid(kettoPos, 10));
        const QByteArray bamei = Trm_Ansi_Both(line.mid(namePos, 36));
        QString sexCD;
        if (hy) {
            // An HY line holds no sex code, so it is taken from the horse's UM record, or from its
            // SK record when the UM one gives none.
            sexCD = trimmedText(Get_UM_FieldA(Fnd_UM_Rec(QString::fromLatin1(ketto)), QStringLiteral("SexCD")));
            if (sexCD.isEmpty())
                sexCD = trimmedText(Get_SK_FieldA(Fnd_SK_Rec(QString::fromLatin1(ketto)), QStringLiteral("SexCD")));
        } else {
            sexCD = trimmedText(line.mid(10, 1));
        }
        // The age is RaceYear minus the number formed by the first four characters of KettoNum.
        const int age = RaceYear - numfmt::strToIntDef(QString::fromLatin1(ketto.left(4)), 0);
        // Only a line new to Result counts as added.
        if (Result.add(Chi_Result_Line(bamei, Cnv_SexCD_Name(sexCD), age, ketto)))
            ++added;
        return true;
    });
    return added;
}

void Sch_Uma_List(const QString& Name, bool Simple, int Age, int TodayYear, int RaceYear, ChiSearchResult& Result,
                  const std::function<void(int done, int total)>& fileDone)
{
    // The name is trimmed and compared in Shift-JIS; an empty name searches nothing and never
    // calls fileDone.
    const QByteArray name = Cnv_Uni_SJIS(Name.trimmed());
    if (name.isEmpty())
        return;
    // The folder is chosen from TodayYear, while the ages shown are counted from RaceYear.
    const ChiSearchPlan plan = Chi_Search_Plan(Simple, Age, TodayYear);
    QStringList files;
    Get_FileList(plan.folder, files, plan.mask, true);
    for (int i = 0; i < files.size(); ++i) {
        // Files with another extension are skipped but still counted for progress, so fileDone
        // runs once for every listed file.
        if (files[i].endsWith(plan.ext, Qt::CaseInsensitive))
            Sch_Uma_File(files[i], name, plan.kind, RaceYear, Result);
        if (fileDone)
            fileDone(i + 1, int(files.size()));
    }
}

QString Get_Chokyosi_Rdt(const QString& RaceDate, const QString& KettoNum)
{
    QString name, code;
    // The first ten characters of the latest run's entry give the year (4), month-day (4) and
    // racecourse (2) used to find its SE line.
    const QString run = Latest_Run_Entry(Get_URDidx(KettoNum), RaceDate);
    if (!run.isEmpty()) {
        const QByteArray se = Fnd_SE_RecByDayKetto(run.left(4), run.mid(4, 4), run.mid(8, 2), KettoNum);
        name = trimmedText(Get_SE_FieldA(se, QStringLiteral("ChokyosiRyakusyo")));
        code = trimmedText(Get_SE_FieldA(se, QStringLiteral("ChokyosiCode")));
    }
    // A missing or "00000" code with a known short name is looked up in the CH records by that
    // name.
    if ((code.isEmpty() || code == u"00000") && !name.isEmpty())
        code = trimmedText(Get_CH_FieldA(Fnd_CH_RecByName(name), QStringLiteral("ChokyosiCode")));
    if (code.isEmpty())
        code = QStringLiteral("00000");
    if (name.isEmpty())
        name = QStringLiteral("**");
    // The result is 8 bytes of name and 5 bytes of code, the split Chi_Add_Entrant applies to its
    // Trainer text.
    return Pad_SJIS_Right(name, 8) + Pad_SJIS_Right(code, 5);
}

bool Chk_Uma_Entry(const StringGridModel& Grid, const QString& KettoNum)
{
    // Row 0 is the header; column 4 holds the KettoNum.
    for (int r = 1; r < Grid.RowCount(); ++r)
        if (Grid.Cells(4, r).trimmed() == KettoNum)
            return true;
    return false;
}

void Chi_Free_Number(QStringList& Nums, const QString& Num)
{
    if (Nums.contains(Num))
        return;
    Nums << Num;
    Nums.sort();
}

ChiAddResult Chi_Add_Entrant(StringGridModel& Grid, QStringList& Nums, const QByteArray& ResultLine, const QString& Num,
                             const QString& Weight, const QString& Trainer)
{
    ChiAddResult out;
    const QString name = trimmedText(ResultLine.mid(0, 28));
    const QString sex = trimmedText(ResultLine.mid(28, 2));
    const QString age = trimmedText(ResultLine.mid(30, 2));
    const QString ketto = trimmedText(ResultLine.mid(35, 10));
    const QByteArray trainer = Cnv_Uni_SJIS(Trainer);
    // A horse already entered leaves the grid and the free numbers unchanged and returns its name
    // as the duplicate.
    if (Chk_Uma_Entry(Grid, ketto)) {
        out.duplicate = name;
        return out;
    }
    // On an empty grid, the single blank row under the header is filled instead of adding a row.
    if (!Grid.Cells(0, 1).isEmpty())
        Grid.setRowCount(Grid.RowCount() + 1);
    const int last = Grid.RowCount() - 1;
    // The jockey starts as "**" with code "00000"; the trainer bytes are cut at 8 and 5, as
    // Get_Chokyosi_Rdt built them.
    Grid.setRowCells(last, {Num.trimmed(), name, sex + age, Weight.trimmed(), ketto, QStringLiteral("**"),
                            QStringLiteral("00000"), trimmedText(trainer.mid(0, 8)), trimmedText(trainer.mid(8, 5))});
    // Sorting by the number column moves the new row, so it is found again afterwards by name;
    // with two equal names the first row wins.
    Srt_Grid_Asc(Grid, 0, false);
    Nums.removeOne(Num.trimmed());
    for (int r = 1; r < Grid.RowCount(); ++r)
        if (Grid.Cells(1, r) == name) {
            out.row = r;
            break;
        }
    return out;
}

QByteArray Chi_Remove_Entrant(StringGridModel& Grid, QStringList& Nums, int Row)
{
    if (Row < 1 || Row >= Grid.RowCount())
        return QByteArray();
    const QStringList row = gridRow(Grid, Row);
    // The number returns to the free list with "番", whatever mark the row carried.
    Chi_Free_Number(Nums, numberOf(row[0]) + u'番');
    const QByteArray sexAge = Cnv_Uni_SJIS(row[2]);
    // The row is turned back into a result line, so the removed horse can be listed again.
    const QByteArray line = padded(Cnv_Uni_SJIS(row[1]), 28) + padded(sexAge.mid(0, 2), 2) + padded(sexAge.mid(2, 2), 2)
                            + "   " + padded(Cnv_Uni_SJIS(row[4]), 10);
    // The last data row is cleared instead of deleted, so the grid always keeps one data row under
    // the header.
    if (Grid.RowCount() <= 2)
        Grid.setRowCells(1, {});
    else
        Del_GridRow(Grid, Row);
    return line;
}

QString Chi_Mark_Of(const QString& NumberCell)
{
    // Bytes 2-3 of the Shift-JIS cell are the full-width character after the two-digit number:
    // "03番" gives "番".
    return cp932::decode(Cnv_Uni_SJIS(NumberCell).mid(2, 2));
}

int Chi_Move_Entrant(StringGridModel& Grid, int Row, int Delta)
{
    const int other = Row + Delta;
    // Both rows must be data rows; 0 means nothing moved, and any other result is the row the
    // horse moved to.
    if (Row < 1 || other < 1 || Row >= Grid.RowCount() || other >= Grid.RowCount())
        return 0;
    QStringList x = gridRow(Grid, Row), y = gridRow(Grid, other);
    // The numbers stay with their rows; the marks (bytes 3-5) go with the horses.
    auto mark = [](const QString& cell) { return trimmedText(Cnv_Uni_SJIS(cell).mid(2, 3)); };
    const QString numX = numberOf(x[0]), numY = numberOf(y[0]);
    const QString markX = mark(x[0]), markY = mark(y[0]);
    y[0] = numX + markY;
    x[0] = numY + markX;
    Grid.setRowCells(Row, y);
    Grid.setRowCells(other, x);
    return other;
}

void Chi_Mark_Entrant(StringGridModel& Grid, int Row, QChar Mark)
{
    if (Row < 1 || Row >= Grid.RowCount())
        return;
    const QString cell = Grid.Cells(0, Row);
    const QString mark = Chi_Mark_Of(cell);
    QString next;
    // Marking toggles: the same mark returns to "番", and "番", "除" or "消" become the new mark plus
    // ">". "05番" marked 除 becomes "05除>", and marking 除 again gives "05番"; other marks are left
    // alone.
    if (mark == Mark)
        next = QStringLiteral("番");
    else if (mark == u"番" || mark == u"除" || mark == u"消")
        next = QString(Mark) + u'>';
    else
        return;
    Grid.setCells(0, Row, numberOf(cell) + next);
}

void Chi_Clear_Entrants(StringGridModel& Grid, QStringList& Nums)
{
    // The header plus one blank data row is left, and all 18 numbers are free again.
    Grid.setRowCount(2);
    Grid.setRowCells(1, {});
    Nums = Chi_All_Numbers();
}

void Chi_Setup_Grid(StringGridModel& Grid)
{
    // Columns 4, 6 and 8 carry the KettoNum, the jockey code and the trainer code; they get width
    // -1 and no heading.
    static const int widths[kChiCols] = {30, 125, 28, 28, -1, 55, -1, 55, -1};
    static const char16_t* const heads[kChiCols] = {u"馬番", u"馬名", u"性齢", u"斤量", u"", u"騎手", u"", u"調教師", u""};
    Grid.setColCount(kChiCols);
    Grid.setRowCount(2);
    Grid.setFixedRows(1);
    Grid.setFixedCols(0);
    for (int c = 0; c < kChiCols; ++c) {
        Grid.setColWidths(c, widths[c]);
        Grid.setCells(c, 0, QString::fromUtf16(heads[c]));
    }
    Grid.setRowCells(1, {});
}
