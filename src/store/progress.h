#pragma once
// How far the registration of a data folder got, kept in the folder itself: progress.ini beside
// its records, in the settings file's format (section UMA_DB, the same key names) and saved the
// way the settings file is. A copy, a move, a backup put back or a second program folder so
// continues from what that folder holds, and a setup elsewhere never touches it.
//
// A run writes only into the folder it began in: the folder is anchored (its device and inode),
// and before each record of progress and each folder a write makes, the path must still lead
// there. The anchored folder itself is never made: a disk gone from under a run (a lazy unmount,
// an empty mount point left) fails the run instead of filling the system disk.
#include <QString>
#include <QStringView>

#include <functional>

class IniFile;

namespace storeprogress {

// Whether a key of UMA_DB describes a store (how far it goes, the resume points of a setup, the
// kinds it skipped, the races it still owes), kept in the folder's record, not the settings.
bool isStoreKey(QStringView key);
// A skip option: the user's choice for a new store, read from the settings until a folder has
// its own record.
bool isSkipKey(QStringView key);

// The record of dataDir ("/"-ended).
QString recordPath(const QString& dataDir);

// Where the keys of a data folder come from.
enum class Source {
    Own,       // the folder's record
    Inherited, // no record yet: an older version kept this folder's keys in the settings
    New,       // no record: nothing registered here (the settings' skip options stand)
};
// settings: the settings file as read already (null: read here).
Source source(const QString& dataDir, const IniFile* settings = nullptr);
// Whether the settings hold an older version's progress of some folder.
bool settingsHoldProgress();

// A key of dataDir (blanks at both ends removed); a value a line break may have split is joined.
// settings: the settings file as read already (null: read here when needed).
QString read(const QString& dataDir, const QString& key, const IniFile* settings = nullptr);

// Changes keys of dataDir's record with `edit` (given the record and its section) in one save;
// a folder without a record gets one made from its source's keys first. Throws StoreError when
// the folder is not the anchored one any more, or the record cannot be read or saved.
void save(const QString& dataDir, const std::function<void(IniFile& record, const QString& section)>& edit);
// Before a run: gives dataDir its own record when it has none (see save); with one, no save, but
// throws StoreError when the folder is not the anchored one or it or its record cannot be written.
void adopt(const QString& dataDir);
// Empties every key of a record but the skip options (a setup begun anew).
void clearProgress(IniFile& record);

// Anchors dataDir: the folder a run writes, by its device and inode. An empty or missing folder
// clears the anchor. One anchor per process.
void anchor(const QString& dataDir);
// Throws StoreError when dataDir is the anchored folder and its path no longer leads to the
// folder anchored (gone, or another folder in its place).
void checkAnchor(const QString& dataDir);
// Throws StoreError when the folder `dir` (as the system names it) may not be made: in the
// anchored folder, which is gone. Outside it, or without an anchor, any folder may.
void checkMakeFolder(const QByteArray& dir);
// Throws StoreError with the text of a folder gone or disconnected, naming the anchored folder,
// when `err` met at `path` in it comes of that folder being gone (see heldfolder::goneReason).
void checkGone(const QString& path, int err);

} // namespace storeprogress
