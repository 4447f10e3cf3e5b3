#include "platform/filelock.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <sys/file.h>

int lockExclusive(int fd, int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    int pauseMs = 1;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        const int err = errno;
        if (err == EINTR)
            continue;
        if (err != EWOULDBLOCK || deadline.hasExpired())
            return err;
        // Short pauses first: a glance lets go within microseconds, a real holder takes longer.
        QThread::msleep(std::min<qint64>(pauseMs, std::max<qint64>(1, deadline.remainingTime())));
        pauseMs = std::min(pauseMs * 2, 50);
    }
}
