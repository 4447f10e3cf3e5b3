/*
 * Turns a totals grid into CSV bytes and keeps the save dialog's folder and file name in the
 * settings. csvLayout gives each tab a header and the grid columns to write. csvValue trims and
 * quotes each cell, and shkCsvBytes joins the cells with CR LF and encodes the text to code page
 * 932. shkSaveStart reads the same FILE_OUT keys that Wrt_ShuOut_Ini writes, so the folder of one
 * save becomes where the next dialog starts.
 */
#include "rating/ui/shk_csv.h"

#include "platform/cp932.h"
#include "platform/inifile.h"
#include "platform/inipath.h"
#include "platform/shellfolder.h"
#include "store/globals.h"
#include "store/ini_write.h"

#include <QFileInfo>
#include <QList>

namespace {

// cols lists grid column indexes in output order, one per header field: 13 for the race grid and
// 10 for each tally grid.
struct CsvLayout {
    QString header;
    QList<int> cols;
};

// By the grid of the tab, in the order of ShkGrid.
const CsvLayout& csvLayout(ShkGrid tab)
{
    // The list is built on the first call and indexed by the ShkGrid value, so the entries must
    // stay in enum order.
    static const QList<CsvLayout> layouts = [] {
        const QString tail = QStringLiteral(",レース数,的中数,軸連率,的中率,購入,払戻,収支,回収率,最高配当");
        const QList<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        const QList<int> eleven{0, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        return QList<CsvLayout>{
            {QStringLiteral("日付,場名,No,レース名,頭,距離,状,点,軸,当,配当,収支,回収率"),
             {0, 1, 3, 4, 5, 6, 9, 11, 12, 13, 14, 15, 16}},
            {QStringLiteral("年") + tail, ten},
            {QStringLiteral("年月") + tail, eleven},
            {QStringLiteral("日付") + tail, ten},
            {QStringLiteral("競馬場") + tail, eleven},
            {QStringLiteral("クラス") + tail, eleven},
            {QStringLiteral("距離") + tail, eleven},
            {QStringLiteral("区分") + tail, eleven},
        };
    }();
    return layouts[int(tab)];
}

QString csvValue(const QString& cell)
{
    qsizetype b = 0, e = cell.size();
    // Every character at or below space, control characters included, is cut from both ends. For
    // example, "  a,b\t" becomes a,b and is then quoted.
    while (b < e && cell.at(b).unicode() <= ' ')
        ++b;
    while (e > b && cell.at(e - 1).unicode() <= ' ')
        --e;
    QString v = cell.mid(b, e - b);
    if (v.contains(u',') || v.contains(u'"') || v.contains(u'\r') || v.contains(u'\n'))
        v = u'"' + v.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return v;
}

} // namespace

QByteArray shkCsvBytes(ShkGrid Tab, const StringGridModel& Grid)
{
    const CsvLayout& l = csvLayout(Tab);
    QString text = l.header + QStringLiteral("\r\n");
    // The fixed rows are skipped because the layout supplies the header line.
    for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r) {
        QStringList values;
        for (int c : l.cols)
            values << csvValue(Grid.Cells(c, r));
        text += values.join(u',') + QStringLiteral("\r\n");
    }
    return cp932::encode(text);
}

ShkSaveStart shkSaveStart(const QString& previousName)
{
    const IniFile ini(settingsFilePath());
    const QString dir =
        pathFromIni(folderReading(ini, QStringLiteral("FILE_OUT"), QStringLiteral("shu_dir")), IniPathKind::Folder);
    const QString file = pathFromIni(ini.readString(QStringLiteral("FILE_OUT"), QStringLiteral("shu_sfile")));
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return {dir, QFileInfo(file).fileName()};
    return {Get_SpecialFolder(kDocumentsFolder), previousName};
}

QString shkProposedName(const QString& tabCaption, const StringGridModel& races)
{
    QString first, last;
    for (int r = races.FixedRows(); r < races.RowCount(); ++r) {
        // Days are compared as text, which for yyyymmdd gives date order: 20240106 sorts before
        // 20240203.
        const QString day = races.Cells(0, r).trimmed().left(8);
        if (day.isEmpty())
            continue;
        if (first.isEmpty() || day < first)
            first = day;
        if (day > last)
            last = day;
    }
    if (first.isEmpty())
        return QString();
    return first + (last == first ? QString() : u'-' + last) + tabCaption.trimmed() + QStringLiteral(".csv");
}

bool Wrt_ShuOut_Ini(const QString& FileName)
{
    // A name with no '/' gives an empty folder. If writing shu_dir fails, && skips shu_sfile.
    return Wrt_Ini_Str(QStringLiteral("FILE_OUT"), QStringLiteral("shu_dir"),
                       pathToIni(FileName.left(FileName.lastIndexOf(u'/') + 1)))
           && Wrt_Ini_Str(QStringLiteral("FILE_OUT"), QStringLiteral("shu_sfile"), pathToIni(FileName));
}
