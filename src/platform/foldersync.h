#pragma once
// A rename is on the disk only once the folder it renamed into is synced: a power cut or a disk
// that drops off before the file system's log is written brings the older file back.
#include <QByteArray>
#include <QString>

class QSaveFile;

// Syncs the folder `dir` (folderOfPath gives a file's). 0, or the errno. A folder this user may
// write into but not read cannot be opened to sync: then, given `fileFd`, a file renamed into
// it, the whole file system of that file is synced instead (where one sync reaches the disk; the
// file itself elsewhere).
int syncFolder(const QByteArray& dir, int fileFd = -1);

// Whether the open file fd lies on a local file system (a disk's or memory's): there one syncfs
// puts the bytes of all its files on the disk, and a lock keeps out every program that reaches
// the file. FUSE (an SSHFS or bindfs share, ntfs-3g, an encrypted folder), CIFS/SMB, NFS, 9p and
// any kind not known count as not: syncfs reaches none of their servers, a sync of each file does.
bool onLocalFileSystem(int fd);

// Puts every file and folder under the folder `dir`, and dir's own entries, on the disk: one sync
// of the file system where onLocalFileSystem says it reaches the disk, else a sync of each file and
// each folder. 0, or the errno of the first that failed.
int syncTree(const QByteArray& dir);

// The folder of the file `path` ("./" for a bare name), as syncFolder takes it.
QByteArray folderOfPath(const QByteArray& path);

// The reason a save gives when the folder's sync after its rename failed: the new file is in
// place but may not be kept.
QString folderSyncReason(int err);

// Puts the file that f (open, every byte written) holds in place so that it is on the disk: its
// data synced, renamed over the target, the folder synced. Empty then, else the reason; a failure
// before the rename leaves the target as it was and f cancelled.
QString commitSynced(QSaveFile& f);
