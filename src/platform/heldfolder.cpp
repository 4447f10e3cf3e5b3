#include "platform/heldfolder.h"

#include "platform/sysreason.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace heldfolder {

namespace {

struct Held {
    std::mutex lock;
    int fd = -1;
    QString dir;
    QByteArray name;  // dir as the system names it, "/"-ended
    QByteArray canon; // its links resolved when it was held, "/"-ended
    int stopped = 0;  // the error met() noted in it, or 0
    QByteArray stoppedAt; // where met() noted it
};

Held& held()
{
    static Held h;
    return h;
}

// The part of `path` below the held folder's name: true when path lies in it.
bool below(const Held& h, const QByteArray& path, QByteArrayView& rest)
{
    if (h.fd < 0)
        return false;
    if (path.startsWith(h.name)) {
        rest = QByteArrayView(path).sliced(h.name.size());
        while (rest.startsWith('/'))
            rest = rest.sliced(1);
        return true;
    }
    if (path.size() == h.name.size() - 1 && h.name.startsWith(path)) {
        rest = {};
        return true;
    }
    return false;
}

// Whether err, met at a file, tells a disk or share that no longer answers. A missing name tells
// nothing of it, nor do ENXIO and ENODEV, which an open of a device node at the name gives.
bool tellsStopped(int err)
{
    switch (err) {
    case EIO:
    case ENOTCONN:
    case ESTALE:
    case ECONNABORTED:
    case EHOSTDOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

int hold(const QString& dir)
{
    Held& h = held();
    const std::lock_guard<std::mutex> guard(h.lock);
    if (h.fd >= 0)
        ::close(h.fd);
    h.fd = -1;
    h.dir.clear();
    h.stopped = 0;
    h.stoppedAt.clear();
    if (dir.isEmpty())
        return 0;
    QByteArray name = QFile::encodeName(dir);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    if (!name.endsWith('/'))
        name += '/';
    const QString canon = QFileInfo(dir).canonicalFilePath();
    h.fd = fd;
    h.dir = dir;
    h.name = name;
    h.canon = canon.isEmpty() ? name : QFile::encodeName(canon) + '/';
    return 0;
}

QString dir()
{
    Held& h = held();
    const std::lock_guard<std::mutex> guard(h.lock);
    return h.dir;
}

At at(const QByteArray& path)
{
    Held& h = held();
    const std::lock_guard<std::mutex> guard(h.lock);
    QByteArrayView rest;
    if (!below(h, path, rest))
        return {AT_FDCWD, path};
    return {h.fd, rest.isEmpty() ? QByteArray(".") : rest.toByteArray()};
}

At at(const QString& path)
{
    return at(QFile::encodeName(path));
}

DIR* openDir(const QByteArray& dir)
{
    const At a = at(dir);
    if (a.fd == AT_FDCWD)
        return ::opendir(dir.constData());
    const int fd = ::openat(a.fd, a.c(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!d && fd >= 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
    }
    return d;
}

bool holds(const QByteArray& path)
{
    Held& h = held();
    const std::lock_guard<std::mutex> guard(h.lock);
    QByteArrayView rest;
    return below(h, path, rest);
}

int goneReason()
{
    Held& h = held();
    const std::lock_guard<std::mutex> guard(h.lock);
    if (h.fd < 0)
        return 0;
    if (h.stopped)
        return h.stopped;
    struct stat st;
    if (::fstat(h.fd, &st) != 0)
        return errno;
    // A removed folder keeps no link; a renamed one keeps its own.
    return st.st_nlink == 0 ? ENOENT : 0;
}

bool mayBeGone(int err)
{
    // Besides those, a removed folder gives ENOENT or ENOTDIR, a device that went ENODEV or ENXIO.
    return tellsStopped(err) || err == ENOENT || err == ENOTDIR || err == ENODEV || err == ENXIO;
}

int linkReason(const At& at, int err)
{
    struct stat st;
    if (err != ELOOP || ::fstatat(at.fd, at.c(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
        return err;
    return ::fstatat(at.fd, at.c(), &st, 0) != 0 && errno == ENOENT ? kDanglingLink : kLinkAtName;
}

namespace {

// The path the system gives the open file fd now; empty when it cannot tell.
QByteArray pathOfOpen(int fd)
{
    char buf[PATH_MAX];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(proc.constData(), buf, sizeof buf);
    return n > 0 && n < ssize_t(sizeof buf) ? QByteArray(buf, n) : QByteArray();
}

} // namespace

QByteArray pathInside(int fd)
{
    Held& h = held();
    const std::lock_guard<std::mutex> guard(h.lock);
    if (h.fd < 0)
        return QByteArray();
    QByteArray dir = pathOfOpen(h.fd);
    const QByteArray file = pathOfOpen(fd);
    if (dir.isEmpty() || !dir.startsWith('/') || file.isEmpty())
        return QByteArray();
    if (!dir.endsWith('/'))
        dir += '/';
    return file.size() > dir.size() && file.startsWith(dir) ? file.sliced(dir.size()) : QByteArray();
}

int met(const QByteArray& path, int err)
{
    if (!tellsStopped(err))
        return err;
    Held& h = held();
    const std::lock_guard<std::mutex> guard(h.lock);
    QByteArrayView rest;
    if (!h.stopped && below(h, path, rest)) {
        h.stopped = err;
        h.stoppedAt = path;
    }
    return err;
}

int met(const QString& path, int err)
{
    return tellsStopped(err) ? met(QFile::encodeName(path), err) : err;
}

Fault firstFault()
{
    Held& h = held();
    const std::lock_guard<std::mutex> guard(h.lock);
    return h.fd >= 0 && h.stopped ? Fault{h.stoppedAt, h.stopped} : Fault{};
}

QByteArray lockPath(const QString& path)
{
    Held& h = held();
    const std::lock_guard<std::mutex> guard(h.lock);
    const QByteArray name = QFile::encodeName(path);
    QByteArrayView rest; // a view into name
    if (!below(h, name, rest))
        return QByteArray();
    return h.canon + rest.toByteArray();
}

} // namespace heldfolder
