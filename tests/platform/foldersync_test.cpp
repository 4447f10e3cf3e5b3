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
// under its new name, but on a FAT or NTFS disk, where one sync of the file system and one flush
// carry every rename into a folder (a single rename keeps its file's sync, a flush either way).
// Whether a lock reaches every program is another question: a FAT or NTFS disk only this computer
// mounts keeps its locks as any local disk. A power cut right after syncRenamesInto on a local
// disk, or after syncFileSystem on a FAT or NTFS disk, keeps the rename.
TEST(FolderSync, TheKindsOfFileSystemThatCountAsLocal)
{
    const struct {
        const char* what;
        long kind;
        bool local;        // onLocalFileSystem
        bool disk;         // onLocalDisk (locksReachEveryComputer too)
        bool eachRenamed;  // syncRenamesInto syncs each file renamed
    } kinds[] = {
        {"ext4", EXT4_SUPER_MAGIC, true, true, false},
        {"xfs", XFS_SUPER_MAGIC, true, true, false},
        {"btrfs", BTRFS_SUPER_MAGIC, true, true, false},
        {"tmpfs", TMPFS_MAGIC, true, true, false},
        {"vfat", OtherFileSystem::Vfat, false, true, false},
        {"exfat", OtherFileSystem::Exfat, false, true, false},
        {"ntfs3", OtherFileSystem::Ntfs3, false, true, false},
        {"FUSE", OtherFileSystem::Fuse, false, false, true},
        {"CIFS", OtherFileSystem::Cifs, false, false, true},
        {"NFS", NFS_SUPER_MAGIC, false, false, true},
        {"a kind not known", 0x1234abcd, false, false, true},
    };
    TempDir dir;
    const QString path = dir.file("a.txt");
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        const OtherFileSystem as(dir.path(), k.kind);
        const RenamesWatched watched(dir.path());
        for (int i = 0; i < 2; ++i) {
            QFile f(path + ".new");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_TRUE(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()) == 0);
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            if (i == 0) {
                EXPECT_EQ(onLocalFileSystem(fd), k.local);
                EXPECT_EQ(locksReachEveryComputer(fd), k.disk);
                EXPECT_EQ(onLocalDisk(fd), k.disk);
                // The renamed file's own sync: refused here, so seen, and only where the folder's
                // is not enough.
                const SyncFails fails(dir.path(), EIO);
                EXPECT_EQ(syncRename(folder, fd), k.local ? 0 : EIO);
                EXPECT_EQ(syncRenamesInto(folder, {QFile::encodeName(path)}), k.eachRenamed ? EIO : 0);
                EXPECT_EQ(fails.refused(), int(!k.local) + int(k.eachRenamed));
                if (k.disk) {
                    EXPECT_TRUE(watched.unsynced().isEmpty());
                }
            } else if (k.disk && !k.local) {
                // (The stand-in's syncfs reaches only the FAT and NTFS kinds among those it fakes.)
                EXPECT_EQ(syncFileSystem(fd), 0);
                EXPECT_TRUE(watched.unsynced().isEmpty());
            }
            ::close(fd);
        }
    }
}

} // namespace
