#pragma once
// The rewrite in place of a file in a folder where nothing can be created, with its record and
// the copy of the file's older text (see savefile.h, steps 2 and 5).
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class SaveLock;

// Rewrites the file `path` in place with `data`, for a folder where nothing can be created. The
// old bytes are first kept in a new, synced copy, with a new, synced record of the rewrite, in the
// lock folder in the home (SaveLock::rewriteBase): a failed write puts them back into the file;
// where even that fails (a disk gone read-only), the error names the copy and the next save of the
// file puts it back while the file is as the rewrite left it. A copy or record that cannot be made
// refuses the rewrite, naming the lock folder. Where the lock keeps no note (see SaveLock), or a
// text is over 16 MiB, nothing is rewritten.
bool rewriteInPlace(const QString& path, const QByteArray& data, QString* error = nullptr);

// Told when a save finds the copy of a file's older text and does not put it back, as the file
// changed since the rewrite in place that left it: `text` names the file and where the copy is
// kept. Once for each such copy, in the saving thread; the save goes on. Told too, once a process
// for each, of an entry of the lock folder that a save did not make and leaves as it is.
using SaveNotice = std::function<void(const QString& text)>;
void setSaveNoticeHook(SaveNotice hook);

// The two steps of the save (savefile.cpp) that the rewrite in place does.
namespace inplace {

using Make = std::function<std::optional<QByteArray>(const QByteArray& old)>;

// Step 5, in place: rewrites the file with make(its old bytes), for a folder where nothing can be
// made. The old bytes go first into a new copy and the rewrite into a new record, both synced:
// after any failure the older text is whole, back in the file or in the copy, which the next save
// puts back (putBackCopy). Where no note is kept (no lock, or one another computer's save may hold
// too) nothing is rewritten. `noTemp`: why no temporary file could be made. keepSame: the file's
// own bytes are written again, so that its times tell this save.
bool rewriteWith(const QByteArray& target, const Make& make, const SaveLock& lock, const QString& noTemp,
                 QString* error, bool keepSame = false);

// Step 2: a rewrite in place that did not finish (killed, or its old text could not be put back)
// left its record and the file's older text: while the file is as such a rewrite leaves it, the
// older text goes back into it before anything else. A file changed since (a hand edit, another
// program's save) keeps what it holds, and the copy is kept as the user's (keepCopy). A record not
// whole, or one without its copy, is removed without a word: the record is on the disk before the
// file's first byte is touched, so that rewrite never began (or its removal broke off). A file
// that cannot be opened (its folder away) leaves them to a later save; so does a record or copy
// that cannot be read now, and one a save did not make is named once and left. False, saying why,
// when the older text cannot be put back, or the copy kept, or the record removed.
bool putBackCopy(const QByteArray& target, const SaveLock& lock, QString* error);

} // namespace inplace
