/*
 * Builds the market price list from the stored sale lines (HS). Set_YearList gathers the years of
 * sale first days, Set_SaleNameList the markets of one year, and Ld_SalesList turns a year's sale
 * lines into grid rows. Ld_SalesList writes only the cells a sale line holds, then fill passes
 * look up tables by key columns of the rows to add names, sex and age, status, prize and breeder,
 * and a last loop labels rows still without a name. Srt_Sales maps a header column to the key
 * column it sorts by.
 */
#include "lists/sales_list.h"

#include "lists/list_helpers.h"
#include "lists/uma_search.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "store/code_tables.h"
#include "store/grid_sort.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/namesale.h"
#include "store/text_helpers.h"

#include <QSet>

#include <set>

namespace {

// Resolves a field of the HS layout by name once and keeps it in a static table, so the per-line
// callbacks below do not search the layout on every line.
const Field& hsField(const char* name)
{
    static QHash<QByteArray, Field> fields;
    auto it = fields.find(name);
    if (it == fields.end())
        it = fields.insert(name, HS_Layout().field(QString::fromLatin1(name)));
    return *it;
}

// The sale files of the birth years year - 3 .. year that exist.
template <class Fn>
void forEachSaleLine(int year, Fn&& fn)
{
    // Four files per year, e.g. year 2024 reads HS2021 to HS2024, since a sale year's lines can
    // sit in the files of several birth years.
    for (int y = year - 3; y <= year; ++y)
        forEachWholeLine(gDataDir + QStringLiteral("HS/HS%1.sdtn").arg(y), HS_Layout().lineLen(), fn);
}

} // namespace

// The year is the first four characters of FromDate, trimmed, and blank years are skipped. The
// std::set drops duplicates and keeps the years in ascending byte order.
QStringList Set_YearList()
{
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("HS/"), files, QStringLiteral("*.sdtn"), false);
    const Field& from = hsField("FromDate");
    std::set<QByteArray> years;
    for (const QString& path : files)
        forEachWholeLine(path, HS_Layout().lineLen(), [&](const QByteArray& line) {
            const QByteArray y = Trm_Ansi_Both(cutField(line, from).left(4));
            if (!y.isEmpty())
                years.insert(y);
        });
    QStringList out;
    for (const QByteArray& y : years)
        out << QString::fromLatin1(y);
    return out;
}

// The first entry is always kAllSales. A year that does not parse to a positive number gives that
// entry alone.
QStringList Set_SaleNameList(const QString& year)
{
    QStringList out{kAllSales};
    const int y = numfmt::strToIntDef(year, 0);
    if (y <= 0)
        return out;
    const QByteArray yy = year.trimmed().toLatin1();
    // The set keeps each market once, in the order its first line is met.
    QSet<QByteArray> seen;
    forEachSaleLine(y, [&](const QByteArray& line) {
        if (!trimmedField(line, hsField("FromDate")).startsWith(yy))
            return;
        const QByteArray name = trimmedField(line, hsField("SaleName"));
        if (!seen.contains(name)) {
            seen.insert(name);
            out << Cnv_SJIS_Uni(name);
        }
    });
    return out;
}

int Ld_SalesList(StringGridModel& grid, const QString& year, const QString& sale, SalesTables& t, int thisYear,
                 const std::function<void()>& step)
{
    // The grid is emptied first, so an invalid year or a year without matching lines leaves an
    // empty grid and returns 0.
    Put_Grid_Rows(grid, {});
    const int y = numfmt::strToIntDef(year, 0);
    if (y <= 0)
        return 0;
    const QByteArray yy = year.trimmed().toLatin1();
    const bool all = sale == kAllSales;
    const QByteArray saleName = Cnv_Uni_SJIS(sale);
    std::vector<QStringList> rows;
    forEachSaleLine(y, [&](const QByteArray& line) {
        const QByteArray from = trimmedField(line, hsField("FromDate"));
        if (Trm_Ansi_Both(from.left(4)) != yy)
            return;
        const QByteArray name = trimmedField(line, hsField("SaleName"));
        if (!all && name != saleName)
            return;
        // Only the first six characters of Price are read, and a price that does not parse counts
        // as 0.
        const int price = numfmt::strToIntDef(trimmedField(line, hsField("Price")).left(6), 0);
        const QString barei = fieldText(line, hsField("Barei"));
        QStringList row(kSalesCols);
        row[0] = Cnv_SJIS_Uni(name);
        row[1] = fieldText(line, hsField("SaleCode"));
        // The shown day is "MM.DD", e.g. FromDate "20240710" gives "07.10". Column 3 keeps the
        // whole date for the sort.
        row[2] = QString::fromLatin1(from.mid(4, 2) + '.' + from.mid(6, 2));
        row[3] = QString::fromLatin1(from);
        row[5] = fieldText(line, hsField("KettoNum"));
        row[6] = row[7] = barei;
        // Column 8 shows "--" for no price, so column 9 holds the plain number as its sort key.
        row[8] = price == 0 ? QStringLiteral("--") : QString::number(price) + u' ';
        row[9] = QString::number(price);
        row[18] = fieldText(line, hsField("HansyokuFNum"));
        row[20] = fieldText(line, hsField("HansyokuMNum"));
        rows.push_back(row);
    });
    const int n = int(rows.size());
    if (n == 0)
        return 0;
    Put_Grid_Rows(grid, rows);
    rows = {};
    // Adapts the void step to the bool callback Fill_Pass takes. It always answers true, so no
    // pass ends early.
    const auto go = [&] {
        step();
        return true;
    };
    // Each of the two breeder numbers in columns 18 and 20 gets its name written one column to the
    // left.
    for (int key : {18, 20})
        Fill_Pass(grid, key, t.hn, [&](int r, const LookupEntry& e) { grid.setCells(key - 1, r, e.text(1)); }, go);
    // Set_UmaInfo: from the offspring line, then from the horse line, then the unnamed foals.
    const auto sexAge = [&](int r, const QString& sexCD) {
        // The age comes from the birth year at the start of the KettoNum, e.g. thisYear 2025 and
        // "2022104567" give 3.
        const int age = thisYear - numfmt::strToIntDef(grid.Cells(5, r).trimmed().left(4), 0);
        grid.setCells(10, r, Cnv_SexCD_Name(sexCD) + QString::number(age));
        grid.setCells(11, r, sexCD);
        grid.setCells(12, r, QString::number(age));
    };
    // Offspring lines come first: they set "未登" with status key 2 and prize key -1, and put the
    // breeder key into column 22 for the last pass.
    Fill_Pass(grid, 5, t.sk, [&](int r, const LookupEntry& e) {
        sexAge(r, e.text(1));
        grid.setCells(13, r, QStringLiteral("未登"));
        grid.setCells(14, r, QStringLiteral("2"));
        grid.setCells(16, r, QStringLiteral("-1"));
        grid.setCells(22, r, e.text(2));
    }, go);
    // Runs after the offspring pass, so a horse line overwrites name, sex, age, status and prize
    // wherever one exists.
    Fill_Pass(grid, 5, t.um, [&](int r, const LookupEntry& e) {
        grid.setCells(4, r, e.text(4));
        sexAge(r, e.text(1));
        const QString del = e.text(2);
        grid.setCells(13, r, del == u"1" ? QStringLiteral("抹消") : QStringLiteral("現役"));
        grid.setCells(14, r, del);
        grid.setCells(15, r, Fmt_Prize_Man(e.bytes(3)) + u' ');
        grid.setCells(16, r, Prize_Sort_Key(e.bytes(3)));
    }, go);
    // Only rows still without a name reach the HY look-up. Column 19 holds the name filled from
    // column 20, which gives labels such as "(name の2022)".
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        step();
        if (!grid.Cells(4, r).isEmpty())
            continue;
        const QString ketto = grid.Cells(5, r).trimmed();
        const QByteArray hy = Fnd_HY_Rec(ketto);
        if (!hy.isEmpty()) {
            grid.setCells(4, r, lineField(hy, Get_HY_FieldA, "Bamei"));
        } else {
            grid.setCells(4, r, u'(' + grid.Cells(19, r).trimmed() + u'の' + ketto.left(4) + u')');
            grid.setCells(13, r, QStringLiteral("----"));
            grid.setCells(14, r, QStringLiteral("3"));
        }
    }
    // Must follow the offspring pass, which is what fills column 22.
    Fill_Pass(grid, 22, t.br, [&](int r, const LookupEntry& e) { grid.setCells(21, r, e.text(1)); }, go);
    Srt_Grid_Asc(grid, 3, true);
    return n;
}

void Srt_Sales(StringGridModel& grid, GridSort s)
{
    switch (s.col) {
    // These shown columns sort by the key column to their right, e.g. column 8 ("--" or a price)
    // by column 9.
    case 2: case 6: case 8: case 13: case 15:
        Srt_Grid_Dir(grid, s.col + 1, true, s.asc);
        break;
    case 10:
        // By sex, and by age within one sex.
        Srt_Grid_Dir(grid, 12, true, s.asc);
        Srt_Grid_Dir(grid, 11, true, s.asc);
        break;
    default:
        Srt_Grid_Dir(grid, s.col, false, s.asc);
    }
}
