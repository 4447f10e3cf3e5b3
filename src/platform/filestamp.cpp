/*
 * Turns a file's status into a stamp, and stamps a path through the held folder; a failed status
 * read gives the default stamp, which means missing.
 */
#include "platform/filestamp.h"

#include "platform/heldfolder.h"

#include <QByteArray>

#include <fcntl.h>

#include <sys/stat.h>

FileStamp stampOf(const struct stat& st)
{
    FileStamp s;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    // Whole nanoseconds: 2 s and 5 ns give 2000000005.
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

FileStamp fileStamp(const QByteArray& encodedPath)
{
    struct stat st;
    const heldfolder::At at = heldfolder::at(encodedPath);
    return ::fstatat(at.fd, at.c(), &st, 0) == 0 ? stampOf(st) : FileStamp();
}
