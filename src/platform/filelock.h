#pragma once
// Exclusive flock() locks that wait a little for another holder.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

// Takes the exclusive lock of the open file `fd`, trying again for up to waitMs while another
// holder keeps it. A refusal is often not a real holder: a lock belongs to the open file
// description, so it outlives close() while another process glances at our open files through
// /proc/<pid>/fd, and a file reopened at once finds it still taken. Returns 0, or the errno of the
// last try (EWOULDBLOCK: still held after the wait).
int lockExclusive(int fd, int waitMs);

// The lock tries made so far in this process (each flock call), for tests.
long long lockTries();

// Whether the open file fd is still the file named `name` (not removed or replaced meanwhile).
bool stillNamed(int fd, const char* name);

// Makes the saves of one file by the programs of this user on this machine one at a time, each
// across its read, change and rename, while this lives. The lock is a file of this user's lock
// folder, named after the saved file's path with the links of its folder resolved (a save
// replaces the name in that folder, whichever way it was reached), made at the first save and
// kept. It is not in the saved file's folder: a lock there needs rights and support that a
// network folder (NFS: a descriptor open for writing; CIFS: no folder locks) or a folder without
// read rights does not give, and the folder may belong to another program. Programs on other
// computers that save into a shared folder are not kept out. Saves of different files do not
// wait for each other; take no second lock of one file while one is held.
//
// The lock folder is chosen from what every program of the user finds alike, whatever its
// environment (a desktop session, cron, su, a remote shell): "quorvel-<uid>" in the system's
// temporary folder /tmp, else, where that is not a folder of this user's own (another user made
// it first, or put a link there), ".cache/quorvel-locks" in the user's home as the password
// database names it. Neither XDG_RUNTIME_DIR nor TMPDIR counts: two programs that differ in
// them would lock in different folders.
//
// A temporary folder too full for a new lock file (ENOSPC, EDQUOT) moves the lock to the folder in
// the home as well. A lock that another program keeps past the wait refuses the save (refused()).
// Where no lock can be taken at all (no lock support, no folder of the user's own), the save goes
// on without one: the log and the unlocked hook say why, once a process for each reason.
class SaveLock {
public:
    // How long a save waits for another program to finish its own (tests shorten it).
    static inline std::atomic<int> waitMs{10000};

    // The folders the lock folder is chosen in: the system's temporary folder and the user's
    // home. Empty parts are the system's (/tmp, the password database's home); tests point them
    // into folders of their own.
    struct Places {
        QByteArray temp;
        QByteArray home;
    };
    static void setPlaces(const Places& places);
    static Places places();

    // Told, once for each reason in a process, that saves go on without a lock; called in the
    // saving thread.
    using UnlockedHook = std::function<void(const QString& why)>;
    static void setUnlockedHook(UnlockedHook hook);

    explicit SaveLock(const QString& path);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool held() const { return m_fd >= 0; }
    // Another program keeps the file locked: the save must not go on.
    bool refused() const { return m_refused; }
    // Why the lock is not held: heldLockReason() when refused, else why no lock can be had.
    QString error() const { return m_error; }

    // A few bytes kept in the lock file for the next holder: what the holder before left (empty
    // when not held), and this holder's, which an empty one clears. A save notes the temporary
    // file it writes, so that the next save finds it where a killed save left it.
    QByteArray note() const;
    void setNote(const QByteArray& note) const;

private:
    // Goes on without the lock, for `why`.
    void unlocked(const QString& why);

    int m_fd = -1;
    bool m_refused = false;
    QString m_error;
};
