/*
 * Whole-file reads and writes by position, a failure helper and a sync of a file found already
 * holding the wanted bytes, shared by the rename save and the rewrite in place. The read and write
 * loops retry a call a signal cut short (EINTR) and carry on after partial transfers until the
 * count is done. syncedAsItIs opens the target through the held folder, syncs its data and then
 * its name in its folder.
 */
#include "platform/savefile_io.h"

#include "platform/foldersync.h"
#include "platform/heldfolder.h"
#include "platform/sysreason.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace saveio {

bool writeAt(int fd, const char* data, qint64 n, qint64 off)
{
    for (qint64 done = 0; done < n;) {
        const ssize_t w = ::pwrite(fd, data + done, size_t(n - done), off + done);
        if (w < 0 && errno == EINTR)
            continue;
        // A pwrite that takes nothing would loop forever, so zero is reported as ENOSPC, a full
        // disk.
        if (w <= 0) {
            if (w == 0)
                errno = ENOSPC;
            return false;
        }
        done += w;
    }
    return true;
}

bool readWhole(int fd, QByteArray& out, struct stat& st)
{
    if (::fstat(fd, &st) != 0)
        return false;
    // Sized from fstat: a file that shrank since gives back only what was read, and a read error
    // returns false with errno set.
    out.resize(st.st_size);
    for (qint64 done = 0; done < out.size();) {
        const ssize_t r = ::pread(fd, out.data() + done, size_t(out.size() - done), done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            out.resize(done); // shorter than it said: what was there
            return r == 0;
        }
        done += r;
    }
    return true;
}

bool saveFailed(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QString syncedAsItIs(const QByteArray& target)
{
    const heldfolder::At at = heldfolder::at(target);
    const int fd = ::openat(at.fd, at.c(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return sysReason(heldfolder::met(target, errno));
    QString why;
    if (::fdatasync(fd) != 0)
        why = sysReason(heldfolder::met(target, errno));
    else if (const int err = syncRename(folderOfPath(target), fd))
        why = folderSyncReason(heldfolder::met(target, err));
    ::close(fd);
    return why;
}

} // namespace saveio
