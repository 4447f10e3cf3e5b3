/*
 * Implements the shared list helpers: trimmed fields as bytes or decoded text, birth-year file
 * lists, name forms for searches, sorts in a chosen direction, and grid filling.
 */
#include "lists/list_helpers.h"

#include "platform/stringgrid_model.h"
#include "store/filelist.h"
#include "store/globals.h"
#include "store/grid_sort.h"
#include "store/text_helpers.h"

QByteArray trimmedField(const QByteArray& line, const Field& f)
{
    return Trm_Ansi_Both(cutField(line, f));
}

QString fieldText(const QByteArray& line, const Field& f)
{
    return Cnv_SJIS_Uni(trimmedField(line, f));
}

QStringList Mk_BirthYear_FileList(const QString& kind, int FromAge, int ToAge, int thisYear)
{
    QStringList all;
    // For example, FromAge 2 and ToAge 4 list three folders, from thisYear - 4 up to thisYear - 2.
    // When FromAge is above ToAge the list is empty.
    for (int y = thisYear - ToAge; y <= thisYear - FromAge; ++y) {
        QStringList files;
        Get_FileList(gDataDir + kind + QStringLiteral("/%1/").arg(y, 4, 10, QChar(u'0')), files,
                     QStringLiteral("*.sdtn"), false);
        all += files;
    }
    return all;
}

QString Srch_Name_Input(const QString& typed)
{
    return Nrm_Kana_Name(Cnv_Str_FullWidth(typed.trimmed()));
}

QString Srch_NoSpaces(const QString& s)
{
    return Rep_SJIS_All(Rep_SJIS_All(s, QStringLiteral("　"), QString()), QStringLiteral(" "), QString());
}

void Srt_Grid_Dir(StringGridModel& grid, int col, bool numeric, bool asc)
{
    if (asc)
        Srt_Grid_Asc(grid, col, numeric);
    else
        Srt_Grid_Desc(grid, col, numeric);
}

void Put_Grid_Rows(StringGridModel& grid, const std::vector<QStringList>& rows)
{
    const int n = int(rows.size());
    const int first = grid.FixedRows();
    // A grid always keeps at least one data row, and that row is blanked so an empty result shows
    // as a blank row.
    grid.setRowCount(first + qMax(n, 1));
    for (int c = 0; c < grid.ColCount(); ++c)
        grid.setCells(c, first, QString());
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            grid.setCells(c, first + r, rows[size_t(r)].value(c));
}
