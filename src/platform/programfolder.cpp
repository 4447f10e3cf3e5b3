/*
 * Chooses the program folder from the environment and the executable's location, and guards writes
 * into it against that folder vanishing. programFolder supplies the executable's folder and
 * QUORVEL_HOME; programFolderOf adds write access, XDG_DATA_HOME and the home folder;
 * programFolderFor makes the choice. noteProgramFolder stores the folder's device and inode in one
 * mutex-guarded process-wide record, which programFolderGoneReason compares against, so nothing is
 * reported before a note.
 */
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The result is absolute, cleaned, '/'-separated and '/'-ended, so "/opt/q/bin/.." becomes
// "/opt/q/".
QString programFolderPath(const QString& dir)
{
    const QString d = QDir::cleanPath(QDir::fromNativeSeparators(QDir(dir).absolutePath()));
    return d.endsWith(QLatin1Char('/')) ? d : d + QLatin1Char('/');
}

// A prefix's command folder holds many programs; one program's data never go there.
bool isPrefixBinDir(const QString& dir)
{
    // Comparing '/'-ended paths matches whole folder names only: "/x/usr/bin/" ends with
    // "/usr/bin/", but "/x/usrbin/" does not.
    const QString binDir = QDir::cleanPath(QStringLiteral("/" QV_INSTALL_BINDIR)) + QLatin1Char('/');
    return programFolderPath(dir).endsWith(binDir);
}

struct NotedFolder {
    std::mutex lock;
    QByteArray dir; // "/"-ended; empty: none noted
    dev_t dev = 0;
    ino_t ino = 0;
};

NotedFolder& noted()
{
    static NotedFolder n;
    return n;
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

void noteProgramFolder(const QString& dir)
{
    NotedFolder& n = noted();
    const std::lock_guard<std::mutex> guard(n.lock);
    // Cleared first, so a failed stat leaves no folder noted rather than the previous one.
    n.dir.clear();
    struct stat st;
    const QByteArray name = QFile::encodeName(dir);
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return;
    n.dir = name.endsWith('/') ? name : name + '/';
    n.dev = st.st_dev;
    n.ino = st.st_ino;
}

QString programFolderGoneReason(const QByteArray& path)
{
    NotedFolder& n = noted();
    const std::lock_guard<std::mutex> guard(n.lock);
    // Only paths under the noted folder are checked, compared byte-wise with its '/'-ended name.
    if (n.dir.isEmpty() || !path.startsWith(n.dir))
        return QString();
    struct stat st;
    // A failed stat, or a changed device or inode, means the path now leads elsewhere.
    if (::stat(n.dir.constData(), &st) == 0 && st.st_dev == n.dev && st.st_ino == n.ino)
        return QString();
    return QStringLiteral("Quorvelを起動したときのプログラムフォルダ %1 が見つからないか、別のフォルダに変わっています"
                          "（ディスクが取り外された可能性があります）。ディスクを接続してから、Quorvelを起動し直してください")
        .arg(QFile::decodeName(n.dir));
}
