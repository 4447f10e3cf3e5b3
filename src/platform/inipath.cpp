#include "platform/inipath.h"

#include "platform/cp932.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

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
    if (path.startsWith(kScheme) || path.contains(u'\\') || path.contains(u'\r') || path.contains(u'\n'))
        return false;
    if (!path.isEmpty() && (isBlank(path.front()) || isBlank(path.back())))
        return false;
    return cp932::decode(cp932::encode(path)) == path;
}

// The path whose every component is the entry of that name in its folder or, when there is none,
// the one entry whose name has the same CP932 form; empty when a component has no such entry or
// several. A relative path is looked up from the working folder.
QString sameCp932Form(const QString& path)
{
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/');
    QString at = absolute ? QString() : QStringLiteral(".");
    for (qsizetype i = absolute ? 1 : 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString exact = at + u'/' + part;
        if (part.isEmpty() || QFileInfo::exists(exact)) {
            at = exact;
            continue;
        }
        const QByteArray want = cp932::encode(part);
        const QDir folder(at.isEmpty() ? QStringLiteral("/") : at);
        QString found;
        for (const QString& name :
             folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (cp932::encode(name) != want)
                continue;
            if (!found.isEmpty())
                return QString(); // two candidates: neither is taken for the one meant
            found = name;
        }
        if (found.isEmpty())
            return QString();
        at = exact.chopped(part.size()) + found;
    }
    return absolute ? at : at.mid(2);
}

} // namespace

QString pathToIni(const QString& path)
{
    if (carriedPlain(path))
        return path;
    return kScheme + (path.startsWith(u'/') ? QStringLiteral("//") : QString())
        + QString::fromLatin1(path.toUtf8().toPercentEncoding("/"));
}

QString pathFromIni(const QString& value, IniPathKind kind)
{
    QString path;
    if (value.startsWith(kScheme)) {
        QByteArray rest = value.mid(kScheme.size()).toUtf8();
        if (rest.startsWith("//"))
            rest.remove(0, 2);
        path = QString::fromUtf8(QByteArray::fromPercentEncoding(rest));
    } else {
        path = value;
        path.replace(u'\\', u'/');
        if (!path.isEmpty() && !QFileInfo::exists(path)) {
            const QString found = sameCp932Form(path);
            if (!found.isEmpty())
                path = found;
        }
    }
    if (kind == IniPathKind::Folder && !path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}
