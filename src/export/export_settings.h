#pragma once
// The three export dialogs are one design; this table holds what differs between them, and the
// functions below their use of section FILE_OUT of the settings file.
#include <QString>
#include <QStringList>

struct ExportRaceFields;

enum class ExportKind { Pdf, Htm, Csv };

struct ExportFormat {
    const char* className;       // "TfrCsvWrite"; the form's object name drops the T
    const char* caption;
    const char* saveDialogName;
    const char* defaultSuffix;
    const char* filter;          // the save dialog's one filter
    const char* dirKey;          // folder of the last file written, ending in "/"
    const char* fileKey;         // full path of the last file written
    const char* inUseLastLine;   // last line of the in-use message
    bool htmOpen;                // HTML: the box that opens the written file
    bool lockClose;              // PDF: btnClose disabled while writing as well
    // What the dialog tells of the marks the writer left blank (ExportJob::unwrittenMarks).
    QString (*unwrittenMarksText)(const QString& file, const QStringList& marks);
};

const ExportFormat& exportFormat(ExportKind kind);

// Where the save dialog starts: the remembered folder (without its trailing "/") with the file
// name of the remembered file, or, when that folder is gone or was never set, the user's
// documents folder (else home; the program folder may be hidden under ~/.local/share) with
// currentName (the dialog's previous name, its proposed name at first).
struct SaveStart {
    QString folder;
    QString fileName;
};
SaveStart exportSaveStart(const ExportFormat& f, const QString& currentName);

// The file name proposed for a race (raceSaveName) with the format's extension.
QString exportProposedName(const ExportFormat& f, const ExportRaceFields& race);

// Remembers a chosen file: its folder with the trailing "/" and its full path. False when the
// settings file could not be read or written.
bool Wrt_Export_Keys(const ExportFormat& f, const QString& FileName);

// The box text for a chosen file that another program holds.
QString exportInUseText(const ExportFormat& f, const QString& FileName);

// The box text for a written file that could not be opened after the export.
QString exportOpenFailedText(const QString& FileName);
