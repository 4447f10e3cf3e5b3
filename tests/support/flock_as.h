#pragma once
// flock() as a network folder gives it, for tests. The test programs define flock() and
// fstatfs() themselves, in place of the C library's, so every lock the program's code takes, and
// every look at the kind of a file system, goes through them.
#include "platform/filelock.h"
#include "platform/savefile.h"

enum class FlockKind {
    Local, // the C library's
    Nfs,   // kept by the server as a byte-range lock: exclusive only on a file open for writing,
           // never on a folder
    Cifs,  // on files as here, never on a folder
    Lockless, // a mount without lock support: every lock but those of the save-lock folder (on
              // local disk) fails (ENOLCK)
    None,     // no lock support anywhere: every lock fails (ENOLCK)
    PerComputer, // locks that stay on each computer (NFS mounted nolock, SSHFS): every lock but
                 // those of the save-lock folder succeeds and keeps out no other program, as
                 // each computer of a test is one program that another computer's locks miss;
                 // fstatfs() says the file system of every file but those is NFS
    PerComputerLockFolder, // so too where the computers share one save-lock folder (a home on such
                           // a mount): every lock succeeds, and fstatfs() says every file system
                           // is NFS
};

// flock() behaves as `kind` says while this lives (in forked children too).
class FlockAs {
public:
    explicit FlockAs(FlockKind kind);
    ~FlockAs();
    FlockAs(const FlockAs&) = delete;
    FlockAs& operator=(const FlockAs&) = delete;

private:
    FlockKind m_before;
};

const char* flockKindName(FlockKind kind);

// A merging save's deadline is `ms` while this lives (savefile.h).
class ShortMergeDeadline {
public:
    explicit ShortMergeDeadline(int ms) : m_before(mergeDeadlineMs.exchange(ms)) {}
    ~ShortMergeDeadline() { mergeDeadlineMs.store(m_before); }
    ShortMergeDeadline(const ShortMergeDeadline&) = delete;
    ShortMergeDeadline& operator=(const ShortMergeDeadline&) = delete;

private:
    int m_before;
};

// A save waits `ms` for another program's lock while this lives.
class ShortSaveWait {
public:
    explicit ShortSaveWait(int ms) : m_before(SaveLock::waitMs.exchange(ms)) {}
    ~ShortSaveWait() { SaveLock::waitMs.store(m_before); }
    ShortSaveWait(const ShortSaveWait&) = delete;
    ShortSaveWait& operator=(const ShortSaveWait&) = delete;

private:
    int m_before;
};
