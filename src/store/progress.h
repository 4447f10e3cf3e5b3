#pragma once
// How far the registration of a data folder got, kept in the folder itself: progress.ini beside
// its records, in the settings file's format (section UMA_DB, the same key names) and saved the
// way the settings file is. A copy, a move, a backup put back or a second program folder so
// continues from the record that folder holds, and a setup elsewhere never touches it. A folder
// without a record continues from nothing: it takes over an older version's keys in the settings
// where they describe it, once (the settings then give them up), and is a new store otherwise.
//
// A run writes only into the folder it began in: the folder is anchored, held open (heldfolder.h),
// and the store reaches its files, the folders it makes, the syncs and this record through it,
// never by the path again. A folder renamed away or lazily unmounted is still the one written;
// one that is gone (removed, its disk or share no longer answering) fails the run, naming it.
// Nothing is made at the path in its place, an empty mount point included.
#include <QString>
#include <QStringView>

#include <functional>

class StoreError;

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
// a folder without a record gets one made from its source's keys first. A first record that keeps
// inherited keys takes them over: the settings name dataDir before it is saved and give the keys
// up after. Throws StoreError when the anchored folder is gone, or the record or the settings
// cannot be read or saved.
void save(const QString& dataDir, const std::function<void(IniFile& record, const QString& section)>& edit);
// Before a run: gives dataDir its own record when it has none (see save); with one, no save, but
// throws StoreError when the anchored folder is gone or it or its record cannot be written (a
// record that is no regular file included), and has the settings give up keys that dataDir took
// over (a power cut stopped that save, or the version before took them over and kept them).
void adopt(const QString& dataDir);
// Empties every key of a record but the skip options (a setup begun anew).
void clearProgress(IniFile& record);

// The key of a record that holds the newest time stamp its runs wrote into its keys: the service's
// stamps, and the starts a run chose. A key later than it was written by no run: the record is
// damaged there, however little it is ahead, and whatever the computer's clock says.
QString newestStampKey();
// Whether s is a time stamp: 14 digits.
bool isTimeStamp(QStringView s);
// Raises the record's newest stamp to `value` when that is a time stamp: called in the save that
// writes the value. A record from before that key first takes the newest of its keys that
// keyTimeLimit lets pass. The save raises the stamp on disk as it merges (IniFile::raiseString),
// so a stamp another program saved meanwhile is never lowered.
void noteKeyTime(IniFile& record, const QString& section, const QString& value);
// The latest time a key may hold in a record whose newest stamp is `newest`: that stamp; for a
// record from before it (empty), a day after now, as the service stamps in Japan's time, which
// the computer's own zone may lie behind.
QString keyTimeLimit(const QString& newest);

// Anchors dataDir: holds it open as the folder a run writes, letting go of the one before. An
// empty or missing folder clears the anchor. One anchor per process.
void anchor(const QString& dataDir);
// Throws StoreError when dataDir is the anchored folder and that folder is gone (removed, or its
// disk or share no longer answers), wherever its path leads now.
void checkAnchor(const QString& dataDir);
// Throws StoreError when the folder `dir` (as the system names it) may not be made: in the
// anchored folder, which is gone. Outside it, or without an anchor, any folder may.
void checkMakeFolder(const QByteArray& dir);
// Throws StoreError with the text of a folder gone or disconnected, naming the anchored folder,
// when `err` met at `path` in it comes of that folder being gone (see heldfolder::goneReason):
// the folder removed, or a disk or share that no longer answers, which such an error itself tells
// (heldfolder::met), whatever the folder's status still says.
void checkGone(const QString& path, int err);
// The error to throw for `err` met at `path`: checkGone's where it throws, else `reason` at path.
StoreError errorAt(const QString& path, int err, const QString& reason);

} // namespace storeprogress
