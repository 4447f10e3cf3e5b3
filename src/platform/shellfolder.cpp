#include "platform/shellfolder.h"

#include <QHash>
#include <QStandardPaths>

namespace {
QHash<int, QString>& overrides()
{
    static QHash<int, QString> map;
    return map;
}
} // namespace

QString Get_SpecialFolder(int csidl)
{
    if (const auto it = overrides().constFind(csidl); it != overrides().constEnd())
        return *it;
    if (csidl == kDesktopFolder)
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return {};
}

void overrideSpecialFolder(int csidl, const QString& path)
{
    if (path.isEmpty())
        overrides().remove(csidl);
    else
        overrides().insert(csidl, path);
}
