#include "platform/foldersync.h"

#include "platform/filereason.h"
#include "platform/heldfolder.h"
#include "platform/sysreason.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// The sync of an open file, retried while a signal breaks it off: 0 or the errno.
int syncRetried(int fd, int (*sync)(int))
{
    while (sync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Opens the folder `dir`, through the held folder where it lies in it.
int openFolder(const QByteArray& dir)
{
    const heldfolder::At at = heldfolder::at(dir);
    return ::openat(at.fd, at.c(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A sync of the file `path` opened for it: 0 or the errno.
int syncFile(const char* path, int (*sync)(int))
{
    const heldfolder::At at = heldfolder::at(QByteArray(path));
    const int fd = ::openat(at.fd, at.c(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno;
    const int err = syncRetried(fd, sync);
    ::close(fd);
    return err;
}

enum class Kind { Remote, LocalNoFlush, Local };

// What the file system of fd is: a network's, FUSE's or not known (Remote); a local disk's whose
// own sync sends the disk no cache flush (LocalNoFlush); a local one whose sync does (Local).
Kind kindOf(int fd)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0)
        return Kind::Remote;
    constexpr unsigned long kJfs = 0x3153464a, kZfs = 0x2fc12fc1, kBcachefs = 0xca451a4e, kExfat = 0x2011bab0,
                            kNtfs3 = 0x7366746e;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC: // ext2, ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC:
    case NILFS_SUPER_MAGIC:
    case kJfs:
    case kZfs:
    case kBcachefs:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC: // a container's: its syncfs syncs the local disk beneath
        return Kind::Local;
    case MSDOS_SUPER_MAGIC: // vfat
    case kExfat:
    case kNtfs3: // the kernel's own driver, not ntfs-3g (FUSE)
        return Kind::LocalNoFlush;
    default:
        return Kind::Remote;
    }
}

// syncFileSystem of fd, whose file system is of `kind`.
int syncWhole(int fd, Kind kind)
{
    // A syncfs reaches no FUSE server or share: there the file's own sync is all there is.
    if (kind == Kind::Remote)
        return syncRetried(fd, ::fsync);
    if (const int err = syncRetried(fd, ::syncfs))
        return err;
    // The fat, exfat and ntfs3 drivers end a file's or a folder's sync with a flush of the device.
    return kind == Kind::LocalNoFlush ? syncRetried(fd, ::fsync) : 0;
}

} // namespace

int syncFolder(const QByteArray& dir, int fileFd)
{
    const int fd = openFolder(dir);
    if (fd < 0 && fileFd >= 0 && (errno == EACCES || errno == EPERM))
        return syncFileSystem(fileFd);
    if (fd < 0)
        return errno;
    const int err = syncRetried(fd, ::fsync);
    ::close(fd);
    return err;
}

bool onLocalFileSystem(int fd)
{
    return kindOf(fd) == Kind::Local;
}

bool onLocalDisk(int fd)
{
    return kindOf(fd) != Kind::Remote;
}

int syncFileSystem(int fd)
{
    return syncWhole(fd, kindOf(fd));
}

int syncTree(const QByteArray& dir)
{
    const int fd = openFolder(dir);
    if (fd < 0)
        return errno;
    const Kind kind = kindOf(fd);
    const int err = kind != Kind::Remote ? syncWhole(fd, kind) : 0;
    ::close(fd);
    if (kind != Kind::Remote)
        return err;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(dir.toStdString(), ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code seen;
        const std::filesystem::file_type type = it->symlink_status(seen).type();
        if (type != std::filesystem::file_type::directory && type != std::filesystem::file_type::regular)
            continue;
        if (const int e = syncFile(it->path().c_str(), type == std::filesystem::file_type::directory ? ::fsync : ::fdatasync))
            return e;
    }
    if (ec)
        return ec.value();
    return syncFolder(dir);
}

int syncRename(const QByteArray& dir, int renamedFd)
{
    if (!onLocalFileSystem(renamedFd)) {
        if (const int err = syncRetried(renamedFd, ::fsync))
            return err;
    }
    return syncFolder(dir, renamedFd);
}

int syncRenamesInto(const QByteArray& dir, const QSet<QByteArray>& renamed)
{
    const int fd = openFolder(dir);
    if (fd < 0)
        return errno;
    int err = 0;
    const Kind kind = renamed.isEmpty() ? Kind::Local : kindOf(fd);
    if (kind == Kind::Remote) {
        for (const QByteArray& file : renamed) {
            // One renamed again or removed since needs nothing: its folder's change is another's.
            const int e = syncFile(file.constData(), ::fsync);
            if (e && e != ENOENT && e != ENOTDIR && !err)
                err = e;
        }
    }
    // On vfat, exFAT and ntfs3 a folder's sync may not write the renamed files' tables: the whole
    // file system's sync writes everything, and the folder's own flushes it.
    if (const int e = kind == Kind::LocalNoFlush ? syncWhole(fd, kind) : syncRetried(fd, ::fsync); e && !err)
        err = e;
    ::close(fd);
    return err;
}

QByteArray folderOfPath(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray("./") : path.left(slash + 1);
}

QString folderSyncReason(int err)
{
    return QStringLiteral("フォルダーをディスクに書き込めないため、新しいファイルが残らないことがあります（%1）").arg(sysReason(err));
}

QString commitSynced(QSaveFile& f)
{
    // QSaveFile's commit renames even when its sync fails: a device that refuses the data only
    // there (a full thin disk, a quota) would put a file it never held in place of the older one.
    if (::fdatasync(f.handle()) != 0) {
        const int err = errno;
        f.cancelWriting();
        return sysReason(err);
    }
    // The file stays open past the commit for syncRename.
    const int fd = ::dup(f.handle());
    if (!f.commit()) {
        if (fd >= 0)
            ::close(fd);
        return fileReason(f);
    }
    // The rename went into the folder of the file a link named, where QSaveFile writes.
    const QString placed = QFileInfo(f.fileName()).canonicalFilePath();
    const QByteArray dir = folderOfPath(QFile::encodeName(placed.isEmpty() ? f.fileName() : placed));
    const int err = fd >= 0 ? syncRename(dir, fd) : syncFolder(dir);
    if (fd >= 0)
        ::close(fd);
    return err ? folderSyncReason(err) : QString();
}
