#include "platform/filelock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<long long> g_tries{0};

int tryLock(int fd)
{
    g_tries.fetch_add(1, std::memory_order_relaxed);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

QString errText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Whether dir is a folder of this user's that no one else can write into.
bool ownFolder(const QByteArray& dir, bool followLink)
{
    struct stat st;
    const int got = followLink ? ::stat(dir.constData(), &st) : ::lstat(dir.constData(), &st);
    return got == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

// dir made when missing; whether it is then a folder of this user's own.
bool madeOwnFolder(const QByteArray& dir, int& err)
{
    err = ::mkdir(dir.constData(), 0700) == 0 || errno == EEXIST ? 0 : errno;
    return err == 0 && ownFolder(dir, false);
}

// This user's folder for the save locks: "quorvel" in the runtime folder XDG_RUNTIME_DIR when that
// is ours, else "quorvel-<uid>" in the temporary folder. Empty when neither serves.
QByteArray lockFolder(QString* error)
{
    int err = 0;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && ownFolder(runtime, true)) {
        const QByteArray dir = runtime + "/quorvel";
        if (madeOwnFolder(dir, err))
            return dir;
    }
    const QByteArray dir = QFile::encodeName(QDir::tempPath()) + "/quorvel-" + QByteArray::number(::geteuid());
    if (madeOwnFolder(dir, err))
        return dir;
    if (error) {
        const QString why = err ? errText(err) : QStringLiteral("not a folder of this user's own");
        *error = QStringLiteral("No folder for save locks: %1: %2").arg(QFile::decodeName(dir), why);
    }
    return QByteArray();
}

// The file that carries the lock of the saves of `path`; empty, with `error` saying why, where
// there is no runtime folder of this user's own.
QString saveLockFile(const QString& path, QString* error)
{
    const QByteArray dir = lockFolder(error);
    if (dir.isEmpty())
        return QString();
    const QFileInfo info(path);
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(info.absolutePath()); // not there (yet)
    const QByteArray full = QFile::encodeName(folder + u'/' + info.fileName());
    // The file's name in plain letters for whoever looks, the whole path's hash to tell them apart.
    QByteArray shown = QFile::encodeName(info.fileName()).left(40);
    for (char& c : shown)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            c = '_';
    const QByteArray hash = QCryptographicHash::hash(full, QCryptographicHash::Sha256).toHex().left(32);
    return QFile::decodeName(dir + '/' + shown + '-' + hash + ".lock");
}

} // namespace

int lockExclusive(int fd, int waitMs)
{
    int err = tryLock(fd);
    if (err != EWOULDBLOCK)
        return err;
    const QDeadlineTimer deadline(waitMs);
    // Short pauses first: a glance lets go within microseconds, a real holder takes longer.
    for (int pauseMs = 1; err == EWOULDBLOCK && !deadline.hasExpired(); pauseMs = std::min(pauseMs * 2, 50)) {
        QThread::msleep(std::clamp<qint64>(deadline.remainingTime(), 1, pauseMs));
        err = tryLock(fd);
    }
    return err;
}

long long lockTries()
{
    return g_tries.load(std::memory_order_relaxed);
}

bool stillNamed(int fd, const char* name)
{
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(name, &named) == 0 && named.st_ino == held.st_ino
        && named.st_dev == held.st_dev;
}

SaveLock::SaveLock(const QString& path)
{
    QString why;
    const QString file = saveLockFile(path, &why);
    if (file.isEmpty()) {
        unlocked(why);
        return;
    }
    const QByteArray name = QFile::encodeName(file);
    const QDeadlineTimer deadline(waitMs.load());
    // The lock files stay: one removed as its holder lets go would let a waiter hold a file that
    // is gone while a newcomer holds a new one, and the newcomers would win every time. A cleaner
    // of old files may still remove one: a waiter then takes the file made since.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            unlocked(QStringLiteral("Cannot open the lock file %1: %2").arg(file, errText(errno)));
            return;
        }
        const int err = lockExclusive(fd, int(std::max<qint64>(deadline.remainingTime(), 0)));
        if (err == 0 && stillNamed(fd, name.constData())) {
            ::futimens(fd, nullptr); // in use: no cleaner of old files takes it
            m_fd = fd;
            return;
        }
        ::close(fd);
        if (err == EWOULDBLOCK)
            break;
        if (err != 0) {
            unlocked(QStringLiteral("Cannot lock %1: %2").arg(file, errText(err)));
            return;
        }
    }
    m_refused = true;
    m_error = QStringLiteral("Another program keeps %1 locked").arg(path);
}

void SaveLock::unlocked(const QString& why)
{
    m_error = why;
    static std::mutex mutex;
    static QSet<QString> told;
    const std::lock_guard<std::mutex> guard(mutex);
    if (!told.contains(why)) {
        told.insert(why);
        qWarning("saving without a lock: %s", qPrintable(why));
    }
}

SaveLock::~SaveLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}
