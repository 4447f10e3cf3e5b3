// A data folder's record of how far its registration got: which folder an older version's keys in
// the settings belong to, their taking over, and the anchor that keeps a run in its folder.
#include "platform/clock.h"
#include "platform/inifile.h"
#include "platform/savefile.h"
#include "platform/sysreason.h"
#include "store/globals.h"
#include "store/ini_write.h"
#include "store/progress.h"
#include "store/storeerror.h"
#include "store/storefile.h"
#include "store/storefile_io.h"
#include "support/sync_fails.h"
#include "support/temp_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using storeprogress::Source;

class StoreProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        gExeDir = dir.path();
        storeprogress::anchor(QString());
    }
    void TearDown() override
    {
        storeprogress::anchor(QString());
        gExeDir = m_saved;
    }
    void settings(const QByteArray& umaDb)
    {
        ASSERT_TRUE(writeFileBytes(settingsFilePath(), "[UMA_DB]\r\nSLOP_skip=1\r\n" + umaDb));
    }

    TempDir dir;

private:
    const QString m_saved = gExeDir;
};

// The keys an older version kept in the settings are a folder's by the stamp both got from its
// runs, or, before stamps, the folder dir= names; a stamp that is empty or unreadable leaves them
// the folder store_dir= names. Every other folder is a new store. The first record that keeps them
// takes them over, once: the settings give them up, so the folder, its record lost, is a new store
// as well.
TEST_F(StoreProgress, AnOlderVersionsKeysBelongToTheFolderTheyDescribe)
{
    const QByteArray progress = "lasttime=20240609120000\r\nRACE_ltime=20240609120000\r\n";
    const struct {
        const char* what;
        QByteArray settings; // "*": the progress; "@": the folder
        const char* stamp;   // store.id's bytes; null: none
        Source source;
    } cases[] = {
        {"no progress in the settings", "dir=@\r\n", nullptr, Source::New},
        {"no stamps, the folder dir= names", "*dir=@\r\n", nullptr, Source::Inherited},
        {"no stamps, the program folder's data/", "*", nullptr, Source::New},
        {"settings without a stamp over a stamped folder", "*dir=@\r\n", "run=aa\r\nprev=\r\n", Source::New},
        {"the settings' stamp, the folder's last", "*store_id=aa\r\n", "run=aa\r\nprev=bb\r\n", Source::Inherited},
        {"the settings' stamp, the folder's one before", "*store_id=bb\r\n", "run=aa\r\nprev=bb\r\n", Source::Inherited},
        {"another store's stamp", "*store_id=cc\r\nstore_dir=@\r\ndir=@\r\n", "run=aa\r\nprev=bb\r\n", Source::New},
        {"a stamp with a byte-order mark", "*store_id=aa\r\n", "\xEF\xBB\xBFrun=aa\r\n", Source::Inherited},
        {"an empty stamp, the settings' folder", "*store_id=aa\r\nstore_dir=@\r\n", "", Source::Inherited},
        {"an empty stamp, another folder", "*store_id=aa\r\ndir=@\r\n", "", Source::New},
        {"no stamp, the settings' folder (a store set up since)", "*store_id=aa\r\nstore_dir=@\r\ndir=@\r\n", nullptr,
         Source::New},
        {"being taken over by this folder", "*store_id=aa\r\nstore_taken=@\r\n", nullptr, Source::Inherited},
        {"being taken over by another folder", "*store_taken=@x/\r\ndir=@\r\n", nullptr, Source::New},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("data%1/").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        QByteArray ini = c.settings;
        if (ini.startsWith('*'))
            ini = progress + ini.mid(1);
        settings(ini.replace('@', folder.toUtf8()));
        if (c.stamp) {
            ASSERT_TRUE(writeFileBytes(folder + "store.id", c.stamp));
        }
        EXPECT_EQ(storeprogress::source(folder), c.source);
        const bool inherited = c.source == Source::Inherited;
        EXPECT_EQ(storeprogress::read(folder, "RACE_ltime"), inherited ? "20240609120000" : "");
        EXPECT_EQ(storeprogress::read(folder, "SLOP_skip"), "1"); // the user's choice either way

        // Taken over: the folder's own record from then on; the settings give the keys up, and
        // keep them where they were no one's yet.
        const QByteArray before = readFileBytes(settingsFilePath());
        storeprogress::adopt(folder);
        EXPECT_EQ(storeprogress::source(folder), Source::Own);
        EXPECT_EQ(storeprogress::read(folder, "RACE_ltime"), inherited ? "20240609120000" : "");
        EXPECT_EQ(storeprogress::read(folder, "SLOP_skip"), "1");
        if (inherited)
            EXPECT_FALSE(storeprogress::settingsHoldProgress());
        else
            EXPECT_EQ(readFileBytes(settingsFilePath()), before);
        EXPECT_EQ(IniFile(settingsFilePath()).readString("UMA_DB", "SLOP_skip"), "1");
        const QByteArray record = readFileBytes(storeprogress::recordPath(folder));
        ASSERT_TRUE(QFile::remove(storeprogress::recordPath(folder)));
        EXPECT_EQ(storeprogress::source(folder), Source::New) << "its record lost";
        ASSERT_TRUE(writeFileBytes(storeprogress::recordPath(folder), record));
        settings("lasttime=20990101000000\r\ndir=" + folder.toUtf8() + "\r\n");
        EXPECT_EQ(storeprogress::read(folder, "lasttime"), inherited ? "20240609120000" : "");
    }
}

// A power cut during a take-over (after the settings name the folder taking their keys, before or
// after its record is saved): no other folder takes them (the folder dir= names after the cut, a
// copy with the same stamp); the folder itself takes them, or has them already, and its next run
// has the settings give them up.
TEST_F(StoreProgress, ATakeOverCutShortIsStillTakenOnce)
{
    const struct {
        const char* what;
        bool stamped;
        bool recordSaved;
    } cases[] = {
        {"before stamps, cut before the record", false, false},
        {"before stamps, cut after the record", false, true},
        {"a stamped store and its copy, cut before the record", true, false},
        {"a stamped store and its copy, cut after the record", true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString taker = dir.file(QStringLiteral("disk%1/").arg(++n));
        const QString other = dir.file(QStringLiteral("copy%1/").arg(n));
        for (const QString& folder : {taker, other}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            if (c.stamped) {
                ASSERT_TRUE(writeFileBytes(folder + "store.id", "run=aa\r\nprev=\r\n"));
            }
        }
        settings("lasttime=20240609120000\r\n" + QByteArray(c.stamped ? "store_id=aa\r\n" : "") + "dir="
                 + taker.toUtf8() + "\r\n");
        const QByteArray uncut = readFileBytes(settingsFilePath());
        if (c.recordSaved)
            storeprogress::adopt(taker);
        // The settings as the cut left them: as they were, naming the folder that takes them.
        ASSERT_TRUE(writeFileBytes(settingsFilePath(), uncut));
        ASSERT_TRUE(Wrt_Ini_Str("UMA_DB", "store_taken", taker));
        ASSERT_TRUE(Wrt_Ini_Str("UMA_DB", "dir", other));

        EXPECT_EQ(storeprogress::source(other), Source::New);
        EXPECT_EQ(storeprogress::read(other, "lasttime"), "");
        EXPECT_EQ(storeprogress::source(taker), c.recordSaved ? Source::Own : Source::Inherited);
        storeprogress::adopt(taker); // its next run
        EXPECT_EQ(storeprogress::read(taker, "lasttime"), "20240609120000");
        EXPECT_FALSE(storeprogress::settingsHoldProgress());
        ASSERT_TRUE(QFile::remove(storeprogress::recordPath(taker)));
        EXPECT_EQ(storeprogress::source(taker), Source::New);
    }
}

// Keys the version before took over into a folder and kept in the settings are given up at that
// folder's next run, where its record began from them (the same set_start); a new store made there
// since keeps them for the store they describe, and so does a folder they do not describe.
TEST_F(StoreProgress, KeysTheVersionBeforeTookOverAreGivenUpAtTheFoldersNextRun)
{
    const struct {
        const char* what;
        QByteArray settings; // besides the progress; "@": the folder
        bool stamped;        // the folder's store.id carries run=aa
        const char* recordStart; // the folder's record's set_start
        bool givenUp;
    } cases[] = {
        {"before stamps, the folder dir= names", "dir=@\r\n", false, "20230101000000", true},
        {"the settings' stamp", "store_id=aa\r\n", true, "20230101000000", true},
        {"before stamps, a new store there since", "dir=@\r\n", false, "20240106000000", false},
        {"another store's stamp", "store_id=cc\r\ndir=@\r\n", true, "20230101000000", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("data%1/").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.stamped) {
            ASSERT_TRUE(writeFileBytes(folder + "store.id", "run=aa\r\n"));
        }
        ASSERT_TRUE(writeFileBytes(storeprogress::recordPath(folder),
                                   "[UMA_DB]\r\nset_start=" + QByteArray(c.recordStart) + "\r\nlasttime=20240701000000\r\n"));
        QByteArray ini = "set_start=20230101000000\r\nlasttime=20240609120000\r\n" + c.settings;
        settings(ini.replace('@', folder.toUtf8()));
        const QByteArray before = readFileBytes(settingsFilePath());
        storeprogress::adopt(folder);
        EXPECT_EQ(storeprogress::settingsHoldProgress(), !c.givenUp);
        if (!c.givenUp) {
            EXPECT_EQ(readFileBytes(settingsFilePath()), before);
        }
        EXPECT_EQ(storeprogress::read(folder, "lasttime"), "20240701000000");
    }
}

// A first record that sets the keys aside (a setup begun anew, a new store chosen over an empty
// mount point) takes nothing over: the settings keep them for the store they describe.
TEST_F(StoreProgress, ARecordBegunAnewTakesNothingOver)
{
    const QString folder = dir.file(QStringLiteral("mnt/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    settings("lasttime=20240609120000\r\ndir=" + folder.toUtf8() + "\r\n");
    const QByteArray before = readFileBytes(settingsFilePath());
    storeprogress::save(folder, [](IniFile& record, const QString&) { storeprogress::clearProgress(record); });
    EXPECT_EQ(storeprogress::read(folder, "lasttime"), "");
    EXPECT_EQ(readFileBytes(settingsFilePath()), before);
}

// Which keys are the store's: its progress, resume points, skipped kinds and owed races.
TEST_F(StoreProgress, TheStoresKeys)
{
    for (const char* key : {"lasttime", "set_start", "RACE_start", "race_FNAME", "BLOD_tstmp", "WOOD_ltime",
                            "SLOP_skip", "RCD_cmp", "BB_owed"})
        EXPECT_TRUE(storeprogress::isStoreKey(QString::fromLatin1(key))) << key;
    for (const char* key : {"dir", "mode", "nfmdt_cv", "store_id", "store_dir"})
        EXPECT_FALSE(storeprogress::isStoreKey(QString::fromLatin1(key))) << key;
}

// Two programs on one store (two computers on one share): each saves its keys with the newest
// stamp raised to them, the later save merged onto the earlier. In either order, and for a record
// from before the stamp too, the stamp ends at the newest key and no key lies above it, so the
// next update tells none damaged.
TEST_F(StoreProgress, TwoProgramsSavesNeverLeaveAKeyAboveTheNewestStamp)
{
    const appclock::FixedNow now(QDateTime(QDate(2024, 6, 16), QTime(12, 0)));
    const QString folder = dir.file(QStringLiteral("store/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString record = storeprogress::recordPath(folder);
    const auto keyWrite = [](const char* key, const char* value) {
        return [key, value](IniFile& r, const QString& s) {
            r.writeString(s, QString::fromLatin1(key), QString::fromLatin1(value));
            storeprogress::noteKeyTime(r, s, QString::fromLatin1(value));
        };
    };
    struct Key {
        const char *key, *value;
    };
    const struct {
        const char* what;
        QByteArray held; // the record before both
        Key first;       // saved while the other program has read the record
        Key last;        // saved last, onto the first's save
        const char* newest;
    } cases[] = {
        {"the newer key saved first", "newest_stamp=20240601000000\r\n", {"RACE_ltime", "20240615120000"},
         {"SNAP_ltime", "20240612000000"}, "20240615120000"},
        {"the newer key saved last", "newest_stamp=20240601000000\r\n", {"SNAP_ltime", "20240612000000"},
         {"RACE_ltime", "20240615120000"}, "20240615120000"},
        {"one key, the older saved last", "newest_stamp=20240601000000\r\n", {"RACE_ltime", "20240615120000"},
         {"RACE_ltime", "20240612000000"}, "20240615120000"},
        {"a record from before the stamp", "DIFF_ltime=20240601000000\r\n", {"RACE_ltime", "20240615120000"},
         {"SNAP_ltime", "20240612000000"}, "20240615120000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFileBytes(record, "[UMA_DB]\r\n" + c.held));
        // The last program reads the record, then the first saves, then the last.
        storeprogress::save(folder, [&](IniFile& r, const QString& s) {
            storeprogress::save(folder, keyWrite(c.first.key, c.first.value));
            keyWrite(c.last.key, c.last.value)(r, s);
        });
        const IniFile saved(record);
        const QString newest = saved.readString("UMA_DB", storeprogress::newestStampKey());
        EXPECT_EQ(newest, QLatin1String(c.newest));
        for (const QString& key : saved.keys("UMA_DB"))
            EXPECT_LE(saved.readString("UMA_DB", key), newest) << qPrintable(key);
    }
}

// The anchored folder is held: its record, its files and the folders a write makes go into the
// folder the run began in wherever it went (renamed away, another folder at its path, as an empty
// mount point that holds the record folders), and where it is gone they fail naming it. Nothing
// is ever made at its path.
TEST_F(StoreProgress, NothingIsWrittenWhereTheAnchoredFolderWas)
{
    enum class Then { Moved, Replaced, Removed };
    const std::function<void(const QString&)> writes[] = {
        [](const QString& f) { storeprogress::save(f, [](IniFile& r, const QString& s) { r.writeString(s, "lasttime", "2"); }); },
        [](const QString& f) { storeio::makeFolder(f + "SE/2025"); },
        [](const QString& f) { storeprogress::adopt(f); },
        [](const QString& f) { storeio::LockedFile(f + "SE/x.sdt", true).writeAt("ab\r\n", 0); },
    };
    for (const Then then : {Then::Moved, Then::Replaced, Then::Removed}) {
        SCOPED_TRACE(int(then));
        const QString folder = dir.file(QStringLiteral("disk%1/").arg(int(then)));
        const QString away = dir.file(QStringLiteral("away%1/").arg(int(then)));
        ASSERT_TRUE(QDir().mkpath(folder + "SE"));
        storeprogress::anchor(folder);
        storeprogress::save(folder, [](IniFile& r, const QString& s) { r.writeString(s, "lasttime", "1"); });
        storeio::makeFolder(folder + "SE/2024");

        if (then == Then::Removed) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        } else {
            ASSERT_TRUE(QDir().rename(folder, away));
        }
        if (then == Then::Replaced) {
            ASSERT_TRUE(QDir().mkpath(folder + "SE"));
        }
        for (const auto& write : writes) {
            if (then != Then::Removed) {
                write(folder);
                continue;
            }
            try {
                write(folder);
                ADD_FAILURE() << "written into a removed folder";
            } catch (const StoreError& e) {
                EXPECT_EQ(e.path(), folder);
                EXPECT_TRUE(e.message().contains(QStringLiteral("ディスクが取り外された"))) << e.what();
            }
        }
        if (then != Then::Removed) {
            EXPECT_EQ(IniFile(storeprogress::recordPath(away)).readString("UMA_DB", "lasttime"), "2");
            EXPECT_TRUE(QFileInfo(away + "SE/2025").isDir());
            EXPECT_EQ(readFileBytes(away + "SE/x.sdt"), "ab\r\n");
        }
        if (then == Then::Replaced) {
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"SE"});
            EXPECT_EQ(QDir(folder + "SE").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        } else {
            EXPECT_FALSE(QFileInfo::exists(folder));
        }
        // Outside the anchored folder, folders are made as ever.
        storeio::makeFolder(dir.file(QStringLiteral("elsewhere%1/x").arg(int(then))));
    }
}

// A FIFO in place of the record or of a store file is refused at once, naming it, by the readers
// and the writers alike: an open that waited for a writer would stop the start or a run for good.
TEST_F(StoreProgress, AFifoInPlaceOfARecordOrAStoreFileIsRefusedAtOnce)
{
    const QString folder = dir.file(QStringLiteral("store/"));
    ASSERT_TRUE(QDir().mkpath(folder + "SE"));
    const QString record = storeprogress::recordPath(folder);
    const QString file = folder + "SE/x.sdt";
    for (const QString& path : {record, file})
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    storeprogress::anchor(folder);
    EXPECT_EQ(storeprogress::read(folder, "lasttime"), QString());
    const std::pair<QString, std::function<void()>> refused[] = {
        {record, [&] { storeprogress::save(folder, [](IniFile& r, const QString& s) { r.writeString(s, "lasttime", "1"); }); }},
        {record, [&] { storeprogress::adopt(folder); }},
        {file, [&] { readStoreFile(file); }},
        {file, [&] { storeio::LockedFile(file, true); }},
    };
    for (const auto& [path, call] : refused) {
        try {
            call();
            ADD_FAILURE() << "not refused: " << qPrintable(path);
        } catch (const StoreError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_TRUE(e.message().contains(QStringLiteral("ファイルではないもの"))) << e.what();
        }
    }
}

// A symbolic link at a store file's name is followed only to a store file of its kind that is there
// in the data folder (in a record folder, with its extension): one that leads nowhere (a file
// would be made where it points), out of the folder, or to another kind of file in it (the record
// of progress, the setup's marker, a settings file, a replace's file, a picture) is refused,
// naming the link, and nothing is made or written where it leads.
TEST_F(StoreProgress, ALinkAtAStoreFilesNameLeadsOnlyToAStoreFileInTheDataFolder)
{
    const QString folder = dir.file(QStringLiteral("store/"));
    const QString outside = dir.file(QStringLiteral("elsewhere/"));
    for (const QString& sub : {folder + "SE", folder + "KS", folder + "FK", outside})
        ASSERT_TRUE(QDir().mkpath(sub));
    const QString dangling = QStringLiteral("書き込めません（リンク先のないシンボリックリンクが置かれています）");
    const QString leavesFolder = QStringLiteral("書き込めません（データフォルダの外を指すシンボリックリンクが置かれています）");
    const QString otherKind = QStringLiteral("書き込めません（データのファイルではないものを指すシンボリックリンクが置かれています）");
    const struct {
        const char* what;
        QString linkTo; // as the link holds it: absolute, or from SE/
        QString target; // where it leads
        bool exists;
        QString refused; // empty: written through the link
    } cases[] = {
        {"nothing, outside", outside + "a.sdt", outside + "a.sdt", false, dangling},
        {"nothing, in the folder", "b.sdt", folder + "SE/b.sdt", false, dangling},
        {"a file outside", outside + "c.sdt", outside + "c.sdt", true, leavesFolder},
        {"a file outside, by a relative link", "../../elsewhere/d.sdt", outside + "d.sdt", true, leavesFolder},
        {"a file in the folder", folder + "SE/e.sdt", folder + "SE/e.sdt", true, {}},
        {"a file beside it", "f.sdt", folder + "SE/f.sdt", true, {}},
        {"a file in another folder of the store", "../KS/g.sdt", folder + "KS/g.sdt", true, {}},
        {"the record of progress", "../progress.ini", folder + "progress.ini", true, otherKind},
        {"the setup's marker", "../sdmkfin.sdt", folder + "sdmkfin.sdt", true, otherKind},
        {"a settings file in the folder", "../quorvel.ini", folder + "quorvel.ini", true, otherKind},
        {"a replace's file beside a store file", "h.sdt.new", folder + "SE/h.sdt.new", true, otherKind},
        {"a picture", "../FK/FK001.bmp", folder + "FK/FK001.bmp", true, otherKind},
    };
    storeprogress::anchor(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.exists) {
            ASSERT_TRUE(writeFileBytes(c.target, "old\r\n"));
        }
        const QString link = folder + QStringLiteral("SE/link%1.sdt").arg(&c - cases);
        ASSERT_TRUE(QFile::link(c.linkTo, link));
        try {
            storeio::LockedFile f(link, true);
            f.writeAt("new\r\n", 5, f.size());
            EXPECT_TRUE(c.refused.isEmpty()) << "not refused";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.path(), link);
            EXPECT_EQ(e.message(), c.refused);
        }
        const QByteArray old = c.exists ? QByteArray("old\r\n") : QByteArray();
        EXPECT_EQ(QFileInfo::exists(c.target), c.exists);
        EXPECT_EQ(readFileBytes(c.target), c.refused.isEmpty() ? old + "new\r\n" : old);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}

// What the user is told to do with a record file, and with the record, where the folder was told gone
// at it (%1: the folder).
const char* const kSetUpAgain = "と登録状況の記録 %1progress.ini を削除してから、Quorvelを起動し直し、";
const char* const kRecordAgain = "このファイルを削除してから、Quorvelを起動し直し、「更新」→「JRA-VANからデータを追加」の登録開始で、"
                                 "このフォルダに最初からセットアップし直してください（登録済みのデータは消しません）。";

// A disk that stops answering (a stick pulled without unmounting) still answers the folder's
// status from the kernel's cache; the run meets it as an I/O error at a write, a sync, a rename or
// a read. That error under the anchored folder is told as the folder gone, naming it and the file
// where the error was first met, with what to do should the disk be connected after all (a bad
// spot), and from then on nothing is recorded there, until the folder is held anew (the program
// started again). The same error in a folder not anchored or in a file outside the anchored one
// (the settings file), or another error (a full disk, a device node at a file's name), keeps its
// own reason.
TEST_F(StoreProgress, ADiskThatStopsAnsweringIsToldAsTheFolderGoneAndNothingIsRecordedAfter)
{
    enum class Fault { Syncs, FolderSyncs, Renames, Reads };
    const auto saveKey = [](const QString& f, const char* value) {
        storeprogress::save(f, [value](IniFile& r, const QString& s) { r.writeString(s, "lasttime", value); });
    };
    const struct {
        const char* what;
        Fault fault;
        int err;
        std::function<void(const QString& folder)> meet;
        bool anchored;
        bool gone;
        const char* named = nullptr;  // the file the folder gone is told with, in the folder
        const char* remedy = nullptr; // of what the user is told to do
        bool outside = false;         // the fault lies in the program folder, outside the anchored one
    } cases[] = {
        {"a store file's sync", Fault::Syncs, EIO, [](const QString& f) {
             storeio::LockedFile file(f + "SE/x.sdt", true);
             file.writeAt("ab\r\n", 0);
             file.sync();
         }, true, true, "SE/x.sdt", kSetUpAgain},
        {"the lines' sync before a record", Fault::Syncs, ENOTCONN, [](const QString& f) {
             storeio::LockedFile(f + "SE/x.sdt", true).writeAt("ab\r\n", 0);
             storeio::startSync(nullptr);
             storeio::finishSync();
         }, true, true, "SE/x.sdt", kSetUpAgain},
        {"the record's save", Fault::Syncs, EIO, [&](const QString& f) { saveKey(f, "2"); }, true, true,
         "progress.ini", kRecordAgain},
        {"the record saved as it is", Fault::Syncs, EIO, [&](const QString& f) { saveKey(f, "1"); }, true, true,
         "progress.ini", kRecordAgain},
        {"a store file put in place", Fault::Renames, EIO, [](const QString& f) {
             storeio::LockedFile(f + "SE/x.sdt", true).replaceWith("cd\r\n");
         }, true, true, "SE/x.sdt", kSetUpAgain},
        {"a store file's folder synced after its replacement", Fault::FolderSyncs, EIO, [](const QString& f) {
             storeio::LockedFile(f + "SE/x.sdt", true).replaceWith("cd\r\n");
         }, true, true, "SE/x.sdt", kSetUpAgain},
        {"a store file's read", Fault::Reads, EIO, [](const QString& f) { readStoreFile(f + "SE/y.sdt"); }, true, true,
         "SE/y.sdt", kSetUpAgain},
        {"a track file's read", Fault::Reads, EIO, [](const QString& f) { readStoreFile(f + "BB/2024/BB2024A.sdt"); },
         true, true, "BB/2024/BB2024A.sdt", "「更新」→「馬場データの再作成」で作り直してください。"},
        {"a racing-colour picture's save", Fault::Syncs, EIO, [](const QString& f) {
             if (!saveWholeFile(f + "FK/FK000001.bmp", "BM"))
                 storeprogress::checkAnchor(f);
         }, true, true, "FK/FK000001.bmp", "出馬表の「馬主」タブの「服色取得」で取得し直してください。"},
        {"the record's read", Fault::Reads, ESTALE, [&](const QString& f) { saveKey(f, "2"); }, true, true,
         "progress.ini", kRecordAgain},
        {"the settings file's save, outside the folder", Fault::Syncs, EIO, [](const QString&) {
             IniFile settings(settingsFilePath());
             settings.writeString("UMA_DB", "last_dir", "x");
             if (!settings.save())
                 throw StoreError(settings.path(), settings.errorString());
         }, true, false, nullptr, nullptr, true},
        {"a full disk", Fault::Syncs, ENOSPC, [&](const QString& f) { saveKey(f, "2"); }, true, false},
        {"a device node without its driver at a store file's name", Fault::Reads, ENXIO,
         [](const QString& f) { readStoreFile(f + "SE/y.sdt"); }, true, false},
        {"a folder not anchored, its sync", Fault::Syncs, EIO, [](const QString& f) {
             storeio::LockedFile file(f + "SE/x.sdt", true);
             file.writeAt("ab\r\n", 0);
             file.sync();
         }, false, false},
        {"a folder not anchored, its read", Fault::Reads, EIO, [](const QString& f) { readStoreFile(f + "SE/y.sdt"); }, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("stick%1/").arg(++n));
        for (const char* sub : {"SE", "BB/2024", "FK"})
            ASSERT_TRUE(QDir().mkpath(folder + sub));
        ASSERT_TRUE(writeFileBytes(folder + "SE/y.sdt", "yy\r\n"));
        ASSERT_TRUE(writeFileBytes(folder + "BB/2024/BB2024A.sdt", "bb\r\n"));
        storeprogress::anchor(c.anchored ? folder : QString());
        saveKey(folder, "1");
        // What earlier rows wrote goes on the disk first: a sync through one of their files would
        // stand for this row's.
        storeio::startSync(nullptr);
        storeio::finishSync();

        QString path, message, advice;
        {
            std::unique_ptr<SyncFails> syncs;
            std::unique_ptr<CallsFail> renames;
            std::unique_ptr<ReadsFail> reads;
            // As the system names its files.
            const QString device = QFileInfo(c.outside ? gExeDir : folder).canonicalFilePath();
            if (c.fault == Fault::Syncs || c.fault == Fault::FolderSyncs)
                syncs = std::make_unique<SyncFails>(
                    device, c.err, c.fault == Fault::Syncs ? SyncFails::What::Files : SyncFails::What::Folders);
            else if (c.fault == Fault::Renames)
                renames = std::make_unique<CallsFail>(device, CallsFail::Call::Rename, c.err);
            else
                reads = std::make_unique<ReadsFail>(device, c.err);
            try {
                c.meet(folder);
            } catch (const StoreError& e) {
                path = e.path();
                message = e.message();
                advice = e.advice();
            }
        }
        ASSERT_FALSE(message.isEmpty()) << "nothing failed";
        // The folder is still there, its status answering.
        ASSERT_TRUE(QFileInfo(folder).isDir());
        if (c.gone) {
            EXPECT_EQ(path, folder);
            EXPECT_TRUE(message.contains(QStringLiteral("接続が切れています")) && message.contains(QStringLiteral("起動し直してください")))
                << qPrintable(message);
            const QString first = QStringLiteral("最初に読み書きできなかった%1：%2（%3）\r\n")
                                      .arg(QLatin1String(c.named).endsWith('/') ? QStringLiteral("フォルダ")
                                                                                : QStringLiteral("ファイル"),
                                           folder + QLatin1String(c.named), sysReason(c.err));
            EXPECT_TRUE(advice.startsWith(first)) << qPrintable(advice);
            EXPECT_TRUE(advice.contains(QString::fromUtf8(c.remedy).replace(QStringLiteral("%1"), folder)))
                << qPrintable(advice);
            EXPECT_THROW(saveKey(folder, "3"), StoreError) << "recorded after the disk stopped";
            try {
                storeprogress::checkAnchor(folder);
                ADD_FAILURE() << "not gone";
            } catch (const StoreError& e) {
                EXPECT_EQ(e.advice(), advice) << "the first file met is the one named";
            }
        } else {
            EXPECT_NE(path, folder);
            EXPECT_TRUE(path.startsWith(c.outside ? gExeDir : folder)) << qPrintable(path);
            EXPECT_TRUE(advice.isEmpty()) << qPrintable(advice);
            EXPECT_FALSE(message.contains(QStringLiteral("接続が切れています"))) << qPrintable(message);
            saveKey(folder, "3");
        }
        EXPECT_EQ(IniFile(storeprogress::recordPath(folder)).readString("UMA_DB", "lasttime"), c.gone ? "1" : "3");

        // Held anew, as a new start holds it, the folder is written again.
        storeprogress::anchor(folder);
        saveKey(folder, "4");
        EXPECT_EQ(IniFile(storeprogress::recordPath(folder)).readString("UMA_DB", "lasttime"), "4");
        storeprogress::anchor(QString());
    }
}

} // namespace
