#pragma once
// When the store's lines are on the disk (internal to the store). Every store file written is
// counted here, for the thread that wrote it, and a thread puts them on the disk while the run
// goes on: a sync after every so many bytes written, so that little is left for the next, and
// the sync a caller starts before it records how far it got. The caller holds a ticket of that
// sync and learns when it has ended, and whether the disk took it. This file includes none of
// its users: the store's files (storefile, storefile_io) and the write session build on it.
#include "platform/foldersync.h"
#include "store/storeerror.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace storeio {

// Files renamed into place whose renames' sync is still owed, by folder: a run that replaces many
// files syncs each of their folders once, not each file's, where that carries the renames (see
// syncRenamesInto).
class RenamedFolders {
public:
    void add(const QByteArray& file);
    bool empty() const { return m_dirs.isEmpty(); }
    RenamesByFolder take() { return std::exchange(m_dirs, {}); }
    // Syncs the renames added since the last call and forgets them; throws StoreError naming the
    // first folder that failed (after trying every other).
    void sync();

private:
    RenamesByFolder m_dirs;
};

// A store file was opened (counted for storeFilesOpened); how many so far.
void countOpen();
qint64 filesOpened();

// The store file `name` on the device `dev` is written: it is among those the next startSync of
// this thread syncs. Each thread has its own written files, and the failures of its own syncs:
// another thread's sync never takes them, nor its failure them, but where it synced the whole
// file system they lay on (and may have lost them). Counted once between two startSyncs: `noted`
// is the writer's note of the last time.
void noteWritten(quint64& noted, quint64 dev, const QByteArray& name);
// `n` bytes were written through fd: after every so many the thread syncs in the background (a
// sync of this thread's).
void noteBytesWritten(qint64 n, int fd, const QByteArray& name);
// Folders on the device `dev` that new folders were made in: their entries go with this thread's
// next startSync.
void noteFoldersMade(const QList<QByteArray>& madeIn, quint64 dev);

// Puts the store files this thread wrote since its last call on the disk, then the renames of
// `renamed`, in the background. A caller records how far it got only once that sync has ended,
// so a power cut takes back at most the lines written since, which the next run writes again.
// Where one sync of the file system reaches the disk (a local disk's file system), one of each
// file system the files lie on, whatever their number (cheaper than a sync of each, and it takes
// the entries of new files and folders too; syncFileSystem: on vfat, exFAT and ntfs3 with one
// flush); elsewhere (FUSE, a network share, a kind not known) a sync of each file and of its
// folder, and of each file renamed under its new name.
// A sync under way is waited for first, and its failure thrown (see finishSync). Returns the
// ticket of the sync that puts everything this thread wrote so far on the disk: the one started,
// or, when nothing new was written, this thread's one under way or last (0: none). The syncs
// under way are the thread's that started them: a startSync or finishSync of another thread
// meanwhile throws std::logic_error.
quint64 startSync(RenamedFolders* renamed);
// Waits for the syncs under way. Throws the first failure of this thread's syncs met since the
// last one thrown: a StoreError naming a file or folder that could not be synced (after syncing
// the others), a failure of a sync in the background included, and of another thread's sync of
// a whole file system while this thread's lines there waited (see noteWritten).
void finishSync();
// Whether the sync of `ticket` put its files on the disk (true) or failed (false), as the last
// startSync or finishSync that waited for it found; not known yet (nullopt) otherwise. Asked by
// the thread that started it, right after such a call.
std::optional<bool> syncOutcome(quint64 ticket);
// The reason a failed sync of written lines gives: they may not be kept.
QString linesSyncReason(int err);

// How many bytes written start the next sync in the background (see
// StoreWriteSession::configure): at first kDefaultEarlySyncBytes.
constexpr qint64 kDefaultEarlySyncBytes = qint64(256) << 20;
void setEarlySyncBytes(qint64 bytes);

} // namespace storeio
