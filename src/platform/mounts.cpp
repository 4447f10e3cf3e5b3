#include "platform/mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace mounts {

namespace {

constexpr qint64 kTableMaxSize = 4 << 20;

QString gFstab;
QString gMountinfo;

QString fstabPath()
{
    return gFstab.isEmpty() ? QStringLiteral("/etc/fstab") : gFstab;
}

QList<QByteArray> tableLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(kTableMaxSize).split('\n');
}

// A path field of the tables: blanks and backslashes are written as octal escapes ("\040").
QString unescaped(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field.mid(i + 1, 3).toInt(nullptr, 8) > 0) {
            out += char(field.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return QFile::decodeName(out);
}

// A folder as the system resolves it, without a trailing separator but for "/".
QString resolved(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool holds(const QString& point, const QString& dir)
{
    return point == u'/' || dir == point || dir.startsWith(point + u'/');
}

QList<Mount> mountedNow()
{
    QList<Mount> out;
    for (const QByteArray& line : tableLines(gMountinfo.isEmpty() ? QStringLiteral("/proc/self/mountinfo") : gMountinfo)) {
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf("-");
        if (f.size() < 5 || dash < 5)
            continue;
        out.append({unescaped(f[4]), unescaped(f.value(dash + 2))});
    }
    return out;
}

} // namespace

QString plannedPointOf(const QString& dir)
{
    // The table's own points are taken as written: resolving them would reach every share and
    // disk it names, and a share that does not answer would hold the start.
    const QString d = resolved(dir), written = QDir::cleanPath(dir);
    QString deepest;
    for (QByteArray line : tableLines(fstabPath())) {
        line = line.simplified();
        if (line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 2 || !f[1].startsWith('/'))
            continue;
        const QString point = QDir::cleanPath(unescaped(f[1]));
        if (point != u'/' && (holds(point, d) || holds(point, written)) && point.size() > deepest.size())
            deepest = point;
    }
    return deepest;
}

bool isMounted(const QString& point)
{
    const QString p = resolved(point);
    for (const Mount& m : mountedNow())
        if (m.point == p)
            return true;
    return false;
}

Mount holderOf(const QString& dir)
{
    const QString d = resolved(dir);
    Mount deepest;
    for (const Mount& m : mountedNow())
        if (holds(m.point, d) && m.point.size() >= deepest.point.size())
            deepest = m;
    return deepest;
}

QString plannedTable()
{
    return fstabPath();
}

void setTables(const QString& fstab, const QString& mountinfo)
{
    gFstab = fstab;
    gMountinfo = mountinfo;
}

} // namespace mounts
