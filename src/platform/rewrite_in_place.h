#pragma once
// The rewrite in place of a file in a folder where nothing can be created (savefile.h, step 5),
// and what a save does with one that broke off (savefile.h, step 2). A rewrite leaves its files in
// the lock folder in the home, named after the file's lock (SaveLock::rewriteBase): the copy,
// "<base>.old", the file's older text alone; and the record, "<base>.rewrite", which makes the
// copy count: the older and the new text's sizes and hashes, the file's device and inode and this
// computer's id, then the new text.
//
// A rewrite in place, step by step (the numbers are cited at the code that does each):
//  R1. It needs the lock's notes (the lock keeps every program of this computer out) and the lock
//      folder in the home, made when missing: without them nothing is rewritten, and the save is
//      refused.
//  R2. It reads the file (one that cannot be read refuses the save) and merges onto it (step 4
//      of savefile.h again): a merge that gives nothing ends the save, saved; one that gives the
//      file's own bytes has them synced where they are and ends it (unless asked to write them).
//  R3. A record left there (step 2 leaves one in F2-F7) refuses the rewrite, naming the record. A
//      copy without a record (a rewrite killed before it made its record never began) is removed; an
//      entry there that a save did not make is named once. A text over 16 MiB is not rewritten: the
//      next save could not read it back.
//  R4. It makes the copy, then the record, new (O_EXCL), each synced with its folder; one that
//      cannot be made refuses the save, naming the lock folder, or the entry whose name was
//      taken, and what it made goes.
//  R5. It writes the new text over the file and syncs it. Failed, it writes the older text back
//      and syncs it, and the save is refused with the reason after R6; where that fails too, the
//      save is refused naming the copy, and the record and copy stay for the next save (F6).
//  R6. It removes the record, then the copy, and syncs the lock folder; where the record cannot
//      be cut (below), removed or the folder synced, the save is refused, saying that the next
//      save may put the older text back (a record that came back would). Where the record does not
//      lie on a file system that onLocalFileSystem counts (a folder's sync there may not carry
//      the removal: a FUSE server may ignore it), it first cuts the record to nothing and syncs
//      it: a record a power cut brings back is then not whole and puts nothing back (F3), and the
//      removal's failures after that refuse nothing. A copy that cannot be removed refuses
//      nothing: without its record it counts for nothing (R3).
//
// What a save does first with what a rewrite left (savefile.h, step 2), where the lock keeps
// notes and the home is known:
//  F1. No record: nothing. A copy alone goes as the next rewrite in place makes its own (R3).
//  F2. A record or copy a save did not make (a link, a FIFO, another user's file, a copy over
//      16 MiB, a record over that and 512 bytes for its first line) is named once in a process and
//      left with the other; one that cannot be read now is left to a later save.
//  F3. A record that is not whole goes with its copy, without a word: the record is on the disk
//      before the file's first byte is touched, so that rewrite never began. One that cannot be
//      removed now stays for a later save, and the save goes on: it puts nothing back.
//  F4. Another computer's record (a home shared over a network, which this computer's lock does
//      not keep the other out of) is named once in a process and left with its copy. A record
//      without an id (an earlier version's, or from a system that names none) counts as this
//      computer's.
//  F5. A record whose copy left its name: a save that was keeping the copy (F7) was killed, or
//      could not remove the record, or the copy was removed otherwise. The copy under the last of
//      the names the record's time gives (then of those an earlier version gave, by the local time)
//      is put on the disk and named, and the record goes, as in F7; with none there the record goes
//      without a word. An entry at such a name that a save did not make is named as in F2 and
//      passed over; one that cannot be read now leaves the record to a later save.
//  F6. A file that cannot be opened or read (its folder away) leaves record and copy to a later
//      save. While the copy holds the older text the record names, and the file is the record's inode
//      and holds at each place the older or the new text's byte, at a length between theirs (as a
//      rewrite or a put-back leaves it when it breaks off), the older text goes back into it,
//      synced, and the record and copy go as in R6. A put-back that fails refuses the save,
//      naming the copy, and the record and copy stay.
//  F7. Otherwise the copy is kept as the user's: renamed, replacing nothing, to "<base>-<the
//      record's time in UTC>Z.old" (then "-2", "-3" ... for rewrites within one second; the same in
//      any time zone, so that a save in another finds it again), and put on the disk under that
//      name (the lock folder synced, and where the copy does not lie on a file system that
//      onLocalFileSystem counts, the copy too first: no FUSE server gets a folder's sync, and a
//      file system that logs per file keeps a rename with its file). Then it is named once in a
//      process: as the older text of a file changed since, or, where it does not match its record
//      (disk damage, a hand edit), as a damaged copy, which is put back over nothing and leaves the
//      file uncalled changed. Then the record is removed and the folder synced; a record that
//      cannot be removed stays for a later save, as with its copy gone from its name it puts
//      nothing back. Where the copy cannot be renamed or put on the disk, the record stays and the
//      save is refused, naming the file and the copy where it is.
//
// Guaranteed:
//  - after a rewrite in place that broke off, the older text is whole in the file or in the copy,
//    and the copy stays until the older text is back or the copy is kept;
//  - the older text goes back only into the file the record names, by the byte test of F6, and
//    never from a copy that does not match its record;
//  - a kept copy is never written, renamed or removed again; it is named once: by the save that
//    kept it, or by the next where that one was killed before it named it (twice only where a
//    kill fell between the notice and the record's removal, the record could not be removed, or
//    a power cut brought a removed record back: then by a save in another process);
//  - in the lock folder it makes files only new (O_EXCL), and reads, renames, cuts and removes
//    only regular files of this user's that no other name links to, of the sizes F2 allows;
//    another user's or another computer's entry is named and never touched;
//  - a rewrite says saved only once the new text and the removal of its record are on the disk
//    (where the record does not lie on a file system that onLocalFileSystem counts, the record
//    cut to nothing at least),
//    and a save goes past step 2 only once a put-back or a kept copy is on the disk.
// Not guaranteed:
//  - a change made in place since a rewrite broke off, whose every byte is the older or the new
//    text's at its place at a length between theirs (an edit that keeps part of the broken
//    rewrite, or undoes it by hand), is taken for the rewrite's damage: the older text goes back
//    over it, without a word;
//  - two computers that share the saved file but not the home each keep their own record: a
//    rewrite broken on one is put back only by that one's saves, and the other's saves meanwhile
//    count as a change since.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class SaveLock;

// Rewrites the file `path` in place with `data` (steps F1-F7, then R1-R6), for a folder where
// nothing can be created; `error` says why it was refused.
bool rewriteInPlace(const QString& path, const QByteArray& data, QString* error = nullptr);

// Told when a save keeps the copy of a file's older text and does not put it back (F5, F7): `text`
// names the file and where the copy is kept, and whether the file changed since or the copy does
// not match its record. Once for each such copy, in the saving thread; the save goes on. Told too,
// once a process for each, of an entry of the lock folder that a save did not make or another
// computer's record, which it leaves as it is.
using SaveNotice = std::function<void(const QString& text)>;
void setSaveNoticeHook(SaveNotice hook);

// The steps of the save (savefile.cpp) that the rewrite in place does.
namespace inplace {

using Make = std::function<std::optional<QByteArray>(const QByteArray& old)>;

// Savefile.h's step 5 in place (R1-R6): rewrites the file with make(its old bytes). `noTemp`: why
// no temporary file could be made. keepSame: the file's own bytes are written again, so that its
// times tell this save. False, saying why, when it was refused.
bool rewriteWith(const QByteArray& target, const Make& make, const SaveLock& lock, const QString& noTemp,
                 QString* error, bool keepSame = false);

// Savefile.h's step 2 (F1-F7). False, saying why, when the save is to be refused: the older text
// cannot be put back, the copy not kept, or the record not removed.
bool putBackCopy(const QByteArray& target, const SaveLock& lock, QString* error);

} // namespace inplace
