#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

QString programFolderPath(const QString& dir)
{
    const QString d = QDir::cleanPath(QDir::fromNativeSeparators(QDir(dir).absolutePath()));
    return d.endsWith(QLatin1Char('/')) ? d : d + QLatin1Char('/');
}

// A prefix's command folder holds many programs; one program's data never go there.
bool isPrefixBinDir(const QString& dir)
{
    const QString binDir = QDir::cleanPath(QStringLiteral("/" QV_INSTALL_BINDIR)) + QLatin1Char('/');
    return programFolderPath(dir).endsWith(binDir);
}

} // namespace

QString programFolderFor(const QString& quorvelHome, const QString& exeDir, bool exeDirWritable,
                         const QString& xdgDataHome, const QString& userHome)
{
    if (!quorvelHome.isEmpty())
        return programFolderPath(quorvelHome);
    if (exeDirWritable && !isPrefixBinDir(exeDir))
        return programFolderPath(exeDir);
    // A relative XDG_DATA_HOME is invalid and counts as unset.
    const QString dataHome = QDir::isAbsolutePath(xdgDataHome) ? xdgDataHome : userHome + QStringLiteral("/.local/share");
    return programFolderPath(dataHome + QStringLiteral("/quorvel"));
}

QString programFolder()
{
    return programFolderOf(QCoreApplication::applicationDirPath(), qEnvironmentVariable("QUORVEL_HOME"));
}

QString programFolderOf(const QString& exeDir, const QString& quorvelHome)
{
    const bool writable = ::access(QFile::encodeName(exeDir).constData(), W_OK) == 0;
    return programFolderFor(quorvelHome, exeDir, writable, qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}
