#include "platform/filelock.h"
#include "platform/foldersync.h"
#include "support/sync_fails.h"
#include "support/temp_store.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <unistd.h>

namespace {

// Which file systems count as local, by the kind fstatfs reports: only those whose own sync
// flushes the disk, where a folder's sync carries a rename; a rename elsewhere is synced again
// under its new name. Whether a lock reaches every program is another question: a FAT or NTFS
// disk only this computer mounts keeps its locks as any local disk.
TEST(FolderSync, TheKindsOfFileSystemThatCountAsLocal)
{
    const struct {
        const char* what;
        long kind;
        bool local;      // onLocalFileSystem
        bool locksReach; // locksReachEveryComputer
    } kinds[] = {
        {"ext4", EXT4_SUPER_MAGIC, true, true},
        {"xfs", XFS_SUPER_MAGIC, true, true},
        {"btrfs", BTRFS_SUPER_MAGIC, true, true},
        {"tmpfs", TMPFS_MAGIC, true, true},
        {"vfat", MSDOS_SUPER_MAGIC, false, true},
        {"exfat", 0x2011bab0, false, true},
        {"ntfs3", 0x7366746e, false, true},
        {"FUSE", OtherFileSystem::Fuse, false, false},
        {"CIFS", OtherFileSystem::Cifs, false, false},
        {"NFS", NFS_SUPER_MAGIC, false, false},
        {"a kind not known", 0x1234abcd, false, false},
    };
    TempDir dir;
    const QString path = dir.file("a.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        const OtherFileSystem as(dir.path(), k.kind);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(onLocalFileSystem(fd), k.local);
        EXPECT_EQ(locksReachEveryComputer(fd), k.locksReach);
        // The renamed file's own sync: refused here, so seen, and only where the folder's is not enough.
        const SyncFails fails(dir.path(), EIO);
        EXPECT_EQ(syncRename(QFile::encodeName(dir.path()), fd), k.local ? 0 : EIO);
        EXPECT_EQ(syncRenamesInto(QFile::encodeName(dir.path()), {QFile::encodeName(path)}), k.local ? 0 : EIO);
        EXPECT_EQ(fails.refused(), k.local ? 0 : 2);
        ::close(fd);
    }
}

} // namespace
