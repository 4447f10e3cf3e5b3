#pragma once
// A device that takes writes into its cache and refuses them only at the sync (a full thin disk,
// an NFS quota, a failing stick), for tests. The test programs define fdatasync() and fsync()
// themselves, in place of the C library's, so every sync the program's code (and Qt's) asks for
// goes through them.
#include <QString>

#include <cerrno>

// While this lives, fdatasync() and fsync() of a file under `folder` fail with `err` (in forked
// children too); those of other files sync as usual.
class SyncFails {
public:
    explicit SyncFails(const QString& folder, int err = ENOSPC);
    ~SyncFails();
    SyncFails(const SyncFails&) = delete;
    SyncFails& operator=(const SyncFails&) = delete;

    // The syncs refused while this lived.
    int refused() const;
};
