#pragma once
// Whole-file writes that never leave a file half written. A file in the held folder
// (heldfolder.h), its temporary files and its rename are reached through that folder.
//
// A save, step by step (the numbers are cited at the code that does each):
//  1. It takes the file's SaveLock (filelock.h), which keeps out the other programs of this user
//     on this computer: a lock another program keeps past the wait refuses the save; a lock file
//     that the temporary folder cannot give for any other reason (no room, no lock support, a
//     folder or a link at its name) takes the lock to the home; where no lock can be had there
//     either, the save goes on without one (the user is told once for each reason). The lock
//     keeps notes only where its lock file lies on a local disk, which no other computer's
//     program reaches, and is a regular file of this user's that no other name links to; a lock
//     file in the home without room for a note keeps none, without a word (a killed save's
//     temporary file then waits for step 6).
//  2. Where the lock keeps notes and the home is known, what a rewrite in place that broke off
//     left in the lock folder in the home is seen to first (rewrite_in_place.h, F1-F7): the older
//     text goes back over the rewrite's own damage, or the copy is kept and named, or the save is
//     refused, naming the file and the copy.
//  3. It removes the temporary file the save before noted in the lock and left (a killed save's),
//     when its name has the exact form beside the file, it is a regular file and no other save
//     holds its lock.
//  4. A merging save reads the file (one that cannot be read refuses the save) and merges its
//     change onto it: a merge that gives nothing ends the save, saved, with nothing written or
//     synced; one that gives the file's own bytes has the file and its folder synced and ends it
//     (unless NewFile asks for a file of its own).
//  5. It notes a random name in the lock (a temporary folder without room for the note: the save
//     begins again with the lock in the home; a note the lock file refuses for another reason
//     refuses the save, naming the lock file), then makes that file beside the target (O_EXCL)
//     and locks it; where the folder locks no file (ENOLCK) it stays unlocked, and other saves
//     judge it by its age alone (step 6). Where no file can be made there for want of rights or
//     a read-only folder (EACCES, EPERM, EROFS) and directFallback asks, the file is rewritten in
//     place instead (rewrite_in_place.h, R1-R6: it needs the lock's notes, the lock folder in the
//     home and texts of at most 16 MiB); at any other failure to make the file the save is
//     refused.
//  6. It removes the temporary files of dead saves beside it, regular files of the exact form:
//     in the held folder (heldfolder.h) on a local disk (locksReachEveryComputer), those whose
//     lock can be taken; elsewhere those a day older than its own (by the folder's clock) whose
//     lock can be taken, or that no lock can guard.
//  7. It gives its file the target's permissions, writes and syncs it, checks that the file is
//     still its own (taken by another program: the save is refused), and, merging, reads
//     the target again: changed since by a program the lock does not keep out (another
//     computer's), it pauses and merges onto that, until the merge deadline (which only a second
//     save met after the first can end, however slow this one); a merge then that
//     gives nothing ends the save, saved, and one that gives the file's bytes has them synced and
//     ends it; otherwise it writes again.
//  8. It renames its file over the target, syncs the rename (syncRename: the folder, and where
//     onLocalFileSystem says no, the file under its new name first; where the folder cannot be
//     opened for want of rights, syncFileSystem of the file instead: on a local disk the file
//     system's sync, on vfat, exFAT and ntfs3 followed by the file's own sync, which flushes the
//     device; elsewhere the file's own sync alone) and clears the note.
//
// Guaranteed:
//  - a save through a temporary file leaves the target some save's whole file; a rewrite in place
//    keeps the older text whole in the file or its copy (rewrite_in_place.h);
//  - a save renames only its own file, and a rewrite's copy to a name no file had;
//  - it writes only into files it made itself (O_EXCL), into the target (in place) and, its note,
//    into a lock file of this user's that no other name links to; in the lock folder it reads,
//    renames, cuts to nothing (a rewrite's record) and removes only regular files of this user's
//    that no other name links to, of a bounded size, and names another user's or computer's entry
//    without touching it;
//  - it removes only files of the exact form saves make, and of those only the one noted by the
//    lock's last holder, which let go of the lock, those in the held folder on a local disk whose
//    lock can be taken, and elsewhere those a day older than its own whose lock can be taken or that no lock can
//    guard (so a live save's only where it stalled a day and its lock stays on another computer;
//    that save then fails); besides those, a rewrite's record and
//    copy once the older text is back, the rewrite finished or never began, a record once its copy
//    is kept and named, and a record whose copy is gone where none was kept; never a kept copy;
//  - a save says saved only once its bytes and its rename are on the disk (the bytes it found
//    there already too), and a rewrite's older text put back or its copy kept (step 2); a merge
//    that gives nothing says saved having written nothing.
// Not guaranteed: two computers that share the folder but no lock may each save within the same
// moment, between the last check and the rename, and the later rename drops the earlier change;
// what a rewrite in place does not guarantee is in rewrite_in_place.h.
#include "platform/filestamp.h"
#include "platform/rewrite_in_place.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class QIODevice;

// What a save makes of a symbolic link at the file's name. NotFollowed: the file at the name is
// saved, so a merging save refuses a link there (kDanglingLink, kLinkAtName: it would replace the
// link), and a whole-file save replaces it. Followed (the settings file, which dotfile managers
// and synced folders keep as a link): the file at the end of the link's chain (each relative link
// from its own folder) is saved in its own folder as any file there is, its lock, temporary file,
// rename and folder sync all its own, and the link stays a link. A chain that leads to no file or
// loops, or a file in a folder the user cannot write, refuses the save, naming where it leads and
// what to do.
enum class LinkAtName { NotFollowed, Followed };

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
                   bool directFallback = false, LinkAtName link = LinkAtName::NotFollowed);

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
// it gives up, once it met more than one (tests shorten it).
inline std::atomic<int> mergeDeadlineMs{10000};

// saveWholeFile for a change that goes onto the file as it is: it reads the file under the lock
// and saves merge(bytes). Just before the rename it reads the file again: when another program
// (on another computer, which the lock does not keep out) saved it meanwhile, it pauses a random
// moment and merges the change onto the file as it is then and writes it again, until
// mergeDeadlineMs has passed and it met another save after merging onto one; then the save fails
// with keptChangingReason(). One save met never fails it, however long this save takes. A merge
// that gives nothing writes nothing, and one that gives the file's bytes as they are writes
// nothing (the file and its folder are synced) unless newFile asks for a file of this save's own.
bool saveMergedFile(const QString& path, const MergeOnto& merge, QString* error = nullptr,
                    bool directFallback = false, NewFile* newFile = nullptr,
                    LinkAtName link = LinkAtName::NotFollowed);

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
