#pragma once
// Exclusive flock() locks that wait a little for another holder.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

struct stat;

// Takes the exclusive lock of the open file `fd`, trying again for up to waitMs while another
// holder keeps it. A refusal is often not a real holder: a lock belongs to the open file
// description, so it outlives close() while another process glances at our open files through
// /proc/<pid>/fd, and a file reopened at once finds it still taken. Returns 0, or the errno of the
// last try (EWOULDBLOCK: still held after the wait).
int lockExclusive(int fd, int waitMs);

// The lock tries made so far in this process (each flock call), for tests.
long long lockTries();

// Whether the open file fd is still the file named `name` (not removed or replaced meanwhile);
// `held`, when given, takes the open file's status.
bool stillNamed(int fd, const char* name, struct stat* held = nullptr);

// Whether the locks taken on the file system of the open file fd keep out the programs of every
// computer that mounts it: those of a local disk's file systems. NFS mounted without its lock
// service, SSHFS or CIFS may keep each lock on the computer that took it; a file system this does
// not know counts as one of those.
bool locksReachEveryComputer(int fd);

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
// A lock file that the temporary folder cannot give (no room, no lock support, a folder or a link
// at its name), or a note it has no room for (ENOSPC, EDQUOT) at any write of the note (a full
// copy-on-write disk needs new room even over the lock file's record), moves the lock to the
// folder in the home as well; there a lock file without room for the note is held without notes.
// A lock that another program keeps past the wait refuses the save (refused()). Where no lock can
// be taken in either folder (no lock support, no folder of the user's own), the save goes on
// without one: the log and the unlocked hook say why (naming the lock folders that refused), once
// a process for each reason.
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

    // noteRefused: the errno with which the note of this file's lock in the temporary folder
    // could not be written (setNote); the lock is then taken in the home.
    explicit SaveLock(const QString& path, int noteRefused = 0);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool held() const { return m_fd >= 0; }
    // Another program keeps the file locked: the save must not go on.
    bool refused() const { return m_refused; }
    // Why the lock is not held: heldLockReason() when refused, else why no lock can be had.
    QString error() const { return m_error; }

    // A name kept in the lock file for the next holder, where the lock keeps every computer out
    // (keepsNotes(); elsewhere another computer's holder may be writing the file it names) and
    // the lock file is a regular file of this user's that no other name links to: what
    // the holder before left (empty when none), and this holder's, which an empty one clears.
    // One fixed-size record read when the lock is taken and written in one call. False with
    // errno set when it cannot be written; ENOSPC or EDQUOT in the temporary folder: the caller
    // takes the lock again in the home (noteRefused). In the home the lock then keeps no notes.
    bool keepsNotes() const { return m_notes; }
    // The lock file, which holds the note.
    QByteArray file() const { return m_name; }
    QByteArray note() const { return m_note; }
    bool setNote(const QByteArray& note);

    // Where a rewrite in place keeps what it needs to undo a damage: the start of the names of
    // its files, "<lock folder in the home>/<the lock file's name without .lock>", for a folder
    // that a restart keeps (the temporary folder is emptied at boot) and that every lock of the
    // file finds alike. Empty where no note is kept (another computer's save may hold the lock
    // too) or, `make`: the folder made when missing, where it cannot be had.
    QByteArray rewriteBase(bool make = false) const;

private:
    // Goes on without the lock, for `why`.
    void unlocked(const QString& why);
    // Reads the note of the lock file just locked as m_fd (`file` its status), where the lock
    // keeps every computer out. 0, or the errno of a lock file that has no room for the note
    // (ENOSPC, EDQUOT).
    int readNote(const struct stat& file);

    int m_fd = -1;
    bool m_refused = false;
    QString m_error;
    QByteArray m_name; // the lock file
    bool m_notes = false;
    bool m_inTemp = false; // the lock file is in the temporary folder
    QByteArray m_note;
};
