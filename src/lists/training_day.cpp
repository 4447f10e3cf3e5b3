/*
 * Builds the day lists of timed training runs. Sel_Day_Training keeps the whole lines of one day's
 * slope or woodchip file for the chosen centres. Mk_Day_Training_Row turns each line into a
 * 31-cell row, filled from the horse's UM line or, without one, from its SK, HY and dam's HN
 * lines. Cpy_TmpList and Del_DupRows drop repeated runs by the key of date, time and KettoNum. The
 * sorts read the untitled key columns that sit beside the shown ones.
 */
#include "lists/training_day.h"

#include "app/globals.h"
#include "lists/cho_kana.h"
#include "lists/list_helpers.h"
#include "lists/uma_search.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "platform/ui/cellpaint.h"
#include "store/breeding.h"
#include "store/code_tables.h"
#include "store/horsemaster.h"
#include "store/namesale.h"
#include "store/storefile.h"
#include "store/text_helpers.h"
#include "store/training.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// Columns of a day list.
enum DayCol {
    dDate = 0, dDateKey = 1, dTime = 4, dCentreKey = 6, dName = 7, dKetto = 8, dSexAge = 9, dSex = 10, dAge = 11,
    dTrainer = 12, dTrainerCode = 13, dKana = 14, dPrize = 17, dMakeDate = 29, dDataKubun = 30
};

// value() gives an empty string for a column the row lacks, so short rows read as empty cells.
QString cell(const QStringList& r, int c)
{
    return r.value(c).trimmed();
}

// The \x1f separator keeps fields from running together: time "1" with KettoNum "23" cannot match
// time "12" with KettoNum "3".
QString rowKey(const QStringList& r)
{
    return cell(r, dDate) + u'\x1f' + cell(r, dTime) + u'\x1f' + cell(r, dKetto);
}

// A MakeDate that is not a number counts as 0, so such a row loses to any row with a positive
// MakeDate.
int made(const QStringList& r)
{
    return numfmt::strToIntDef(cell(r, dMakeDate), 0);
}

// DataKubun "0" marks a deletion line; the duplicate passes drop these.
bool deleted(const QStringList& r)
{
    return cell(r, dDataKubun) == u"0";
}

} // namespace

// Each shown column is followed by the untitled key column that Srt_Day_Training reads for it, for
// example prize 17 with key 18 and 調教時計 19 with key 20.
std::vector<BrowseColumn> Day_Training_Columns(TrainingKind kind)
{
    const bool slope = kind == TrainingKind::Slope;
    // The prize holds the widest real career, 219876.5 (万), in the grid's 13-pixel face. The time
    // ("hh:mm", centred) gives up the pixels that keep the slope list's row whole beside a vertical
    // scroll bar.
    return {{u"日付", 75},   {u"", -1},     {u"曜日", 30},  {u"", -1},
            {u"時刻", 42},   {trainingValues(kind).centreHead, 40},
            {u"", -1},       {u"馬名", 170}, {u"", -1},     {u"性齢", 30},
            {u"", -1},       {u"", -1},     {u"調教師", 62}, {u"", -1},
            {u"", -1},       {u"所属", 32},  {u"", -1},     {u"賞金", 54},
            {u"", -1},       {u"調教時計", slope ? 145 : 420},
            {u"", -1},       {u"４Ｆ", 35},  {u"", -1},     {u"３Ｆ", 35},
            {u"", -1},       {u"２Ｆ", 35},  {u"", -1},     {u"１Ｆ", 35},
            {u"", -1},       {u"", -1},     {u"", -1}};
}

void Paint_Weekday_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                        QPainter& Canvas, int SortCol, BrowseCellLook (*look)(int col))
{
    // Header rows and every column but 2 take the browse look of their own column.
    if (ACol != 2 || ARow < Grid.FixedRows()) {
        Paint_Browse_Cell(Grid, ACol, ARow, Rect, State, Canvas, SortCol, 2, look(ACol));
        return;
    }
    // The weekday colour comes from the cell's own text, and the grid's font is set before the
    // text is drawn.
    CellStyle style = gridCellStyle(Grid, State, ACol, SortCol);
    style.align = Qt::AlignHCenter;
    style.font = Weekday_Text_Color(Grid.Cells(ACol, ARow));
    Canvas.setFont(Grid.font());
    Draw_GridCell(Canvas, Rect, Grid.Cells(ACol, ARow), style, gStgPos);
}

QStringList Mk_Day_Training_Row(TrainingKind kind, const TrainingLine& t, const QString& Year,
                                const ChoKanaTable& kana)
{
    // The first eight columns as in the horse window's tab, then this list's own.
    const QStringList tab = Mk_Uma_Training_Row(kind, t, QString());
    // Columns 0 to 6 come from the horse-tab row; every other cell starts empty until it is set
    // below.
    QStringList r(kDayTrainingCols);
    for (int c = 0; c <= 6; ++c)
        r[c] = tab[c];
    r[dKetto] = t.KettoNum;
    // The four laps fill pairs 21/22, 23/24, 25/26 and 27/28, which are 4F to 1F: a formatted
    // text, then the raw value as its key.
    r[19] = t.timesText;
    r[20] = t.HaronTime4;
    for (int i = 0; i < 4; ++i) {
        r[21 + 2 * i] = Fmt_Lap_Time(t.laps[i]);
        r[22 + 2 * i] = t.laps[i];
    }
    r[dMakeDate] = t.MakeDate;
    r[dDataKubun] = t.DataKubun;

    // The age is Year minus the birth year held in KettoNum's first four digits, for example
    // "2024" and "2021…" give 3; unreadable digits count as 0.
    const QString age = QString::number(numfmt::strToIntDef(Year, 0) - numfmt::strToIntDef(t.KettoNum.left(4), 0));
    r[dAge] = age;
    const QByteArray um = Fnd_UM_Rec(t.KettoNum);
    // Columns 16 and 18 are the codes and keys for shown columns 15 and 17.
    if (!um.isEmpty()) {
        auto f = [&](const char* name) { return lineField(um, Get_UM_FieldA, name); };
        r[dName] = f("Bamei");
        r[dSex] = f("SexCD");
        r[dSexAge] = Cnv_SexCD_Name(r[dSex]) + age;
        r[dTrainer] = f("ChokyosiRyakusyo");
        r[dTrainerCode] = f("ChokyosiCode");
        r[16] = f("TozaiCD");
        r[15] = Cnv_TozaiCD_Name(r[16]);
        const QByteArray prize = f("RuikeiSyutokuHeichi").toLatin1();
        r[dPrize] = Fmt_Prize_Man(prize);
        r[18] = Prize_Sort_Key(prize);
    } else {
        // Without a UM line, the trainer cells stay empty and the prize key -1 sorts below every
        // stored prize.
        const QByteArray sk = Fnd_SK_Rec(t.KettoNum);
        r[dPrize] = QStringLiteral("未登録");
        r[18] = QStringLiteral("-1");
        r[dSex] = lineField(sk, Get_SK_FieldA, "SexCD");
        r[dSexAge] = Cnv_SexCD_Name(r[dSex]) + age;
        r[dName] = lineField(Fnd_HY_Rec(t.KettoNum), Get_HY_FieldA, "Bamei");
        // With no HY name either, the name becomes the dam's name, "の" and the birth year, all in
        // brackets.
        if (r[dName].isEmpty()) {
            const QByteArray dam = Fnd_HN_Rec(lineField(sk, Get_SK_FieldA, "HansyokuNum2"));
            r[dName] = u'(' + lineField(dam, Get_HN_FieldA, "Bamei") + u'の' + t.KettoNum.left(4) + u')';
        }
    }
    // The kana key comes from the trainer code, which stays empty when the horse has no UM line.
    r[dKana] = kana.Get_ChoKana(r[dTrainerCode]);
    return r;
}

DayTrainingLines Sel_Day_Training(TrainingKind kind, const QString& Year, const QString& MonthDay, bool miho,
                                  bool ritto)
{
    const Layout& l = trainingLayout(kind);
    // Both field positions come from the HC layout for either kind and are looked up once; l gives
    // only the line length.
    static const Field date = HC_Layout().field(QStringLiteral("ChokyoDate"));
    static const Field centre = HC_Layout().field(QStringLiteral("TresenKubun"));
    const QString path = kind == TrainingKind::Slope ? Mk_HC_Path(Year, MonthDay) : Mk_WC_Path(Year, MonthDay);
    DayTrainingLines out;
    // A missing file returns fileFound false with no lines, which the window turns into
    // Day_Training_Missing_Text.
    out.fileFound = QFileInfo::exists(path);
    if (!out.fileFound)
        return out;
    // ChokyoDate is compared trimmed with yyyy + mmdd, so lines of other days in the file are
    // skipped.
    const QByteArray wanted = (Year + MonthDay).toLatin1();
    forEachWholeLine(path, l.lineLen(), [&](const QByteArray& line) {
        if (trimmedField(line, date) != wanted)
            return;
        const QByteArray c = trimmedField(line, centre);
        // Only centre codes "0" and "1" are ever kept, and each only when its flag is set.
        if ((c == "0" && miho) || (c == "1" && ritto))
            out.lines.push_back(QByteArray(line.constData(), line.size()));
    });
    return out;
}

void Srt_Day_Training_Date(StringGridModel& grid, TrainingKind kind, bool asc)
{
    // The minor keys are applied first and the centre key last, so the centre key decides the
    // order and the earlier passes break its ties.
    Srt_Grid_Dir(grid, dName, false, asc);
    Srt_Grid_Dir(grid, dTime, false, asc);
    Srt_Grid_Dir(grid, dDateKey, true, asc);
    Srt_Grid_Dir(grid, dCentreKey, trainingValues(kind).centreKeyNumeric, asc);
}

void Srt_Day_Training(StringGridModel& grid, TrainingKind kind, int col, bool asc)
{
    switch (col) {
    case dDate:
        Srt_Day_Training_Date(grid, kind, asc);
        break;
    case dTime:
    case dName:
        Srt_Grid_Dir(grid, col, false, asc);
        break;
    // The centre column sorts on its key column 6, numerically as the kind's values say.
    case 5:
        Srt_Grid_Dir(grid, dCentreKey, trainingValues(kind).centreKeyNumeric, asc);
        break;
    // Sex first, then age, so age decides the order and sex orders horses of one age.
    case dSexAge:
        Srt_Grid_Dir(grid, dSex, false, asc);
        Srt_Grid_Dir(grid, dAge, true, asc);
        break;
    // The trainer sorts on the kana key in 14, not on the code in 13.
    case dTrainer:
        Srt_Grid_Dir(grid, dKana, false, asc);
        break;
    default:
        // All other columns sort numerically on the key column to their right, for example 4F 21
        // on 22.
        Srt_Grid_Dir(grid, col + 1, true, asc);
        break;
    }
}

std::vector<QStringList> Cpy_TmpList(std::vector<QStringList> rows)
{
    const size_t n = rows.size();
    auto empty = [&](size_t i) { rows[i] = QStringList(kDayTrainingCols); };
    // Only adjacent rows are compared, so the rows must already be sorted on the key.
    for (size_t i = 1; i < n;) {
        const QStringList& prev = rows[i - 1];
        const QStringList& cur = rows[i];
        if (rowKey(prev) != rowKey(cur)) {
            ++i;
            continue;
        }
        // With MakeDates 3 and 5, the older row is emptied, and the newer one is emptied too if it
        // is a deletion.
        const int mp = made(prev), mc = made(cur);
        const bool dp = deleted(prev), dc = deleted(cur);
        // Advancing by one lets a kept newer row meet the next row with its key.
        if (mp < mc) {
            if (dc)
                empty(i);
            empty(i - 1);
            i += 1;
        } else if (mp == mc) {
            if (dc || dp)
                empty(i - 1);
            empty(i);
            i += 2;
        } else {
            if (dp)
                empty(i - 1);
            empty(i);
            i += 2;
        }
    }
    // Emptied rows have no date, so this drops them together with any deletions that are left.
    std::erase_if(rows, [](const QStringList& r) { return cell(r, dDate).isEmpty() || deleted(r); });
    return rows;
}

void Del_DupRows(std::vector<QStringList>& rows)
{
    // i does not advance after an erase, so one pass reduces a run; the outer loop repeats until a
    // pass removes nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 1; i < rows.size();) {
            if (rowKey(rows[i - 1]) != rowKey(rows[i])) {
                ++i;
                continue;
            }
            // The row with the smaller MakeDate goes, and on a tie the earlier row goes: MakeDates
            // 5, 7, 7 leave only the last row.
            rows.erase(rows.begin() + qsizetype(made(rows[i - 1]) > made(rows[i]) ? i : i - 1));
            changed = true;
        }
    }
}

QString Day_Training_Caption(TrainingKind kind, const QDate& day)
{
    const QString base = kind == TrainingKind::Slope ? QStringLiteral("坂路調教一覧") : QStringLiteral("ウッドチップ調教一覧");
    return base + QStringLiteral(" [") + Fmt_Date_Sep(day, QStringLiteral(".")) + u']';
}

QString Day_Training_Missing_Text(TrainingKind kind, const QString& Year, const QString& MonthDay)
{
    const QString what = kind == TrainingKind::Slope ? QStringLiteral("月の坂路調教データは")
                                                     : QStringLiteral("月のウッドチップ調教データは");
    // The month is read as a number, so MonthDay "0315" gives "3"; the text breaks its line with
    // \r\n.
    return Year + u'年' + QString::number(numfmt::strToIntDef(MonthDay.left(2), 0)) + what +
           QStringLiteral("\r\n登録されていません。");
}
