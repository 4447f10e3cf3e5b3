#pragma once
// Exclusive flock() locks that wait a little for another holder.
#include <QString>

// Takes the exclusive lock of the open file `fd`, trying again for up to waitMs while another
// holder keeps it. A refusal is often not a real holder: a lock belongs to the open file
// description, so it outlives close() while another process glances at our open files through
// /proc/<pid>/fd, and a file reopened at once finds it still taken. Returns 0, or the errno of the
// last try (EWOULDBLOCK: still held after the wait).
int lockExclusive(int fd, int waitMs);

// The lock tries made so far in this process (each flock call), for tests.
long long lockTries();

// Makes the saves of one file by several programs one at a time, each across its read, change and
// rename, while this lives: the flock() lock of the folder that holds the file (the file itself
// cannot carry the lock, as a save renames a new file over it). No lock file is made, so a folder
// that belongs to another program holds only its own files. The lock covers every file of the
// folder: take no second one for the same folder while one is held, and show no box under it.
// Where the folder cannot be opened (no read right), the file itself is locked: that still keeps
// the saves apart that rewrite it in place, if not those that rename over it.
class SaveLock {
public:
    explicit SaveLock(const QString& path);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool held() const { return m_fd >= 0; }
    // Why the lock is not held.
    QString error() const { return m_error; }

private:
    int m_fd = -1;
    QString m_error;
};
