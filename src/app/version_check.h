#pragma once
// The program's version, the version list on the web host and the newest-version download, as
// functions the version windows and the start-up check call.
#include "platform/http.h"
#include "project_info.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's own version.
inline const QString kAppVersion = QStringLiteral(QV_VERSION);

// The fields of a line by the comma-text rule: fields are separated by commas, and also by blanks
// outside double quotes; a field in double quotes may hold commas and blanks ("" is a quote).
// A blank is a space or any control character, a zero byte too.
QStringList commaTextFields(const QString& line);

// The product row of the version list (Shift-JIS text): the first line whose first field, without
// blanks at both ends and in capitals, is QUORVEL. Its fields without blanks at both ends; a
// missing row or field gives empty text. A list that holds a zero byte is damaged: it gives no row.
struct VersionRow {
    QString version; // field 1
    QString archive; // field 2: file name of the archive on the web host
    QString date;    // field 3: publication date
    QString size;    // field 4: size of the archive in MB
    bool damaged = false;
};
VersionRow parseVersionList(const QByteArray& list);

// True when a listed version is newer than the program's: both as single-precision numbers
// with "." as decimal point, a text that is no number counting as 0.
bool isNewerVersion(const QString& listed);

// JV-Link's four-digit version text as shown: characters 1-2, 3 and 4 as numbers ("0490" is
// "4.9.0"), a part that is no number as 0.
QString jvLinkVersionText(const QString& ver);

// The archive name reduced to its plain base name; empty when nothing usable is left ("", "."
// or ".."), which makes the download fail.
QString plainArchiveName(const QString& name);

// The address of a file in the program's folder on the web host.
QString webHostFile(const QString& name);

// The version list's address and its local copy.
QString versionListUrl();
QString versionListCopy();

// Downloads the version list into its local copy and returns its product row, removing the copy
// again; false when the list could not be fetched.
bool fetchVersionList(VersionRow& row);

enum class DownloadOutcome { Success, InUse, Failed };
// The archive at url into target: a HEAD request first; an existing target that another program
// holds is left alone (InUse); otherwise the body goes to a temporary file beside target, which
// replaces target only after a complete 2xx answer.
DownloadOutcome downloadArchive(const QString& url, const QString& target, const http::Progress& progress);
