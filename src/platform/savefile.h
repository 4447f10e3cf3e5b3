#pragma once
// Whole-file writes that never leave a file half written.
//
// A save, step by step:
//  1. It takes the file's SaveLock, which keeps out the other programs of this user on this
//     computer: a lock another program keeps past the wait refuses the save; where no lock can
//     be had at all, the save goes on without one (the user is told once for each reason).
//  2. Where a rewrite in place broke off, its record and the file's older text are in the lock
//     folder in the home: while the file is as that rewrite leaves it, the older text goes back
//     into it, and the record and copy are removed; a file changed since keeps what it holds, the
//     copy is kept under a name of its own and the notice hook names it once; a file that cannot
//     be opened leaves them to a later save.
//  3. It removes the temporary file the save before noted in the lock and left (a killed save's;
//     notes are kept only where the lock keeps every computer out).
//  4. A merging save reads the file and merges its change onto it: a merge that gives nothing
//     ends the save; one that gives the file's own bytes has the file and its folder synced and
//     ends it.
//  5. It notes a random name in the lock (a temporary folder without room for the note: the save
//     begins again with the lock in the home), then makes that file beside the target and locks
//     it. Where no file can be made there, directFallback rewrites the file in place instead
//     (rewriteInPlace).
//  6. It removes the temporary files of dead saves beside it: those a day older than its own
//     whose lock can be taken, or that no lock can guard.
//  7. It writes and syncs its file, checks that the file is still its own, and, merging, reads
//     the target again: changed by another computer since, it pauses and merges onto that, and
//     writes again, until the merge deadline.
//  8. It renames its file over the target, syncs the folder and clears the note.
//
// Guaranteed:
//  - the target is always some save's whole file; after a rewrite in place that broke off, the
//    older text is whole in the copy, and goes back only over that rewrite's own damage, never
//    over a change made since;
//  - a save renames only its own file;
//  - it removes only files of the exact form saves make, and of those only the one noted by the
//    lock's last holder, which let go of the lock, and those a day older than its own whose lock
//    can be taken or that no lock can guard (so a live save's only where it stalled a day and its
//    lock stays on another computer; that save then fails); besides those, a rewrite's record and
//    copy once the older text is back or the rewrite finished;
//  - a save says saved only once its bytes and its rename are on the disk (the bytes it found
//    there already too), and the record of a rewrite it removed.
// Not guaranteed: two computers that share the folder but no lock may each save within the same
// moment, between the last check and the rename, and the later rename drops the earlier change.
#include "platform/filestamp.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class QIODevice;

// Writes `data` to a temporary file beside `path` and renames it over `path` once every byte is
// on disk, holding the file's SaveLock throughout; on any failure the old file stays as it was,
// the temporary file is removed and `error` (when given) says why in the user's words (the caller
// names the file). A lock that another program keeps refuses the save. directFallback: in a
// folder where no temporary file can be made, the file is rewritten in place (rewriteInPlace).
//
// A temporary file is named "<name>.~<8 hex digits>.<6 letters or digits>", at random: only a
// kill or a stall during the write leaves one behind. Before the rename the save checks that its
// temporary file is still the file of that name, and fails when another program took it.
bool saveWholeFile(const QString& path, const QByteArray& data, QString* error = nullptr,
                   bool directFallback = false);

// Gives the bytes to save from the file's bytes as they are now (none: no file there); none
// leaves the file as it is.
using MergeOnto = std::function<std::optional<QByteArray>(const std::optional<QByteArray>& now)>;

// A merging save asked to leave a file of its own: a merge that gives the file's bytes as they
// are still replaces it, by a new file of those bytes that other programs can tell from their
// own; `left` is the file a successful save put in place.
struct NewFile {
    FileStamp left;
};

// How long a merging save goes on merging onto the saves of other computers that meet it before
// it gives up (tests shorten it).
inline std::atomic<int> mergeDeadlineMs{10000};

// saveWholeFile for a change that goes onto the file as it is: it reads the file under the lock
// and saves merge(bytes). Just before the rename it reads the file again: when another program
// (on another computer, which the lock does not keep out) saved it meanwhile, it pauses a random
// moment and merges the change onto the file as it is then and writes it again, until
// mergeDeadlineMs has passed; then the save fails with keptChangingReason(). A merge that gives
// nothing writes nothing, and one that gives the file's bytes as they are writes nothing (the
// file and its folder are synced) unless newFile asks for a file of this save's own.
bool saveMergedFile(const QString& path, const MergeOnto& merge, QString* error = nullptr,
                    bool directFallback = false, NewFile* newFile = nullptr);

// Rewrites the file `path` in place with `data`, for a folder where nothing can be created. The
// old bytes are first kept in a synced copy, with a synced record of the rewrite, in the lock
// folder in the home (SaveLock::rewriteBase): a failed write puts them back into the file; where
// even that fails (a disk gone read-only), the error names the copy and the next save of the file
// puts it back while the file is as the rewrite left it. Where the lock keeps no note (see
// SaveLock) nothing is rewritten.
bool rewriteInPlace(const QString& path, const QByteArray& data, QString* error = nullptr);

// Told when a save finds the copy of a file's older text and does not put it back, as the file
// changed since the rewrite in place that left it: `text` names the file and where the copy is
// kept. Once for each such copy, in the saving thread; the save goes on.
using SaveNotice = std::function<void(const QString& text)>;
void setSaveNoticeHook(SaveNotice hook);

// The reason a merging save gives when the file kept changing under it past the wait.
QString keptChangingReason();

// Tests: the steps of a save, where the hook of setSaveStep is called: the save lock held, the
// file read and merged (merging saves), the temporary file just made, the temporary files of dead
// saves removed, the temporary file written and synced (each round), and the file found
// unchanged just before the rename. tempFd: the open temporary file, -1 before it is made.
enum class SaveStep { Locked, Read, TempMade, Cleaned, Written, Checked };
void setSaveStep(std::function<void(SaveStep at, int tempFd)> hook);

// A write past the process's file-size limit then fails (EFBIG) as on a full disk, and leaves the
// old file as a failed save does, instead of ending the program midway; called at its start.
void ignoreFileSizeSignal();

// Writes every byte of `bytes` to out. A write the disk cuts short (full, or a file-size limit)
// counts what went out without an error; the rest is written once more, so that a failure leaves
// out's errorString() saying why. False on failure.
bool writeWhole(QIODevice& out, const QByteArray& bytes);
