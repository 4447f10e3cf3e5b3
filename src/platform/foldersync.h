#pragma once
// A rename is on the disk only once the folder it renamed into is synced: a power cut or a disk
// that drops off before the file system's log is written brings the older file back. Files and
// folders in the held folder (heldfolder.h) are reached through it.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

class QSaveFile;

// Syncs the folder `dir` (folderOfPath gives a file's). 0, or the errno. A folder this user may
// write into but not read cannot be opened to sync: then, given `fileFd`, a file renamed into
// it, syncFileSystem of that file instead.
int syncFolder(const QByteArray& dir, int fileFd = -1);

// Whether the open file fd lies on a local file system whose own sync flushes the disk: there one
// syncfs puts the bytes of all its files on the disk, and a folder's sync the renames into it.
// FUSE (an SSHFS or bindfs share, ntfs-3g, an encrypted folder), CIFS/SMB, NFS, 9p, vfat, exFAT,
// the kernel's ntfs3 (no sync of their own: a syncfs writes the pages out but flushes no disk
// cache) and any kind not known count as not.
bool onLocalFileSystem(int fd);
// Whether the open file fd lies on a file system that only this computer mounts, a disk's or
// memory's (vfat, exFAT and ntfs3 too; not FUSE, CIFS/SMB, NFS, 9p or a kind not known): a lock
// there keeps out every program that reaches the file, and syncFileSystem puts every file there
// on the disk.
bool onLocalDisk(int fd);
// Puts every byte written to the file system of fd (onLocalDisk), and every rename and removal
// there, on the disk: its syncfs, and where that flushes no disk cache (vfat, exFAT, ntfs3) fd's
// own sync after it, which there ends in a flush of the whole device's cache: one flush, not one
// a file. Elsewhere (a syncfs reaches no FUSE server or share) fd's own sync alone. 0, or the
// errno.
int syncFileSystem(int fd);

// Puts a rename into the folder `dir` on the disk, the renamed file open as `renamedFd` (its new
// name): the folder synced (syncFolder) and, where onLocalFileSystem says a folder's sync may not
// carry the rename, the file synced under its new name first: a FUSE server may ignore a
// folder's sync, and a file system that logs per file (btrfs) keeps a rename only with its file.
// 0, or the errno of the first that failed.
int syncRename(const QByteArray& dir, int renamedFd);
// syncRename for files renamed into `dir`, by their new paths (one renamed again or removed
// since needs nothing); on vfat, exFAT and ntfs3 none of them: syncFileSystem through the folder.
int syncRenamesInto(const QByteArray& dir, const QSet<QByteArray>& renamed);
// Files renamed into place by the folders they went into: a run that renames many syncs each
// folder once (syncRenamesInto).
using RenamesByFolder = QHash<QByteArray, QSet<QByteArray>>;

// Puts every file and folder under the folder `dir`, and dir's own entries, on the disk:
// syncFileSystem where onLocalDisk says it reaches the disk, else a sync of each file and each
// folder. 0, or the errno of the first that failed.
int syncTree(const QByteArray& dir);

// The folder of the file `path` ("./" for a bare name), as syncFolder takes it.
QByteArray folderOfPath(const QByteArray& path);

// The reason a save gives when the folder's sync after its rename failed: the new file is in
// place but may not be kept.
QString folderSyncReason(int err);

// Puts the file that f (open, every byte written) holds in place so that it is on the disk: its
// data synced, renamed over the target, the rename synced (syncRename). Empty then, else the
// reason; a failure before the rename leaves the target as it was and f cancelled.
QString commitSynced(QSaveFile& f);
