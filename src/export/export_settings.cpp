/*
 * Reads and writes the remembered save locations of the three export dialogs in section FILE_OUT,
 * and builds their proposed names and box texts. Each function takes the dialog's row of the
 * format table, found by exportFormat.
 */
#include "export/export_settings.h"

#include "export/export_job.h"

#include "platform/inifile.h"
#include "platform/inipath.h"
#include "platform/savename.h"
#include "platform/shellfolder.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/marks.h"

#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("FILE_OUT");

// Rows are in ExportKind order (Pdf, Htm, Csv). exportFormat indexes this array by the enum's
// value, so reordering either one swaps the dialogs' settings.
const ExportFormat kFormats[] = {
    {"TfrPdfWrite", "出馬表をPDF出力", "SaveDialog1", "pdf", "PDFファイル (*.pdf)", "pdf_dir", "pdf_sfile",
     "PDFデータの出力を中止します。", false, true, marksNotDrawnText},
    {"TfrHtmWrite", "出馬表をHTML出力", "SaveDialog1", "html", "HTMLファイル (*.html *.htm)", "htm_dir", "htm_sfile",
     "HTMLデータの出力を中止します。", true, false, marksNotDrawnText},
    {"TfrCsvWrite", "出馬表をCSV出力", "svDlgCSVFile", "csv", "CSVファイル (*.csv)", "csv_dir", "csv_sfile",
     "CSVデータの出力を中止します。", false, false, marksNotWrittenText},
};

QString withoutTrailingSlash(QString dir)
{
    // Only a path longer than one character loses its slash, so "/home/u/" becomes "/home/u" while
    // the root "/" stays.
    if (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

} // namespace

const ExportFormat& exportFormat(ExportKind kind)
{
    return kFormats[int(kind)];
}

SaveStart exportSaveStart(const ExportFormat& f, const QString& currentName)
{
    const IniFile ini(settingsFilePath());
    const QString dir = pathFromIni(folderReading(ini, kSection, QString::fromLatin1(f.dirKey)), IniPathKind::Folder);
    const QString file = pathFromIni(ini.readString(kSection, QString::fromLatin1(f.fileKey)));
    // An empty or vanished folder falls back to the documents folder; the remembered file name is
    // used only together with its own folder.
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return {withoutTrailingSlash(dir), QFileInfo(file).fileName()};
    // The previous name may be a path into the folder that went.
    return {withoutTrailingSlash(Get_SpecialFolder(kDocumentsFolder)), QFileInfo(currentName).fileName()};
}

QString exportProposedName(const ExportFormat& f, const ExportRaceFields& race)
{
    return raceSaveName(race.stxtRDate, race.stxtCrs, race.stxtRnum, QString::fromLatin1(f.defaultSuffix));
}

bool Wrt_Export_Keys(const ExportFormat& f, const QString& FileName)
{
    IniFile ini = settingsFile();
    if (!ini.loaded())
        return false;
    // The folder is the path up to and including its last "/". A name without "/" stores an empty
    // folder, since lastIndexOf gives -1 and left(0) is empty.
    ini.writeString(kSection, QString::fromLatin1(f.dirKey), pathToIni(FileName.left(FileName.lastIndexOf(u'/') + 1)));
    ini.writeString(kSection, QString::fromLatin1(f.fileKey), pathToIni(FileName));
    return ini.save();
}

QString exportInUseText(const ExportFormat& f, const QString& FileName)
{
    return FileName + QStringLiteral("\r\nこのファイルは別のアプリケーションで開かれているため、\r\n")
           + QString::fromUtf8(f.inUseLastLine);
}

QString exportOpenFailedText(const QString& FileName)
{
    return FileName + QStringLiteral("\r\nファイルを開けませんでした。\r\n"
                                     "ファイルを開くプログラム（xdg-open）を確認してください。");
}
