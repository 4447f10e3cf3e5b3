#pragma once
// A device that takes writes into its cache and refuses them only at the sync (a full thin disk,
// an NFS quota, a failing stick), for tests. The test programs define fdatasync() and fsync()
// themselves, in place of the C library's, so every sync the program's code (and Qt's) asks for
// goes through them.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <map>
#include <vector>

// While this lives, fdatasync() and fsync() of a file under `folder` fail with `err` (in forked
// children too); those of other files sync as usual. With Folders, the syncs of the folder and
// the folders under it fail instead, and the files' syncs go through: a disk that fails as the
// rename is written.
class SyncFails {
public:
    enum class What { Files, Folders };
    explicit SyncFails(const QString& folder, int err = ENOSPC, What what = What::Files);
    ~SyncFails();
    SyncFails(const SyncFails&) = delete;
    SyncFails& operator=(const SyncFails&) = delete;

    // The syncs refused while this lived.
    int refused() const;
};

// A disk that refuses a rename or a removal (full, failing), for tests: while this lives, the
// test program's rename(), renameat() and renameat2() (Call::Rename) or unlink() and unlinkat()
// (Call::Unlink) of a file under `folder` fail with `err` and change nothing (in forked children
// too).
class CallsFail {
public:
    enum class Call { Rename, Unlink };
    CallsFail(const QString& folder, Call call, int err);
    ~CallsFail();
    CallsFail(const CallsFail&) = delete;
    CallsFail& operator=(const CallsFail&) = delete;

    // The calls refused while this lived.
    int refused() const;
};

// A disk or share that stopped answering, for tests: while this lives, the test program's read()
// and pread() of a file under `folder` fail with `err` (in forked children too); the status of
// the folder and its files still answers, as a kernel file system's cache answers it once its
// device is pulled.
class ReadsFail {
public:
    ReadsFail(const QString& folder, int err);
    ~ReadsFail();
    ReadsFail(const ReadsFail&) = delete;
    ReadsFail& operator=(const ReadsFail&) = delete;

    // The reads refused while this lived.
    int refused() const;
};

// A device stopped at any moment, for tests: what a rename put in place is on the disk only once
// its folder has been synced after it (ext4 and the like write a rename with their log, seconds
// later). While this lives, the test program's rename(), renameat() and renameat2() note every
// rename into a folder under `folder`, and a sync of that folder clears the notes of the renames
// into it.
class RenamesWatched {
public:
    explicit RenamesWatched(const QString& folder);
    ~RenamesWatched();
    RenamesWatched(const RenamesWatched&) = delete;
    RenamesWatched& operator=(const RenamesWatched&) = delete;

    // The files renamed into place since this was made (the targets, in order).
    QStringList renamed() const;
    // The targets of renames whose folder has not been synced since: the files a power cut now
    // would bring back as they were before.
    QStringList unsynced() const;
    // The syncs that went through since this was made of folders under `folder` (and of the file
    // systems of files under it).
    int folderSyncs() const;
};

// A device stopped at any moment, as RenamesWatched, for removed files: an unlink is on the disk
// only once its folder has been synced after it. While this lives, the test program's unlink()
// and unlinkat() note every file removed under `folder`, and a sync of its folder (or of its
// file system) clears the note.
class UnlinksWatched {
public:
    explicit UnlinksWatched(const QString& folder);
    ~UnlinksWatched();
    UnlinksWatched(const UnlinksWatched&) = delete;
    UnlinksWatched& operator=(const UnlinksWatched&) = delete;

    // The files removed since this was made whose folder has not been synced since: the files a
    // power cut now would bring back.
    QStringList unsynced() const;
};

// A program killed right after a rename: while this lives, the process (a forked child too) whose
// rename() or renameat() puts something at `target` ends by SIGKILL as soon as it returns.
class KilledAtRename {
public:
    explicit KilledAtRename(const QString& target);
    ~KilledAtRename();
    KilledAtRename(const KilledAtRename&) = delete;
    KilledAtRename& operator=(const KilledAtRename&) = delete;
};

// A program killed at any call that changes the disk: while this lives, the process (a forked
// child too) ends by SIGKILL as soon as its nth rename, removal or sync under `folder` (of a file,
// a folder or the file system through them) has gone through.
class KilledAtCall {
public:
    KilledAtCall(const QString& folder, int n);
    ~KilledAtCall();
    KilledAtCall(const KilledAtCall&) = delete;
    KilledAtCall& operator=(const KilledAtCall&) = delete;
};

// A device cut off from its power at any moment, for tests: it then holds only what was synced.
// While this lives, each sync that goes through notes what it put on the disk under `folder`: a
// file's sync its bytes, a folder's sync its entries (the files and folders in it, renamed in
// too), a sync of the file system everything under `folder`. A file whose bytes were never synced
// is held empty, an entry never synced not at all. Each sync of the folder `keys` (where a save
// renames the settings file in) takes a picture of what the disk holds then: a power cut right
// after a key's save. The syncs are noted, not made: the device is the model.
class PowerCut {
public:
    // Files by their path under `folder`, with their bytes.
    using Tree = std::map<QString, QByteArray>;

    PowerCut(const QString& folder, const QString& keys);
    ~PowerCut();
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    // The files under `folder` as they are (size, times, inode), by path: equal while none changed.
    using Stamps = std::map<QString, std::vector<qint64>>;
    struct Picture {
        Tree held;           // what the disk holds
        Tree journaled;      // what it holds once the file system's log has written every entry too
        Stamps files;        // the files as they are, whatever the disk holds
        QStringList folders; // the folders the disk holds, by path ending in "/"
    };

    // What the disk holds now.
    Tree held() const;
    // What the disk holds now once the file system's log has written every change of the
    // folders' entries made so far (ext4 and the like commit it every few seconds, synced or
    // not): the files as they are named now, each with its bytes as last synced.
    Tree journaled() const;
    // From now on also takes a picture right after each file removed under `folder`: a power
    // cut then.
    void pictureEachRemoval();
    // Right after each sync of `keys`, in order.
    std::vector<Picture> pictures() const;
    // The syncs noted so far: of files and folders under `folder`, and of its file system.
    int syncs() const;
    // The files (by path under `folder`) renamed in before the disk held their bytes: a power
    // cut once the rename is on the disk (ext4 and the like write renames with their log, which
    // any sync may commit) leaves such a file empty, its old bytes lost too.
    QStringList renamedUnsynced() const;
};

// A device whose state after a run nothing looks at, for tests (a run resumed after a power cut,
// whose store alone is compared): while this lives, the syncs of files and folders under `folder`
// (and of their file system) succeed without reaching the disk, as under a PowerCut, without the
// cost of its model.
class SyncsSkipped {
public:
    explicit SyncsSkipped(const QString& folder);
    ~SyncsSkipped();
    SyncsSkipped(const SyncsSkipped&) = delete;
    SyncsSkipped& operator=(const SyncsSkipped&) = delete;
};

// A folder on another file system, for tests: a FUSE mount (an SSHFS or bindfs share, ntfs-3g), a
// CIFS share, or a FAT or NTFS disk. While this lives, the test program's fstatfs() (flock_as.cpp)
// of a file under `folder` reports `kind` as its file system, and a syncfs() of a file elsewhere
// reaches no file under `folder`; of FUSE or CIFS kind, nor does one of a file there (the kernel
// sends such a server nothing for it): PowerCut's device and RenamesWatched take it so (the latter
// still counts the call among the syncs). The real device holds both: tests sync what they wrote
// elsewhere before one lives, as a device is of one kind.
// Of FUSE kind it is a server that ignores a folder's sync over a file system that logs per file
// (btrfs): a folder's sync puts none of its entries on the disk (a rename, a new file, a removal
// into it), and a sync of a file or folder puts the names leading to it on the disk (a rename onto
// it once synced under its new name; an older name of it dropped).
// Of vfat, exFAT or ntfs3 kind it is a local disk whose syncfs writes everything there (the
// entries of every folder, the bytes of every file) to the device but flushes no cache: a power cut
// takes all that back until a sync of any file or folder there, which flushes the device's cache.
class OtherFileSystem {
public:
    static constexpr long Fuse = 0x65735546;
    static constexpr long Cifs = 0xFF534D42;
    static constexpr long Vfat = 0x4d44;
    static constexpr long Exfat = 0x2011bab0;
    static constexpr long Ntfs3 = 0x7366746e;
    OtherFileSystem(const QString& folder, long kind);
    ~OtherFileSystem();
    OtherFileSystem(const OtherFileSystem&) = delete;
    OtherFileSystem& operator=(const OtherFileSystem&) = delete;
};

// The kind an OtherFileSystem gives the file system of fd, or 0.
long otherFileSystemKind(int fd);
