#pragma once
// A folder held open (a directory descriptor) while the program uses it, whose files are reached
// through that descriptor, never by asking its path again: a path that comes to lead elsewhere (a
// disk unmounted lazily, the folder renamed and another put in its place) takes none of them,
// and a folder that is gone gives an error, not a new folder at its path. Paths outside it are
// reached as they are.
#include <QByteArray>
#include <QString>

#include <dirent.h>

namespace heldfolder {

// Holds the folder `dir`, letting go of the one held before: 0, or the errno of its open (then
// none is held). An empty dir lets go.
int hold(const QString& dir);
// The folder held, as given to hold ("/"-ended); empty when none.
QString dir();

// Where a path is reached: under the held folder, its descriptor and the name below it ("." for
// the folder itself); elsewhere AT_FDCWD and the path. For the *at calls.
struct At {
    int fd;
    QByteArray name;
    const char* c() const { return name.constData(); }
};
At at(const QByteArray& path);
At at(const QString& path);
// Opens the folder `dir` to list it (closedir closes it); null with errno set.
DIR* openDir(const QByteArray& dir);
// Whether the path lies in the held folder (the folder itself too).
bool holds(const QByteArray& path);

// 0 while the held folder is there (or none is held); else why it is gone: ENOENT when it was
// removed, the error that met() noted, else the errno of its status (a share disconnected, a
// device that went).
int goneReason();
// Whether err is one a folder gone or disconnected gives (EIO, ENOTCONN, ENODEV, ESTALE, ENXIO,
// ECONNABORTED, EHOSTDOWN), or ENOENT or ENOTDIR, which a removed folder gives.
bool mayBeGone(int err);
// Notes `err` met at `path` (a read, a write, a sync, an open): where path lies in the held folder
// and err tells a disk or share that no longer answers (EIO, ENOTCONN, ESTALE, ECONNABORTED,
// EHOSTDOWN), the folder counts as gone from then on (goneReason), until a folder is held again.
// A disk pulled without unmounting still answers the folder's status from the kernel's cache:
// such an error is the only sign. Returns err.
int met(const QByteArray& path, int err);
int met(const QString& path, int err);
// The file met() first noted the held folder gone at, as given, and its error: an empty path
// when none (no folder held, or it went otherwise: removed, its status failing).
struct Fault {
    QByteArray path;
    int err = 0;
};
Fault firstFault();

// Why an open that follows no link (O_NOFOLLOW) at the name `at` failed with err: for a symbolic
// link there kDanglingLink when it leads nowhere, kLinkAtName when it leads somewhere; else err.
int linkReason(const At& at, int err);
// The path of the file open as fd below the held folder as it is now ("RA/2024/RA2024010.sdt");
// empty when it lies outside, none is held or the system cannot tell: where a link in the folder
// leads.
QByteArray pathInside(int fd);

// The path a lock of the file `path` is named after: under the held folder, the folder's own
// path with its links resolved as it was held, so that the lock does not follow the path
// elsewhere; empty for any other path.
QByteArray lockPath(const QString& path);

} // namespace heldfolder
