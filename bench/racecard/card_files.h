#pragma once
// What the race card benchmarks share beyond timing: the race they open and a record of the store
// files a step opens, read again whole for the ratio against a plain read.
//
// Include it in one source file per benchmark: it defines the process's open() and pread().
#include "../race_pick.h"
#include "store/glb_dclr.h"

#include <QDate>
#include <QSet>

#include <cstdarg>
#include <fcntl.h>
#include <functional>
#include <sys/syscall.h>
#include <unistd.h>

namespace cardfiles {

// Paths opened while recording: the program's own open() below takes every open of the process.
inline bool gRecording = false;
inline QSet<QByteArray>& openedPaths()
{
    static QSet<QByteArray> paths;
    return paths;
}
// Reads at a place while recording (pread): a store line read where it stands is one.
inline qint64 gPlacedReads = 0;

} // namespace cardfiles

// The store files (under gDataDir) that fn opens.
inline QList<QByteArray> storeFilesOpenedBy(const std::function<void()>& fn)
{
    cardfiles::openedPaths().clear();
    cardfiles::gPlacedReads = 0;
    cardfiles::gRecording = true;
    fn();
    cardfiles::gRecording = false;
    QList<QByteArray> files;
    for (const QByteArray& p : cardfiles::openedPaths())
        if (QString::fromLocal8Bit(p).startsWith(gDataDir))
            files << p;
    return files;
}

// Reads each file whole once into one reused buffer; returns the bytes read.
inline qint64 readWhole(const QList<QByteArray>& files)
{
    static QByteArray buf;
    qint64 bytes = 0;
    for (const QByteArray& p : files) {
        const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
        const off_t n = lseek(fd, 0, SEEK_END);
        buf.resize(n);
        bytes += pread(fd, buf.data(), size_t(n), 0);
        ::close(fd);
    }
    return bytes;
}

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    if (cardfiles::gRecording)
        cardfiles::openedPaths().insert(QByteArray(path));
    return int(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

extern "C" ssize_t pread(int fd, void* buf, size_t n, off_t off)
{
    if (cardfiles::gRecording)
        ++cardfiles::gPlacedReads;
    return ssize_t(syscall(SYS_pread64, fd, buf, n, off));
}
