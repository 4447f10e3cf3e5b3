#pragma once
// Folders a user may save into: network folders and folders whose rights matter. No file mode
// stops root, so where the tests run as root a test of rights runs the program as another user in
// a child process; any other user is held by the modes of its own folders already.
#include "support/flock_as.h"
#include "support/together.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

// Gives this process the lock folder `name` in `through`, the test's own folder, so that it goes
// with the test; as root, makes it another user (nobody) too when `otherUser`: file modes then
// hold for it. False when that fails.
inline bool ownLockFolder(const QString& through, const QByteArray& name, bool otherUser)
{
    constexpr uid_t kNobody = 65534;
    const QByteArray dir = QFile::encodeName(QDir::cleanPath(through)) + '/' + name;
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    if (otherUser && ::geteuid() == 0
        && (::chown(dir.constData(), kNobody, kNobody) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0
            || ::setuid(kNobody) != 0))
        return false;
    SaveLock::setPlaces({dir, dir});
    return ::setenv("XDG_RUNTIME_DIR", dir.constData(), 1) == 0; // its desktop's runtime folder too
}

// Makes this process another user (nobody) when it is root: file modes then hold for it. Its
// lock folder is made in `through`, the test's own folder (see openToOthers). False when that
// fails.
inline bool becomeOtherUser(const QString& through)
{
    return ownLockFolder(through, "locks-of-another", true);
}

// Makes this process a program of the computer `computer` that saves into the same folders: its
// save locks are its own, in `through`; another user too (see becomeOtherUser) when
// `otherUser`. False when that fails.
inline bool becomeComputer(const QString& through, const QByteArray& computer, bool otherUser)
{
    return ownLockFolder(through, "locks-of-" + computer, otherUser);
}

// Where two programs save one file: a local folder, network folders whose locks are not a local
// disk's and a mount without lock support (see FlockAs), a folder without read rights (mode 333,
// saved by another user).
struct SharedFolder {
    const char* what;
    FlockKind kind;
    bool unreadableFolder;
};
inline constexpr SharedFolder kSharedFolders[] = {
    {"a local folder", FlockKind::Local, false},
    {"an NFS folder", FlockKind::Nfs, false},
    {"a CIFS folder", FlockKind::Cifs, false},
    {"a mount without lock support", FlockKind::Lockless, false},
    {"a folder without read rights", FlockKind::Local, true},
};

// Gives `folder` the mode `mode` and lets every user pass through `through`, the test's own
// folder that holds it, so that another user reaches it. False on failure.
inline bool openToOthers(const QString& through, const QString& folder, mode_t mode)
{
    return ::chmod(QFile::encodeName(through).constData(), 0711) == 0
        && ::chmod(QFile::encodeName(folder).constData(), mode) == 0;
}

// Runs body(k), k = 0 and 1, in two programs at once (runTogether) that save into `folder`, a
// folder made in `through` (the test's own folder), as `place` has it: its locks, and where it is
// a folder without read rights, that mode and another user. Their wait statuses. The folder has
// its owner's rights back afterwards, so that the test reads what they left.
inline std::vector<int> saveTogetherIn(const SharedFolder& place, const QString& through, const QString& folder,
                                       const std::function<int(int)>& body)
{
    if (place.unreadableFolder && !openToOthers(through, folder, 0333))
        return {-1, -1};
    const FlockAs as(place.kind);
    const std::vector<int> status =
        runTogether(2, [&](int k) { return place.unreadableFolder && !becomeOtherUser(through) ? 2 : body(k); });
    if (place.unreadableFolder)
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    return status;
}
