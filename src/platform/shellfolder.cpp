#include "platform/shellfolder.h"

#include <QFileInfo>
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
    if (csidl != kDesktopFolder)
        return {};
    // A system without a desktop folder keeps the user's files in the home folder.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileInfo(desktop).isDir() ? desktop : QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

void overrideSpecialFolder(int csidl, const QString& path)
{
    if (path.isEmpty())
        overrides().remove(csidl);
    else
        overrides().insert(csidl, path);
}
