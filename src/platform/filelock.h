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
// rename, while this lives: the flock() lock of lockPath(path), a file kept for good (the file
// itself cannot carry the lock, as a save renames a new file over it). In a folder where the lock
// file cannot be made, the file itself is locked: no temporary file can be made there either, so
// it is rewritten in place and keeps its lock.
class SaveLock {
public:
    explicit SaveLock(const QString& path);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool held() const { return m_fd >= 0; }
    // Why the lock is not held.
    QString error() const { return m_error; }

    // path + ".lock".
    static QString lockPath(const QString& path);

private:
    int m_fd = -1;
    QString m_error;
};
