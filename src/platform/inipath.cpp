#include "platform/inipath.h"

#include "platform/cp932.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

const QString kScheme = QStringLiteral("file:");

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The value trim of the settings file, a "\" read as a separator, CP932 and the line itself all
// give the path back.
bool carriedPlain(const QString& path)
{
    if (path.startsWith(kScheme, Qt::CaseInsensitive) || path.contains(u'\\') || path.contains(u'\r')
        || path.contains(u'\n'))
        return false;
    if (!path.isEmpty() && (isBlank(path.front()) || isBlank(path.back())))
        return false;
    return cp932::decode(cp932::encode(path)) == path;
}

// Whether info is what a part of a path may be: a folder, or for the last part of a file's path
// anything but a folder.
bool fits(const QFileInfo& info, bool folder)
{
    return folder ? info.isDir() : info.exists() && !info.isDir();
}

// Appends to `found` the existing paths at + "/" + parts[i..], each part the entry of that name
// in its folder or one whose name has the same CP932 form; stops once two are found. Folders
// along the path, and for a folder's path at its end.
void findSameCp932Form(const QString& at, const QStringList& parts, qsizetype i, IniPathKind kind, QStringList& found)
{
    if (found.size() > 1)
        return;
    if (i == parts.size()) {
        found.append(at);
        return;
    }
    const QString& part = parts[i];
    if (part.isEmpty() || part == u"." || part == u"..") {
        findSameCp932Form(at + u'/' + part, parts, i + 1, kind, found);
        return;
    }
    const bool folder = i + 1 < parts.size() || kind == IniPathKind::Folder;
    const QString base = at.isEmpty() ? QStringLiteral("/") : at;
    QStringList names;
    if (fits(QFileInfo(at + u'/' + part), folder))
        names.append(part);
    // Another name has the same CP932 form only where this one holds a letter beyond ASCII or a
    // "?": the folder need not be listed otherwise.
    const QByteArray want = cp932::encode(part);
    const bool ascii = std::all_of(want.begin(), want.end(), [](char c) { return c > 0 && c != '?'; });
    if (!ascii)
        for (const QString& name :
             QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (name != part && cp932::encode(name) == want && fits(QFileInfo(at + u'/' + name), folder))
                names.append(name);
    for (const QString& name : names)
        findSameCp932Form(at + u'/' + name, parts, i + 1, kind, found);
}

// The one existing path whose every part is the entry of that name in its folder or one whose
// name has the same CP932 form; empty when there is none or more than one. A relative path is
// looked up from the working folder.
QString sameCp932Form(const QString& path, IniPathKind kind)
{
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/');
    QStringList found;
    findSameCp932Form(absolute ? QString() : QStringLiteral("."), parts, absolute ? 1 : 0, kind, found);
    if (found.size() != 1)
        return QString(); // two candidates: neither is taken for the one meant
    return absolute ? found[0] : found[0].mid(2);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The path a file URL names: "//" and an empty host or localhost before an absolute path. Nothing
// for another host, whose folders this program cannot reach, or for bytes that are no UTF-8 text.
// A "%" not followed by two hex digits stands for itself.
std::optional<QString> urlPath(const QString& value)
{
    QString rest = value.mid(kScheme.size());
    if (rest.startsWith(QStringLiteral("//"))) {
        const qsizetype slash = rest.indexOf(u'/', 2);
        if (slash < 0)
            return std::nullopt;
        const QString host = rest.mid(2, slash - 2);
        if (!host.isEmpty() && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        rest = rest.mid(slash);
    }
    const QByteArray in = rest.toUtf8();
    QByteArray bytes;
    bytes.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const int high = in[i] == '%' && i + 2 < in.size() ? hexDigit(in[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(in[i + 2]) : -1;
        if (low < 0) {
            bytes.append(in[i]);
            continue;
        }
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString path = utf8(bytes);
    if (utf8.hasError() || bytes.contains('\0'))
        return std::nullopt;
    return path;
}

} // namespace

QString pathToIni(const QString& path)
{
    if (carriedPlain(path))
        return path;
    return kScheme + (path.startsWith(u'/') ? QStringLiteral("//") : QString())
        + QString::fromLatin1(path.toUtf8().toPercentEncoding("/"));
}

QString pathFromIni(const QString& value, IniPathKind kind, bool* sibling)
{
    if (sibling)
        *sibling = false;
    QString path;
    if (value.startsWith(kScheme, Qt::CaseInsensitive)) {
        path = urlPath(value).value_or(QString());
    } else {
        path = value;
        path.replace(u'\\', u'/');
        // A value written by hand as a shell would take it: "~" is the user's home folder.
        if (path == u'~' || path.startsWith(QStringLiteral("~/")))
            path = QDir::homePath() + path.mid(1);
        if (!path.isEmpty() && !QFileInfo::exists(path)) {
            const QString found = sameCp932Form(path, kind);
            if (!found.isEmpty() && found != path) {
                path = found;
                if (sibling)
                    *sibling = true;
            }
        }
    }
    if (kind == IniPathKind::Folder && !path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString folderReading(const IniFile& ini, const QString& section, const QString& key)
{
    const QStringList readings = ini.readings(section, key);
    const auto there = [](const QString& value) {
        bool sibling = false;
        const QString path = pathFromIni(value, IniPathKind::Folder, &sibling);
        return !path.isEmpty() && !sibling && QFileInfo(path).isDir();
    };
    if (readings.size() == 2 && !there(readings[0]) && there(readings[1]))
        return readings[1];
    return readings[0];
}
