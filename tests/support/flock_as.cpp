#include "support/flock_as.h"
#include "support/sync_fails.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

std::atomic<FlockKind> g_kind{FlockKind::Local};

int libraryFlock(int fd, int op)
{
    static const auto real = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    return real(fd, op);
}

bool isFolder(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// An NFS client's flock(): a lock of the open file description on the whole file, kept as a
// byte-range lock, which wants a descriptor open for writing to be exclusive (EBADF otherwise,
// as for a folder).
int byteRangeFlock(int fd, int op)
{
    struct flock lk = {};
    lk.l_type = (op & LOCK_UN) ? F_UNLCK : (op & LOCK_EX) ? F_WRLCK : F_RDLCK;
    lk.l_whence = SEEK_SET; // start 0, length 0: the whole file
    const int r = ::fcntl(fd, (op & LOCK_NB) ? F_OFD_SETLK : F_OFD_SETLKW, &lk);
    if (r != 0 && (errno == EAGAIN || errno == EACCES))
        errno = EWOULDBLOCK;
    return r;
}

// Whether fd is a file of the places the save-lock folder is chosen in.
bool inLockPlaces(int fd)
{
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    if (n <= 0)
        return false;
    const std::string file(path, size_t(n));
    const SaveLock::Places places = SaveLock::places();
    for (const QByteArray& dir : {places.temp, places.home})
        if (!dir.isEmpty() && file.rfind(dir.toStdString() + '/', 0) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int flock(int fd, int op) noexcept
{
    switch (g_kind.load()) {
    case FlockKind::Local:
        break;
    case FlockKind::Nfs:
        return byteRangeFlock(fd, op);
    case FlockKind::Cifs:
        if (isFolder(fd)) {
            errno = EINVAL;
            return -1;
        }
        break;
    case FlockKind::Lockless:
        if (inLockPlaces(fd))
            break;
        errno = ENOLCK;
        return -1;
    case FlockKind::None:
        errno = ENOLCK;
        return -1;
    case FlockKind::PerComputer:
        if (inLockPlaces(fd))
            break;
        return 0;
    case FlockKind::PerComputerLockFolder:
        return 0;
    }
    return libraryFlock(fd, op);
}

namespace {

// A file on the mount whose locks stay on each computer: NFS's, as its file system says.
bool onPerComputerMount(int fd)
{
    switch (g_kind.load()) {
    case FlockKind::PerComputer:
        return !inLockPlaces(fd);
    case FlockKind::PerComputerLockFolder:
        return true;
    default:
        return false;
    }
}

template <typename Statfs>
int statfsAs(const char* name, int fd, Statfs* buf)
{
    static const auto real = reinterpret_cast<int (*)(int, Statfs*)>(::dlsym(RTLD_NEXT, name));
    const int r = real(fd, buf);
    if (r == 0 && onPerComputerMount(fd))
        buf->f_type = NFS_SUPER_MAGIC;
    else if (const long kind = r == 0 ? otherFileSystemKind(fd) : 0)
        buf->f_type = kind;
    return r;
}

} // namespace

extern "C" int fstatfs(int fd, struct statfs* buf) noexcept
{
    return statfsAs("fstatfs", fd, buf);
}

extern "C" int fstatfs64(int fd, struct statfs64* buf) noexcept
{
    return statfsAs("fstatfs64", fd, buf);
}

FlockAs::FlockAs(FlockKind kind) : m_before(g_kind.exchange(kind))
{
}

FlockAs::~FlockAs()
{
    g_kind.store(m_before);
}

const char* flockKindName(FlockKind kind)
{
    switch (kind) {
    case FlockKind::Local:
        return "local";
    case FlockKind::Nfs:
        return "NFS";
    case FlockKind::Cifs:
        return "CIFS";
    case FlockKind::Lockless:
        return "a mount without lock support";
    case FlockKind::None:
        return "no lock support";
    case FlockKind::PerComputer:
        return "locks that stay on each computer";
    case FlockKind::PerComputerLockFolder:
        return "locks that stay on each computer, one lock folder";
    }
    return "";
}
