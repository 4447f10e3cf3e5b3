#include "platform/filelock.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <sys/file.h>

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
