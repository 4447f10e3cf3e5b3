#include "store/paths.h"

#include "platform/numfmt.h"
#include "store/globals.h"
#include "store/storefile.h"

#include <QDir>
#include <QFileInfo>

const QStringList& recordFolderNames()
{
    static const QStringList names = {
        QStringLiteral("TK"), QStringLiteral("RA"), QStringLiteral("SE"), QStringLiteral("UM"), QStringLiteral("BN"),
        QStringLiteral("BR"), QStringLiteral("CH"), QStringLiteral("HR"), QStringLiteral("KS"), QStringLiteral("HN"),
        QStringLiteral("SK"), QStringLiteral("CK"), QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("O3"),
        QStringLiteral("O4"), QStringLiteral("O5"), QStringLiteral("O6"), QStringLiteral("BB"), QStringLiteral("FK"),
        QStringLiteral("WF"), QStringLiteral("RC"), QStringLiteral("HY"), QStringLiteral("HC"), QStringLiteral("HS"),
        QStringLiteral("DM"), QStringLiteral("TM"), QStringLiteral("SD"), QStringLiteral("WC"),
    };
    return names;
}

void makeRecordFolders(const QString& dataDir)
{
    QDir dir;
    if (!QFileInfo::exists(dataDir) && !dir.mkpath(dataDir))
        throw StoreError(dataDir, QStringLiteral("cannot create folder"));
    for (const QString& name : recordFolderNames()) {
        const QString path = QDir(dataDir).filePath(name);
        if (!QFileInfo::exists(path) && !dir.mkdir(path))
            throw StoreError(path, QStringLiteral("cannot create folder"));
    }
}

namespace storepath {

bool isCode(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')))
            return false;
    }
    return true;
}

QString part(const QString& s, int take, bool& ok)
{
    const QString p = take > 0 ? s.left(take) : s;
    if ((take > 0 && p.size() < take) || !isCode(p)) {
        ok = false;
        return QString();
    }
    return p;
}

int jyoNumber(const QString& jyoCD)
{
    return numfmt::strToIntDef(jyoCD, 0);
}

QString jyoLetter(const QString& jyoCD)
{
    const int n = jyoNumber(jyoCD);
    return n >= 1 && n <= 10 ? QStringLiteral("0") : n > 10 ? QStringLiteral("A") : QStringLiteral("B");
}

QString jyoGroup(const QString& jyoCD)
{
    const int n = jyoNumber(jyoCD);
    return n >= 1 && n <= 10 ? numfmt::zeroPad(n, 2) : n > 10 ? QStringLiteral("0A") : QStringLiteral("0B");
}

QString monthFile(const char* type, const QString& Year, const QString& MonthDay)
{
    bool ok = true;
    const QString y = part(Year, 0, ok);
    const QString mm = part(MonthDay, 2, ok);
    const QString t = QString::fromLatin1(type);
    return build(ok, QStringLiteral("%1/%2/%1%2%3.sdt").arg(t, y, mm));
}

QString dayFile(const char* type, const QString& Year, const QString& MonthDay, const QString& group, const char* ext)
{
    bool ok = true;
    const QString y = part(Year, 0, ok);
    const QString mm = part(MonthDay, 2, ok);
    const QString md = part(MonthDay, 0, ok);
    return build(ok, QStringLiteral("%1/%2/%3/%1%2%4%5.%6")
                         .arg(QLatin1String(type), y, mm, md, group, QLatin1String(ext)));
}

QString build(bool ok, const QString& rel)
{
    return ok ? gDataDir + rel : QString();
}

} // namespace storepath
