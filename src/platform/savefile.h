#pragma once
// Whole-file writes that never leave a file half written.
#include "platform/filestamp.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

// Writes `data` to a temporary file beside `path` and renames it over `path` once every byte is
// on disk, holding the file's SaveLock throughout; on any failure the old file stays as it was,
// the temporary file is removed and `error` (when given) says why, as "<path>: <reason>". A
// lock that another program keeps refuses the save. directFallback: in a folder where no
// temporary file can be made, the file is rewritten in place (rewriteInPlace).
//
// A temporary file is named "<name>.~<tag>.XXXXXX": the tag tells the machine and user that made
// it (saveTag()), six random characters make it this save's alone. Only a kill or a stall during
// the write leaves one behind. The save notes its name in the save lock's file: the next save
// under that lock removes it when the save died, from a folder it cannot list too. Any other
// temporary file beside, of whatever tag (a program of this tag may lock in another folder), goes
// only when its lock can be taken, which its writer holds as long as it lives, and it is over a
// day older than the save's own by the folder's clock: where locks stay on each computer, another
// computer's live save looks unlocked. Before the rename the save checks that its temporary file
// is still the file of that name, and fails when another program took it.
bool saveWholeFile(const QString& path, const QByteArray& data, QString* error = nullptr,
                   bool directFallback = false);

// Gives the bytes to save from the file's bytes as they are now (none: no file there).
using MergeOnto = std::function<QByteArray(const std::optional<QByteArray>& now)>;

// A merging save asked to leave a file of its own: while `wanted` (which the merge may clear), a
// merge that leaves the file's bytes as they are still replaces it, by a new file of those bytes
// that other programs can tell from their own; `left` is the file a successful save put in place.
struct NewFile {
    bool wanted = true;
    FileStamp left;
};

// saveWholeFile for a change that goes onto the file as it is: it reads the file under the lock
// and saves merge(bytes). Just before the rename it reads the file again: when another program
// (on another computer, which the lock does not keep out) saved it meanwhile, it pauses a random
// moment and merges the change onto the file as it is then and writes it again, for as long as
// a held lock is waited for (SaveLock::waitMs); then the save fails with keptChangingReason(). A
// merge that leaves the file's bytes as they are writes nothing, unless newFile wants a file.
bool saveMergedFile(const QString& path, const MergeOnto& merge, QString* error = nullptr,
                    bool directFallback = false, NewFile* newFile = nullptr);

// Rewrites the file `path` in place with `data`, for a folder where nothing can be created. A
// failed write puts the old bytes back; a kill during it can leave the new text's start over the
// old text's rest.
bool rewriteInPlace(const QString& path, const QByteArray& data, QString* error = nullptr);

// The tag of this machine and user that the temporary files of saves carry: eight hex digits of
// a hash of /etc/machine-id (else the host name) and the user id.
QByteArray saveTag();
// Tests: saves tag their temporary files `tag` (eight hex digits), as another computer's would;
// empty gives back this machine's.
void setSaveTag(const QByteArray& tag);
// Tests: called with the open temporary file once a save has written it, before it checks the
// file and renames it (a stall of the save there).
void setSaveStall(std::function<void(int tempFd)> stall);

// The reason a merging save gives when the file kept changing under it past the wait.
QString keptChangingReason();

// Tests: the steps of a save, where the hook of setSaveStep is called: the save lock held, the
// file read and merged (merging saves), the temporary file made, the temporary files of dead
// saves removed, the temporary file written and synced, and the file found unchanged just before
// the rename. tempFd: the open temporary file, -1 before it is made.
enum class SaveStep { Locked, Read, TempMade, Cleaned, Written, Checked };
void setSaveStep(std::function<void(SaveStep at, int tempFd)> hook);

// A write past the process's file-size limit then fails (EFBIG) as on a full disk, and leaves the
// old file as a failed save does, instead of ending the program midway; called at its start.
void ignoreFileSizeSignal();

// Writes every byte of `bytes` to out. A write the disk cuts short (full, or a file-size limit)
// counts what went out without an error; the rest is written once more, so that a failure leaves
// out's errorString() saying why. False on failure.
bool writeWhole(QIODevice& out, const QByteArray& bytes);
