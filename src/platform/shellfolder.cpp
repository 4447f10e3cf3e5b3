/*
 * Maps the two special-folder numbers to Qt's standard locations; a table of test overrides is
 * consulted first, and other numbers answer empty.
 */
#include "platform/shellfolder.h"

#include <QDir>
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
    QStandardPaths::StandardLocation location;
    if (csidl == kDesktopFolder)
        location = QStandardPaths::DesktopLocation;
    else if (csidl == kDocumentsFolder)
        location = QStandardPaths::DocumentsLocation;
    else
        return {};
    // A system without the folder keeps the user's files in the home folder.
    const QString folder = QStandardPaths::writableLocation(location);
    // Qt may name a folder that does not exist; then the home folder stands in, while a real one
    // is cleaned of trailing separators and dot segments.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? QDir::cleanPath(folder)
                                                           : QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

void overrideSpecialFolder(int csidl, const QString& path)
{
    if (path.isEmpty())
        overrides().remove(csidl);
    else
        overrides().insert(csidl, path);
}
