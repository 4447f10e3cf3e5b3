/*
 * Reads and compares the program version listed on the web host, and downloads files from it.
 * commaTextFields splits one decoded line; parseVersionList picks the QUORVEL row from the whole
 * list; isNewerVersion compares that row's version with kAppVersion. fetchVersionList goes through
 * a temporary copy in the program folder. downloadArchive makes a HEAD request before the GET.
 */
#include "app/version_check.h"

#include "app/settings.h"
#include "platform/cp932.h"
#include "platform/numfmt.h"
#include "store/globals.h"
#include "store/marks.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
// Control characters count as blanks, a zero byte too: a damaged file can hold one anywhere.
bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}
} // namespace

QStringList commaTextFields(const QString& line)
{
    QStringList out;
    const qsizetype n = line.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlank(line[i]))
            ++i;
    };
    skipBlanks();
    // Each turn adds exactly one field: 'a, "b ""c""",,d' gives a, b "c", an empty field and d. A
    // quote left open takes the rest of the line.
    while (i < n) {
        // Here line[i] is no blank, so each turn reads at least one character.
        QString field;
        if (line[i] == u'"') {
            ++i;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(line[i]) && line[i] != u',')
                ++i;
            field = line.mid(start, i - start);
        }
        out << field;
        skipBlanks();
        // One comma after a field, with blanks around it, is a single separator. A second comma
        // meets the unquoted branch, which stops at once and yields an empty field.
        if (i < n && line[i] == u',') {
            if (i + 1 == n)
                out << QString(); // a comma at the end leaves an empty last field
            ++i;
            skipBlanks();
        }
    }
    return out;
}

VersionRow parseVersionList(const QByteArray& list)
{
    // A zero byte is in no list the web host serves: the download or the page behind it is damaged.
    if (list.contains('\0')) {
        VersionRow row;
        row.damaged = true;
        return row;
    }
    // Lines may end in LF or CR LF, and the first matching row wins.
    for (QByteArray line : list.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QStringList f = commaTextFields(cp932::decode(line));
        if (f.value(0).trimmed().toUpper() != QLatin1String("QUORVEL"))
            continue;
        // f.value gives empty text for a field the row lacks.
        return {f.value(1).trimmed(), f.value(2).trimmed(), f.value(3).trimmed(), f.value(4).trimmed()};
    }
    return {};
}

bool isNewerVersion(const QString& listed)
{
    // The texts are compared as numbers, not as texts: listed "1.10" is 1.1, which is not newer
    // than "1.9".
    const float have = float(numfmt::strToFloatDef(kAppVersion, 0));
    return float(numfmt::strToFloatDef(listed, 0)) > have;
}

QString jvLinkVersionText(const QString& ver)
{
    auto part = [&](qsizetype from, qsizetype len) {
        return QString::number(numfmt::strToIntDef(ver.mid(from, len), 0));
    };
    // Parts beyond the text's end are empty and count 0: "49" shows as "49.0.0".
    return part(0, 2) + u'.' + part(2, 1) + u'.' + part(3, 1);
}

QString plainArchiveName(const QString& name)
{
    QString base = name;
    base.replace(u'\\', u'/');
    // Backslashes also count as separators, so "dir\\x.zip" gives "x.zip". Blanks are trimmed only
    // from the base name.
    base = base.mid(base.lastIndexOf(u'/') + 1).trimmed();
    if (base == u"." || base == u".." || base.contains(QChar(0)))
        return {};
    return base;
}

QString webHostFile(const QString& name)
{
    // Percent-encoding also encodes "/" and spaces, so the name stays a single path segment under
    // /quorvel/.
    return Get_WebHost() + QStringLiteral("/quorvel/") + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString versionListUrl()
{
    return webHostFile(QStringLiteral("updnote.csv"));
}

QString versionListCopy()
{
    return gExeDir + QStringLiteral("vchktmp.csv");
}

bool fetchVersionList(VersionRow& row)
{
    const QString copy = versionListCopy();
    const bool ok = Get_WebFile(versionListUrl(), copy);
    if (ok) {
        QFile f(copy);
        // A copy that cannot be opened still returns true, with an empty row.
        row = f.open(QIODevice::ReadOnly) ? parseVersionList(f.readAll()) : VersionRow{};
    }
    // The copy is removed whether or not the fetch succeeded.
    QFile::remove(copy);
    return ok;
}

DownloadOutcome downloadArchive(const QString& url, const QString& target, const http::Progress& progress)
{
    http::Options o;
    o.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    o.headers = {"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"};
    if (!http::head(url, o).ok)
        return DownloadOutcome::Failed;
    // The in-use check applies only when target already exists.
    if (QFileInfo::exists(target) && Chk_File_InUse(target))
        return DownloadOutcome::InUse;
    return http::getFile(url, target, o, progress) ? DownloadOutcome::Success : DownloadOutcome::Failed;
}
