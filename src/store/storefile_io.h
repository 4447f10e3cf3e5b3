#pragma once
// File access under the store's writers and lookups (internal to the store): files opened and
// locked for writing, read whole into reused buffers (never mapped), their lines checked and
// mended. The public functions are in storefile.h and storesession.h, above this one. Files and
// folders in the anchored data folder (storeprogress::anchor) are reached through it.
#include "platform/filestamp.h"
#include "platform/heldfolder.h"
#include "store/disksync.h"
#include "store/storeline.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <atomic>
#include <cstring>
#include <functional>
#include <utility>

namespace storeio {

using ::FileStamp;
using ::fileStamp;

// Makes the store folder `dir` and those missing above it; throws StoreError with the reason.
// The new entries go on the disk with the files the next startSync syncs.
void makeFolder(const QString& dir);

// A store file open for reading and writing, locked exclusively (flock; a holder that keeps it
// for more than a moment makes the open fail). The lock is taken before a byte is read or
// written, and a file replaced or removed between the open and the lock is opened again, so a
// holder never writes into a file that is no longer the store's.
class LockedFile {
public:
    // How long a lock that another holder keeps is waited for before the file counts as in use
    // (tests shorten it).
    static inline std::atomic<int> heldWaitMs{2000};
    // A waitMs below that stands for heldWaitMs.
    static constexpr int kHeldWait = -1;
    // create: a missing file and its missing folders are made (never truncating a file that
    // exists); otherwise a missing file leaves this closed. waitMs: how long a held lock is
    // waited for (0: tried once).
    LockedFile(const QString& path, bool create, int waitMs = kHeldWait);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }

    // Closes the descriptor, and with it the lock, keeping the file's length and stamp: a holder
    // of more files than it may keep open holds the others' bytes without their descriptors.
    void release();
    // For a released file: true while it is as this holder left it (no other holder wrote it).
    bool unchanged() const;
    // Opens and locks a released file again (waitMs as for the constructor); false, and left
    // closed, when another holder changed, replaced or removed it meanwhile. Throws StoreError
    // when it cannot be opened or locked.
    bool reopen(int waitMs = kHeldWait);
    // The file's length, tracked: the lock makes this holder its only writer.
    qint64 size() const { return m_size; }

    // The first size() bytes into buf (its capacity is kept for the next file).
    void readAll(QByteArray& buf) const;
    void readAt(char* to, qint64 n, qint64 off) const;
    // A failed write cuts the file back to its length before the write, so no partial line is
    // left behind, then throws.
    void writeAt(const char* from, qint64 n, qint64 off);
    void writeAt(const QByteArray& data, qint64 off) { writeAt(data.constData(), data.size(), off); }
    void cut(qint64 len);
    // Removes the file while its lock is held, so that no holder writes into it meanwhile (one
    // waiting for the lock opens the file at the name again); a failure throws. The open removed
    // a replace's file left beside it.
    void remove();
    // Puts what was written on the disk now, for a change the user is told is stored (a mark);
    // a failure throws.
    void sync();
    // Replaces the file by a new one holding `contents`: written beside it (tempPath), locked,
    // then renamed over it, so a failure or a kill leaves the old file. A file left there by a
    // killed replace is removed when the file is next opened. The rename is on the disk once it
    // is synced (syncRename: the folder, and where that may not carry it the file under its new
    // name): here, or, given `later`, by its owner.
    void replaceWith(const QByteArray& contents, RenamedFolders* later = nullptr);
    // replaceWith in halves, so that one sync of a file system puts many new files on the disk (a
    // sync of each would cost a commit of the file system's log each): writeReplacement writes
    // and locks the new file; putReplacementInPlace, once the new file is synced (syncErr: the
    // sync's errno, or 0), renames it over this one. A failure removes the new file, leaves the
    // old one and throws; so does a failed sync. The new file's own descriptor is open meanwhile.
    void writeReplacement(const QByteArray& contents);
    // Whether one sync of its file system puts the replacement written on the disk (see
    // onLocalDisk).
    bool replacementOnLocalDisk() const;
    // Syncs the replacement written, or with wholeFileSystem its whole file system
    // (syncFileSystem): errno, or 0.
    int syncReplacement(bool wholeFileSystem) const;
    void putReplacementInPlace(int syncErr, RenamedFolders* later);
    quint64 device() const { return m_dev; }
    static QByteArray tempPath(const QByteArray& name) { return name + ".new"; }

private:
    // Opens and locks the file; the stamp of the file it holds (missing when not opened).
    FileStamp open(bool create, int waitMs);
    // Removes the replacement written, if any; dropReplacement then throws the failure.
    void discardReplacement();
    [[noreturn]] void dropReplacement(int err);

    QString m_path;
    QByteArray m_name; // m_path encoded
    heldfolder::At m_at; // m_name as reached: through the anchored folder where it lies in it
    int m_fd = -1;
    int m_newFd = -1;     // the replacement written, until it is put in place
    qint64 m_size = 0;
    qint64 m_newSize = 0;
    quint64 m_dev = 0;    // the device of the file held
    quint64 m_noted = 0;  // the round of startSync in which a write was last noted
    FileStamp m_released; // the file as release() left it
};

// A whole stored line: `len` bytes ending in CR LF, with no LF before.
inline bool wholeLine(const char* p, qint64 len)
{
    return len >= 2 && p[len - 2] == '\r' && p[len - 1] == '\n'
        && !std::memchr(p, '\n', static_cast<size_t>(len - 1));
}
// The end of the run of whole lines from the start of data.
qint64 wholePrefix(const char* data, qint64 size, int len);
// The whole lines of data in order: the runs of bytes up to each LF that are exactly `len`
// bytes and end in CR LF. Every other run is broken and dropped (also a whole line glued to the
// end of broken bytes: nothing tells it from a line shifted by them).
QByteArray keepWholeLines(const char* data, qint64 size, int len);

// Readies a file for lines of `len` bytes and leaves its bytes in buf: broken bytes at the end
// only (a torn write) are cut, unless cutTail is false (a patch in place appends nothing); a file
// with broken lines before its end is rewritten with its whole lines. Either is named through
// noticeRepair when it drops a line's length or more. Returns the end of the whole lines.
qint64 readyForLines(LockedFile& f, QByteArray& buf, int len, bool cutTail = true);
using PatchFn = std::function<LinePatch(const char* stored, QByteArray& line)>;
// Hands every whole line of bytes before `end` (a file's, readied for lines of `len` bytes) to
// patch; a line it changes is handed to put (its offset and new bytes), then copied into bytes.
// False when no line changed.
bool patchLines(QByteArray& bytes, qint64 end, int len, const PatchFn& patch,
                const std::function<void(qint64 off, const QByteArray& line)>& put);
// Names a store file rewritten without its broken lines: the active session's notice, else a
// warning.
void noticeRepair(const QString& path);

// The whole file into buf; false for a missing file. Not locked: readers never wait. stamp, when
// given, is the file's as it was before the read, so a change during the read changes it later.
bool readWhole(const QString& path, QByteArray& buf, FileStamp* stamp = nullptr);

// Buffers of this thread's small pool, reused across calls, so reads do not allocate (and free)
// a file-sized block each time.
QByteArray takeBuffer();
void giveBuffer(QByteArray&& buf);
class ScratchBuffer {
public:
    ScratchBuffer() : m_buf(takeBuffer()) {}
    ~ScratchBuffer() { giveBuffer(std::move(m_buf)); }
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    QByteArray& bytes() { return m_buf; }

private:
    QByteArray m_buf;
};

// The write session open on this thread (storesession.cpp), or null.
class Session;
Session* activeSession();
WriteResult sessionWrite(Session& s, const QString& path, const QByteArray& line, const KeyFields& key,
                         const MergeFn& merge);
void sessionPatch(Session& s, const QString& path, int lineLen, const PatchFn& patch);
// False when the session cannot serve the lookup (the caller reads the file itself).
bool sessionFind(Session& s, const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key,
                 QByteArray& found);
// The bytes of a file the session holds into buf; false when it holds no such file.
bool sessionRead(Session& s, const QString& path, QByteArray& buf);

// Key fields at the same places: indexes by one set serve the other.
bool sameFields(const KeyFields& a, const KeyFields& b);

// The bytes of key field f in a line of n bytes (CR LF left out): from `start`, cut at the line's
// end, so a field beyond it is empty.
inline qsizetype keyPart(const Field& f, qsizetype n, qsizetype& start)
{
    start = f.pos - 1;
    return start >= n ? 0 : qMin<qsizetype>(f.width, n - start);
}

// The key of a line: its key fields joined, each cut at the line's end (n bytes without CR LF),
// as keyEquals compares them.
QByteArray lineKey(const char* line, qsizetype n, const KeyFields& fields);

} // namespace storeio
