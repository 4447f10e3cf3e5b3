#include "platform/filelock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

// How long a save waits for another program to finish its own.
constexpr int kSaveWaitMs = 10000;

QString errText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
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

SaveLock::SaveLock(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // Read access suffices for flock(), so a folder of another user or a read-only one serves as well.
    m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int err = errno;
    if (m_fd < 0 && (err == EACCES || err == EPERM))
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = QStringLiteral("Cannot open the folder %1: %2").arg(folder, errText(err));
        return;
    }
    err = lockExclusive(m_fd, kSaveWaitMs);
    if (err != 0) {
        m_error = err == EWOULDBLOCK ? QStringLiteral("Another program keeps the folder %1 locked").arg(folder)
                                     : QStringLiteral("Cannot lock the folder %1: %2").arg(folder, errText(err));
        ::close(m_fd);
        m_fd = -1;
    }
}

SaveLock::~SaveLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}
