#pragma once
// The write session of a run that writes many records (a registration): while a
// StoreWriteSession lives on a thread, the store's writers, patches and lookups on that thread
// work on the files it holds in memory: each file is read once, locked, its keys indexed, and
// every record of the run is applied to its lines there. A file is written back when the session
// lets it go (beyond a cap in files and in bytes: the least recently used of those whose
// write-back replaces nothing first), when the run asks for it (writeBackActive) and when the run
// ends (finish). The same lines end up at the same places, with the same merge rules and errors,
// as without a session; reads of a held file on the thread see its lines as the session holds
// them.
//
// Held files beyond what the process may keep open give up their descriptors and locks and stay
// held: one that another program writes meanwhile is read again, or, when the run changed it too,
// is a write error that leaves the other program's lines.
//
// A written-back file is its old content with new lines appended (a kill leaves at most a torn
// last line, which the next run cuts), or, when a line it held changed, a new file renamed over
// it (old or new content whole). A failed write-back leaves the file as it was. The renames are
// synced when the run writes back or ends, each folder once (and, on a file system where that
// may not carry them, each file replaced under its new name): a failed sync fails it.
// When the run writes back before it records how far it got, the lines written are put on the
// disk first (see storeio::startSync), so a power cut takes back no line a record claims.
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace storeio {
class Session;
}

class StoreWriteSession {
public:
    // Told of each store file rewritten without its broken lines (for the run's log).
    using RepairNotice = std::function<void(const QString& path)>;
    // A race day's files and the horses' index files of a store with years of history (about 500)
    // stay held, whatever the process may keep open.
    static constexpr int DefaultFiles = 1024;
    static constexpr qint64 DefaultMaxBytes = qint64(128) << 20;

    // Opens a session on this thread. Inside another session, or while sessions are disabled,
    // the guard does nothing. At most maxFiles files and maxBytes bytes of lines are held (0: the
    // configured numbers), at most maxDescriptors of them open (0, and never more: a quarter of
    // the process's limit).
    explicit StoreWriteSession(RepairNotice notice = RepairNotice(), int maxFiles = 0, qint64 maxBytes = 0,
                               int maxDescriptors = 0);
    // Writes back what finish did not (a failure only logged) and closes every file.
    ~StoreWriteSession();
    StoreWriteSession(const StoreWriteSession&) = delete;
    StoreWriteSession& operator=(const StoreWriteSession&) = delete;

    // Writes back every file the session holds and closes it; throws StoreError naming the first
    // file that could not be written (after trying every other).
    void finish();

    // Files the session holds now, and those of them open (0 for a guard that does nothing).
    int heldFiles() const;
    int openDescriptors() const;
    // Bytes the held files and their key indexes take now.
    qint64 bytesHeld() const;

    // Writes back every file the session of this thread holds, which stay held, then puts every
    // store file written since the last call on the disk (also without a session: the writers'
    // own writes), then the folders of the files replaced; throws StoreError like finish. A run
    // calls it before it records how far it got, so that no recorded point lies beyond lines
    // still in memory or only in the page cache.
    static void writeBackActive();
    // writeBackActive that does not wait: the disk takes the files while the run goes on. Returns
    // the ticket of that sync, for synced. A sync under way is waited for first when new files go
    // to the disk; throws as writeBackActive for what it can tell then.
    static quint64 writeBackStart();
    // Whether the sync of `ticket` put its files on the disk (true) or failed (false), as the
    // last writeBackStart, writeBackActive or settle that waited for it found; nullopt before.
    static std::optional<bool> synced(quint64 ticket);
    // Waits for the syncs under way; throws the first failure. Every ticket's outcome is known
    // then.
    static void settle();

    // The store's one setter for the whole process, for tests and the benchmark: with enabled
    // false later guards do nothing, so a run can be compared with and without a session; the
    // caps of later guards that take the configured ones; after how many bytes written a sync
    // starts in the background (see storeio::startSync; 0: the store's own, 256 MiB).
    static void configure(bool enabled, int maxFiles = DefaultFiles, qint64 maxBytes = DefaultMaxBytes,
                          qint64 earlySyncBytes = 0);

private:
    std::unique_ptr<storeio::Session> m_session;
};
