#pragma once
// The user's own prediction mark in a stored runner line (UserYoso, the two bytes before CR LF),
// rewritten in place.
#include <QString>

// What a mark's rewrite did: only Written means the store holds the mark.
enum class UserYosoWrite {
    Written,
    NoFile,   // the day's runner file is not there (its folder gone with a disk, or removed)
    NoRunner, // the file holds no whole line of the runner
};

// Rewrites the mark of one runner: the first 566-byte record from the start of the day's runner
// file (Mk_SE_Path) whose raw Year, MonthDay, JyoCD, RaceNum and Umaban followed by its Bamei
// trimmed of half- and full-width blanks equal the key (Bamei given trimmed). Its bytes 1-562 are
// kept and Code, padded to two bytes, is written with CR LF in one positioned write under the
// writers' lock, and only when the record is a whole line (it starts on a 566-byte boundary and
// ends in CR LF). A missing file or no such record writes nothing, and says which; a file error,
// or gDataDir no longer the folder the run began in (storeprogress::checkAnchor), raises
// StoreError and leaves the file as it was.
UserYosoWrite Upd_SE_UserYoso_Line(const QString& Year, const QString& MonthDay, const QString& JyoCD,
                                   const QString& RaceNum, const QString& Umaban, const QString& Bamei,
                                   const QString& Code);
