// The setup and the normal update over the ten data specs: order, stops, the keys and the marker
// file of a finished run, and what the user is told.
#include "regist_fixture.h"

#include "app/regist_form.h"
#include "app/settings.h"
#include "platform/clock.h"
#include "platform/inifile.h"
#include "platform/sysreason.h"
#include "store/ini_write.h"
#include "platform/filelock.h"
#include "support/data_folder_away.h"
#include "support/flock_as.h"
#include "support/store_tree.h"
#include "support/sync_fails.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using R = ScriptedJVLink;

class RunsTest : public RegistTest {
protected:
    void SetUp() override
    {
        RegistTest::SetUp();
        for (const char* skip : {"BLOD_skip", "SLOP_skip", "WOOD_skip"})
            setKey(skip, QStringLiteral("1"));
    }
    QStringList opens() const
    {
        QStringList out;
        for (const QString& c : jv.calls) {
            if (c.startsWith(QLatin1String("JVOpen")))
                out << c.section(u' ', 1, 2);
        }
        return out;
    }
    QByteArray marker() const
    {
        QFile f(gDataDir + QStringLiteral("sdmkfin.sdt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static R::OpenAnswer opened(int readcount, const QString& stamp) { return {0, readcount, 0, stamp}; }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // What a setup is served: RACE brings one file, up to 2024-01-10 12:00.
    void scriptSetup()
    {
        jv.opens = {opened(0, {}), opened(1, "20240110120000"), opened(0, {}), opened(0, {}),
                    opened(0, {}), opened(0, {}), opened(0, {}), opened(0, "20240112000000")};
        jv.reads = {R::record(raRecord("20240106"), "RA1"), R::code(0)};
    }
    // What an update is served: RACE brings one file of the time `stamp`, holding `reads`.
    void scriptUpdate(const QString& stamp, const QList<R::ReadAnswer>& reads)
    {
        jv.opens = {{TJVLink::NoData, 0, 0, {}}, {TJVLink::NoData, 0, 0, {}}, opened(1, stamp)};
        jv.opens << QList<R::OpenAnswer>(4, {TJVLink::NoData, 0, 0, {}});
        jv.reads = reads;
    }
    // A setup of gDataDir that finishes.
    void finishedSetup()
    {
        scriptSetup();
        runs.beginRun(RegTab::Normal, 10);
        runs.Exc_DataSetup();
    }
    // `folder` made anew, no key anywhere, and set up there.
    void freshStore(const QString& folder)
    {
        gDataDir = folder;
        ASSERT_TRUE(QDir(folder).removeRecursively());
        makeRecordFolders(folder);
        clearKeys();
        for (const char* skip : {"BLOD_skip", "SLOP_skip", "WOOD_skip"})
            setKey(skip, QStringLiteral("1"));
        finishedSetup();
        ASSERT_EQ(storeSetup(folder), StoreSetup::Done);
    }
    // Runs an update whose RACE brings one file of a later time.
    void runUpdate(const char* stamp)
    {
        jv.calls.clear();
        view.messages.clear();
        scriptUpdate(QString::fromLatin1(stamp), {R::record(raRecord("20240113"), "RA9"), R::code(0)});
        runs.beginRun(RegTab::Normal, 10);
        runs.Exc_DataUpdate();
    }
    // The same update, which finishes.
    void update(const char* stamp)
    {
        runUpdate(stamp);
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("データ登録を完了しました")});
    }
    // The time an update's RACE was read from.
    QString raceOpen() const { return opens().filter(QStringLiteral("RACE ")).value(0); }
    // A setup's answers with a cancel once the first file of RACE is read.
    void scriptSetupCancelledAfterAFile()
    {
        jv.opens = {opened(0, {}), opened(2, "20240110120000")};
        jv.reads = {R::record(raRecord("20240106"), "RA1"), R::code(TJVLink::NoData, "RA1", "20240107000000"),
                    R::record(raRecord("20240107"), "RA2"), R::code(0)};
        view.onPump = [this] {
            if (calls(QStringLiteral("JVRead")) == 1)
                gDataGetCancel = true;
        };
    }
};

TEST_F(RunsTest, FinishedSetupRecordsHowFarTheStoreGoes)
{
    runs.beginRun(RegTab::Normal, 10);
    // DIFN, RACE (one file), SNPN, MING, HOSN, HOYU, then the probes of the skipped SLOP and WOOD.
    scriptSetup();
    // The temporary marker of a setup killed before its rename two days ago goes; the user's own
    // copy stays.
    for (const char* name : {"sdmkfin.sdt.~5fcf9ccc.k1LLed", "sdmkfin.sdt.bak"}) {
        QFile f(gDataDir + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("20240101000000\r\n");
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    }

    runs.Exc_DataSetup();

    EXPECT_FALSE(QFile::exists(gDataDir + QStringLiteral("sdmkfin.sdt.~5fcf9ccc.k1LLed")));
    EXPECT_TRUE(QFile::exists(gDataDir + QStringLiteral("sdmkfin.sdt.bak")));
    EXPECT_EQ(opens(), (QStringList{"DIFN 19860101000000", "RACE 20240106000000", "SNPN 20240106000000",
                                    "MING 20240106000000", "HOSN 19860101000000", "HOYU 19860101000000",
                                    "SLOP 20240106000000", "WOOD 20240106000000"}));
    EXPECT_FALSE(Fnd_RA_Rec("2024", "0106", "05", "11").isEmpty());
    EXPECT_EQ(key("set_start"), QStringLiteral("20240106000000"));
    EXPECT_EQ(key("lasttime"), QStringLiteral("20240112000000"));
    EXPECT_EQ(key("RACE_fname"), QString());
    EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240110120000"));
    EXPECT_EQ(key("RCD_cmp"), QStringLiteral("1"));
    EXPECT_EQ(marker().size(), 19);
    EXPECT_TRUE(marker().endsWith("\r\n"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("セットアップ処理が完了しました")});
    EXPECT_EQ(view.messages[0].icon, RegIcon::Information);
    EXPECT_EQ(view.events, QStringList{QStringLiteral("setupFinished 1 1 1")});
    EXPECT_FALSE(view.startDateEnabled);
    EXPECT_EQ(view.text(RegTab::Normal, RegText::FileCnt), QStringLiteral("データ種別： 10 / 10"));
    EXPECT_TRUE(log().first().startsWith(QStringLiteral("<データセットアップ開始> ")));
    EXPECT_TRUE(log().last().startsWith(QStringLiteral("<データセットアップ終了> ")));
    EXPECT_TRUE(log().last().endsWith(QStringLiteral(" [1 file]")));
}

TEST_F(RunsTest, FinishedSetupAlwaysLeavesItsLastTime)
{
    // WOOD is read but delivers no file: the newest time stamp registered stands in.
    setKey("WOOD_skip", QString());
    runs.beginRun(RegTab::Normal, 10);
    jv.opens = {opened(0, {}), opened(1, "20240110120000"), opened(1, "20240109000000"), opened(0, {}),
                opened(0, {}), opened(0, {}), opened(0, {}), opened(0, {})};
    jv.reads = {R::record(raRecord("20240106"), "RA1"), R::code(0), R::record(raRecord("20240107"), "SN1"),
                R::code(0)};

    runs.Exc_DataSetup();

    EXPECT_EQ(opens().last(), QStringLiteral("WOOD 20240106000000"));
    EXPECT_EQ(key("lasttime"), QStringLiteral("20240110120000"));
    EXPECT_EQ(key("set_start"), QStringLiteral("20240106000000"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("セットアップ処理が完了しました")});
}

// The record of a finished store whose breeding add was cut short, over a data folder whose records
// are gone: a setup there reads every file, owes no race of before, and a cut one stays a setup.
TEST_F(RunsTest, ASetupIntoAnEmptyDataFolderStartsAnew)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        jv.calls.clear();
        view = TestView();
        view.startDate = QDate(2024, 1, 6);
        QDir(gDataDir + QStringLiteral("HN")).removeRecursively();
        for (const auto& [k, v] : {std::pair{"lasttime", "20231231120000"}, {"set_start", "20230101000000"},
                                   {"BLOD_skip", ""}, {"BLOD_start", "19860101000000"}, {"BLOD_fname", "b1"},
                                   {"BLOD_ltime", "20231230000000"}, {"RACE_start", "20230101000000"}})
            setKey(k, QString::fromLatin1(v));
        // Races an earlier pass still owed: of the records that are gone, so the setup drops them.
        umadb::writeWrapped(QStringLiteral("BB_owed"), QStringLiteral("2023123105061211"));
        ASSERT_EQ(storeSetup(gDataDir), StoreSetup::FolderEmpty);
        runs.beginRun(RegTab::Normal, 10);
        // BLDN, DIFN, RACE, SNPN, MING, HOSN, HOYU, then the probes of the skipped SLOP and WOOD.
        jv.opens = {opened(cancel ? 2 : 1, "20240108000000"), opened(0, {}), opened(0, {}), opened(0, {}),
                    opened(0, {}), opened(0, {}), opened(0, {}), opened(0, {}), opened(0, "20240112000000")};
        jv.reads = {R::record(jvRecord(HN_Layout(), "20240101"), "b1")};
        if (cancel) {
            jv.reads << R::code(TJVLink::NoData, "b1", "20240107000000")
                     << R::record(jvRecord(HN_Layout(), "20240101"), "b2");
            view.onPump = [this] {
                if (calls(QStringLiteral("JVRead")) == 1)
                    gDataGetCancel = true;
            };
        }
        jv.reads << R::code(0);

        runs.Exc_DataSetup();
        view.onPump = nullptr;

        EXPECT_FALSE(Fnd_HN_Rec(QStringLiteral("1234567890")).isEmpty());
        EXPECT_EQ(key("lasttime"), cancel ? QString() : QStringLiteral("20240112000000"));
        EXPECT_EQ(key("BLOD_fname"), cancel ? QStringLiteral("b1") : QString());
        EXPECT_EQ(umadb::readWrapped(QStringLiteral("BB_owed")), QString());
        EXPECT_EQ(storeSetup(gDataDir), cancel ? StoreSetup::None : StoreSetup::Done);
        gDataGetCancel = false;
    }
}

// Each data folder goes on from its own record of progress, whatever was registered elsewhere: a
// setup in another folder (cut short or finished), a copy updated on its own, a copy nothing was
// registered into, a second program folder's settings updating the same folder, and the settings
// file put back from a backup two runs old. An update reads each data spec from the folder's
// own last time, and no run touches another folder's record.
TEST_F(RunsTest, EachFolderGoesOnFromItsOwnRecord)
{
    const QString first = gDataDir;
    auto cutSetup = [this] {
        scriptSetupCancelledAfterAFile();
        runs.beginRun(RegTab::Normal, 10);
        runs.Exc_DataSetup();
        view.onPump = nullptr;
        gDataGetCancel = false;
    };
    const QString firstProgram = gExeDir;
    const struct {
        const char* what;
        bool copy; // the other folder starts as a copy of the first
        std::function<void()> elsewhere; // in the other folder, gDataDir
    } cases[] = {
        {"a setup elsewhere, cut short", false, cutSetup},
        {"a setup elsewhere, finished", false, [this] { finishedSetup(); }},
        {"a copy updated on its own", true, [&] { update("20240114120000"); }},
        {"a copy nothing was registered into", true, [] {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(freshStore(first));
        const QByteArray record = fileBytes(storeprogress::recordPath(first));

        const QString other = tmp.path() + QStringLiteral("other%1/").arg(++n);
        makeRecordFolders(other);
        if (c.copy)
            writeTree(tree(first), other);
        gDataDir = other;
        EXPECT_EQ(storeSetup(other), c.copy ? StoreSetup::Done : StoreSetup::None);
        if (!c.copy)
            for (const char* skip : {"BLOD_skip", "SLOP_skip", "WOOD_skip"})
                setKey(skip, QStringLiteral("1"));
        c.elsewhere();
        EXPECT_EQ(fileBytes(storeprogress::recordPath(first)), record) << "the first folder's record untouched";

        gDataDir = first;
        ASSERT_EQ(storeSetup(first), StoreSetup::Done);
        update("20240113120000");
        EXPECT_EQ(raceOpen(), QStringLiteral("RACE 20240110120000"));
    }

    // A second program folder whose dir= is the same folder, updating it in turn with the first.
    {
        SCOPED_TRACE("two program folders on one data folder");
        const QByteArray settingsBefore = fileBytes(settingsFilePath());
        const QString second = tmp.path() + QStringLiteral("second/");
        ASSERT_TRUE(QDir().mkpath(second));
        gExeDir = second;
        ASSERT_EQ(storeSetup(first), StoreSetup::Done);
        update("20240115120000");
        EXPECT_EQ(raceOpen(), QStringLiteral("RACE 20240113120000"));
        gExeDir = firstProgram;
        update("20240116120000");
        EXPECT_EQ(raceOpen(), QStringLiteral("RACE 20240115120000"));

        SCOPED_TRACE("the settings file put back from a backup two runs old");
        QFile f(settingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(settingsBefore);
        f.close();
        update("20240117120000");
        EXPECT_EQ(raceOpen(), QStringLiteral("RACE 20240116120000"));
    }
}

// An older version's progress in the settings is taken over once, by the first run in the folder
// it describes. After that no folder goes on from it: the copy left in data/ by the README's move,
// a new store that lost its record (whatever store_dir= names), a store cut off by a power cut
// between the record and the settings. Each gets a setup, told why; a new empty folder dir= names
// is a new store, not an empty one where a store was.
TEST_F(RunsTest, AnOlderVersionsProgressIsTakenOverOnce)
{
    const QString data = gDataDir;
    auto setDir = [](const QString& folder) { ASSERT_TRUE(Wrt_Ini_Str("UMA_DB", "dir", folder)); };
    // A new store in `folder`, dir= naming it.
    auto newStore = [&](const QString& folder) {
        makeRecordFolders(folder);
        setDir(folder);
        gDataDir = folder;
        finishedSetup();
        ASSERT_EQ(storeSetup(folder), StoreSetup::Done);
    };
    // The README's move: data/ copied to `disk`, dir= there, an update, then dir= back to data/.
    auto moveAndBack = [&](const QString& disk) {
        writeTree(tree(data), disk);
        setDir(disk);
        gDataDir = disk;
        update("20240113120000");
        EXPECT_EQ(raceOpen(), QStringLiteral("RACE 20240110120000")) << "the disk goes on from the older keys";
        EXPECT_FALSE(storeprogress::settingsHoldProgress()) << "taken over";
        setDir(QString());
        gDataDir = data;
    };
    const struct {
        const char* what;
        bool stamped;
        std::function<void(const QString& other)> then; // ends with gDataDir the folder to set up
    } cases[] = {
        {"before stamps, the README's move", false, moveAndBack},
        {"a stamped store, the README's move", true, moveAndBack},
        {"a stamped store, a new store elsewhere that loses its record", true,
         [&](const QString& other) {
             newStore(other);
             // Its disk not mounted, the empty mount point is told as where a store was.
             const QString away = other.chopped(1) + QStringLiteral("-away/");
             ASSERT_TRUE(QDir().rename(other, away));
             ASSERT_TRUE(QDir().mkpath(other));
             const IniFile ini(settingsFilePath());
             EXPECT_EQ(Rd_Start_Settings(&ini, gExeDir, 490).missingDataDir, other);
             ASSERT_TRUE(QDir(other).removeRecursively());
             ASSERT_TRUE(QDir().rename(away, other));
             ASSERT_TRUE(QFile::remove(storeprogress::recordPath(other)));
             EXPECT_EQ(storeSetup(data), StoreSetup::Done) << "data/ keeps its keys";
         }},
        {"the same, store_dir= rewritten by the version before", true,
         [&](const QString& other) {
             newStore(other);
             ASSERT_TRUE(Wrt_Ini_Str("UMA_DB", "store_dir", other));
             ASSERT_TRUE(QFile::remove(storeprogress::recordPath(other)));
         }},
        {"a stamped store, an older copy with an empty stamp set up anew, its record lost", true,
         [&](const QString& other) {
             makeRecordFolders(other);
             ASSERT_TRUE(writeFileBytes(other + "store.id", ""));
             newStore(other);
             ASSERT_TRUE(QFile::remove(storeprogress::recordPath(other)));
         }},
        {"before stamps, the README's move, the disk taken over by the version before", false,
         [&](const QString& disk) {
             // That version's take-over: the disk's record began from the settings' keys, which
             // stayed.
             writeTree(tree(data), disk);
             ASSERT_TRUE(writeFileBytes(storeprogress::recordPath(disk), fileBytes(settingsFilePath())));
             ASSERT_TRUE(Wrt_Ini_Str("UMA_DB", "store_dir", disk));
             setDir(disk);
             gDataDir = disk;
             update("20240113120000");
             EXPECT_FALSE(storeprogress::settingsHoldProgress()) << "given up at the disk's next run";
             setDir(QString());
             gDataDir = data;
         }},
        {"before stamps, a power cut between the disk's record and the settings", false,
         [&](const QString& disk) {
             writeTree(tree(data), disk);
             setDir(disk);
             gDataDir = disk;
             std::vector<PowerCut::Picture> pictures;
             {
                 const PowerCut cut(tmp.path(), disk);
                 update("20240113120000");
                 pictures = cut.pictures();
             }
             // The program folder as a cut right after the disk's record was saved leaves it.
             const QString record = storeprogress::recordPath(disk).mid(tmp.path().size());
             const auto cut = std::find_if(pictures.begin(), pictures.end(),
                                           [&](const PowerCut::Picture& p) { return p.held.count(record) > 0; });
             ASSERT_NE(cut, pictures.end());
             ASSERT_TRUE(QDir(tmp.path()).removeRecursively());
             writeTree(cut->held, tmp.path());
             ASSERT_TRUE(storeprogress::settingsHoldProgress()) << "the cut came before the settings gave them up";
             setDir(QString());
             EXPECT_EQ(storeSetup(data), StoreSetup::Unrecorded) << "data/ is not the disk's";
             setDir(disk);
             update("20240114120000"); // the disk's next run
             EXPECT_EQ(raceOpen(), QStringLiteral("RACE 20240110120000"));
             EXPECT_FALSE(storeprogress::settingsHoldProgress());
             ASSERT_TRUE(QFile::remove(storeprogress::recordPath(disk)));
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(freshStore(data));
        // As an older version kept it: the progress in the settings, with or without its stamp.
        QByteArray settings = fileBytes(storeprogress::recordPath(data));
        ASSERT_TRUE(QFile::remove(storeprogress::recordPath(data)));
        if (c.stamped) {
            settings += "store_id=aa\r\nstore_dir=" + data.toUtf8() + "\r\n";
            ASSERT_TRUE(writeFileBytes(data + "store.id", "run=aa\r\nprev=\r\n"));
        }
        ASSERT_TRUE(writeFileBytes(settingsFilePath(), settings));
        ASSERT_EQ(storeSetup(data), StoreSetup::Done) << "the older version's keys are data/'s";

        c.then(tmp.path() + QStringLiteral("other%1/").arg(++n));
        EXPECT_EQ(storeSetup(gDataDir), StoreSetup::Unrecorded) << qPrintable(gDataDir);
        EXPECT_EQ(key("lasttime"), QString());

        const QString empty = tmp.path() + QStringLiteral("empty%1/").arg(n);
        ASSERT_TRUE(QDir().mkpath(empty));
        setDir(empty);
        const IniFile ini(settingsFilePath());
        EXPECT_EQ(Rd_Start_Settings(&ini, gExeDir, 490).missingDataDir, QString()) << "a new empty folder";
        EXPECT_EQ(storeSetup(empty), StoreSetup::None);
    }
}

// The data folder goes from under a run at its first pump: renamed away (a folder on a disk, or
// the disk's mount point, whose path then holds the empty record folders an earlier start made
// there), or removed. The run writes its records, its record of progress and the setup's marker
// into the folder it began in wherever it went, or, where that is gone, fails naming it. Nothing
// ever lands at the path.
TEST_F(RunsTest, AStoreWhoseDiskGoesAwayDuringARunIsNeverReplacedByTheSystemDisk)
{
    const struct {
        const char* what;
        bool setup;
        bool mountPoint; // the path then gets an empty folder with the record folders
        bool removed;
    } cases[] = {
        {"update, a folder on the disk", false, false, false},
        {"update, the mount point", false, true, false},
        {"setup, the mount point", true, true, false},
        {"update, the folder removed", false, false, true},
        {"setup, the folder removed", true, false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString mount = tmp.path() + QStringLiteral("mnt%1/").arg(++n);
        const QString away = tmp.path() + QStringLiteral("away%1/").arg(n);
        gDataDir = c.mountPoint ? mount : mount + QStringLiteral("quorvel/");
        const QString moved = c.mountPoint ? away : away + QStringLiteral("quorvel/");
        makeRecordFolders(gDataDir);
        for (const char* skip : {"BLOD_skip", "SLOP_skip", "WOOD_skip"})
            setKey(skip, QStringLiteral("1"));
        if (!c.setup) {
            finishedSetup();
            ASSERT_EQ(storeSetup(gDataDir), StoreSetup::Done);
            ASSERT_TRUE(QFile::remove(gDataDir + QStringLiteral("sdmkfin.sdt")));
        }
        storeprogress::anchor(gDataDir); // as the program's start does

        // The disk goes at the run's first pump.
        bool gone = false;
        view.onPump = [&] {
            if (gone)
                return;
            gone = true;
            if (c.removed) {
                ASSERT_TRUE(QDir(gDataDir).removeRecursively());
                return;
            }
            ASSERT_TRUE(QDir().rename(mount, away));
            for (const QString& name : recordFolderNames())
                ASSERT_TRUE(!c.mountPoint || QDir().mkpath(mount + name));
        };
        view.messages.clear();
        jv.calls.clear();
        if (c.setup) {
            scriptSetup();
        } else {
            // A jockey's master first: its file lies in a record folder the path's folder holds.
            scriptUpdate(QStringLiteral("20240113120000"), {R::record(jvRecord(KS_Layout(), "20240113"), "RA9"),
                                                            R::record(raRecord("20240113"), "RA9"), R::code(0)});
        }
        runs.beginRun(RegTab::Normal, 10);
        c.setup ? runs.Exc_DataSetup() : runs.Exc_DataUpdate();
        view.onPump = nullptr;
        ASSERT_TRUE(gone);

        // Nothing at the path: no folder, or the empty record folders alone.
        if (c.mountPoint) {
            QStringList files;
            for (QDirIterator it(mount, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();)
                files << it.next();
            EXPECT_EQ(files, QStringList());
            EXPECT_EQ(QDir(mount).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), recordFolderNames().size());
        } else {
            EXPECT_FALSE(QFileInfo::exists(gDataDir));
        }
        const QString done = c.setup ? QStringLiteral("セットアップ処理が完了しました") : QStringLiteral("データ登録を完了しました");
        if (c.removed) {
            EXPECT_FALSE(messageTexts().contains(done)) << qPrintable(messageTexts().join(u'\n'));
            EXPECT_TRUE(messageTexts().contains(QStringLiteral("エラーが発生したため、処理を中止しました")));
            const QString logged = log().join(u'\n');
            EXPECT_TRUE(logged.contains(QStringLiteral("ディスクが取り外された")) && logged.contains(gDataDir)) << qPrintable(logged);

            // The next run is refused before it reads anything.
            jv.calls.clear();
            view.messages.clear();
            runs.beginRun(RegTab::Normal, 10);
            runs.Exc_DataUpdate();
            EXPECT_EQ(opens(), QStringList());
            ASSERT_EQ(view.messages.size(), 1);
            EXPECT_TRUE(view.messages[0].text.contains(gDataDir)) << qPrintable(view.messages[0].text);
        } else {
            // The run went on in the folder it began in: its records, progress and marker there.
            EXPECT_TRUE(messageTexts().contains(done)) << qPrintable(messageTexts().join(u'\n'));
            storeprogress::anchor(QString());
            const QString path = std::exchange(gDataDir, moved);
            EXPECT_FALSE(Fnd_RA_Rec("2024", c.setup ? "0106" : "0113", "05", "11").isEmpty());
            gDataDir = path;
            EXPECT_EQ(IniFile(storeprogress::recordPath(moved)).readString(QStringLiteral("UMA_DB"), QStringLiteral("RACE_ltime")),
                      c.setup ? QStringLiteral("20240110120000") : QStringLiteral("20240113120000"));
            EXPECT_EQ(QFileInfo::exists(moved + QStringLiteral("sdmkfin.sdt")), c.setup);
        }
        storeprogress::anchor(QString());
    }
}

// The disk of the data folder stops answering at a run's first pump (a stick pulled without
// unmounting, a share dropped): the folder's status still answers from the kernel's cache, and the
// run meets it at a sync. The run stops, telling the folder gone or disconnected, naming it, and
// records nothing; the next run is refused before it reads anything.
TEST_F(RunsTest, ADiskThatStopsAnsweringDuringARunIsToldAsTheFolderGone)
{
    const struct {
        const char* what;
        bool setup;
        int err;
    } cases[] = {
        {"update, a stick pulled", false, EIO},
        {"setup, a stick pulled", true, EIO},
        {"update, a share dropped", false, ENOTCONN},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gDataDir = tmp.path() + QStringLiteral("stick%1/").arg(++n);
        makeRecordFolders(gDataDir);
        if (!c.setup) {
            finishedSetup();
            ASSERT_EQ(storeSetup(gDataDir), StoreSetup::Done);
        }
        storeprogress::anchor(gDataDir); // as the program's start does
        const QString record = storeprogress::recordPath(gDataDir);
        std::unique_ptr<SyncFails> pulled;
        QByteArray recordAtPull;
        view.onPump = [&] {
            if (pulled)
                return;
            recordAtPull = fileBytes(record);
            pulled = std::make_unique<SyncFails>(QFileInfo(gDataDir).canonicalFilePath(), c.err);
        };
        view.messages.clear();
        jv.calls.clear();
        if (c.setup)
            scriptSetup();
        else
            scriptUpdate(QStringLiteral("20240113120000"), {R::record(raRecord("20240113"), "RA9"), R::code(0)});
        runs.beginRun(RegTab::Normal, 10);
        c.setup ? runs.Exc_DataSetup() : runs.Exc_DataUpdate();
        view.onPump = nullptr;
        ASSERT_TRUE(pulled);
        EXPECT_GT(pulled->refused(), 0);
        pulled.reset();

        // Nothing recorded since the disk stopped.
        EXPECT_EQ(fileBytes(record), recordAtPull);
        if (c.setup) {
            EXPECT_EQ(marker(), QByteArray()) << "a setup cut off marked as whole";
        }
        // The next run is refused before it reads anything.
        jv.calls.clear();
        const QStringList told = messageTexts();
        view.messages.clear();
        runs.beginRun(RegTab::Normal, 10);
        runs.Exc_DataUpdate();
        EXPECT_EQ(opens(), QStringList());
        const QString refused = messageTexts().join(u'\n');

        // Told as the folder gone, naming the first file that met the error and why.
        QString gone, advice;
        try {
            storeprogress::checkAnchor(gDataDir);
        } catch (const StoreError& e) {
            EXPECT_EQ(e.cause(), DataFolderAway::goneReason());
            gone = QString::fromUtf8(e.what());
            advice = e.advice();
        }
        ASSERT_TRUE(gone.startsWith(DataFolderAway::goneReason() + QStringLiteral(": ") + gDataDir + QStringLiteral("\r\n")))
            << qPrintable(gone);
        EXPECT_TRUE(advice.startsWith(QStringLiteral("最初に読み書きできなかったファイル：") + gDataDir)) << qPrintable(advice);
        EXPECT_TRUE(advice.contains(QStringLiteral("（%1）").arg(sysReason(c.err)))) << qPrintable(advice);
        EXPECT_TRUE(told.contains(QStringLiteral("データの書き込みに失敗したため、処理を中止します。\r\n") + gone))
            << qPrintable(told.join(u'\n'));
        EXPECT_TRUE(told.contains(QStringLiteral("エラーが発生したため、処理を中止しました")));
        EXPECT_FALSE(told.contains(c.setup ? QStringLiteral("セットアップ処理が完了しました") : QStringLiteral("データ登録を完了しました")));
        EXPECT_EQ(refused, QStringLiteral("登録しません。\r\n") + gone);
        storeprogress::anchor(QString());
    }
}

// A data folder missing at the start (the run read-only) is refused before anything is read.
TEST_F(RunsTest, ARunOverAMissingDataFolderIsRefused)
{
    gMissingDataDir = tmp.path() + QStringLiteral("unmounted/");
    setKey("lasttime", QStringLiteral("20240110120000"));
    QFile f(storeprogress::recordPath(gDataDir));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray record = f.readAll();
    f.close();
    for (const bool setup : {false, true}) {
        SCOPED_TRACE(setup ? "setup" : "update");
        view.messages.clear();
        runs.beginRun(RegTab::Normal, 10);
        setup ? runs.Exc_DataSetup() : runs.Exc_DataUpdate();
        EXPECT_EQ(opens(), QStringList());
        ASSERT_EQ(view.messages.size(), 1);
        EXPECT_TRUE(view.messages[0].text.contains(gMissingDataDir)) << qPrintable(view.messages[0].text);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), record);
        f.close();
    }
    gMissingDataDir.clear();
}

// A setup into another folder whose record cannot be written fails before anything is read, and
// the first folder's record stays as it was.
TEST_F(RunsTest, ASetupThatCannotWriteItsFolderLeavesTheStoreItsProgress)
{
    setKey("lasttime", QStringLiteral("20240110120000"));
    setKey("RACE_ltime", QStringLiteral("20240110120000"));
    const QString first = gDataDir;
    QFile f(storeprogress::recordPath(first));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray record = f.readAll();
    f.close();

    // The record's name is taken by a folder: no file can be saved there, whoever runs this.
    gDataDir = tmp.path() + QStringLiteral("blocked/");
    makeRecordFolders(gDataDir);
    ASSERT_TRUE(QDir().mkpath(storeprogress::recordPath(gDataDir) + QStringLiteral("/x")));
    runs.beginRun(RegTab::Normal, 10);
    runs.Exc_DataSetup();
    EXPECT_EQ(opens(), QStringList());
    EXPECT_FALSE(gErrDataSpec.isEmpty());
    EXPECT_EQ(messageTexts().value(1), QStringLiteral("エラーが発生したため、処理を中止しました"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), record);
    gDataDir = first;
    EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240110120000"));
}

// A record of progress that is no file (a FIFO, which an open would wait on for good) or that
// cannot be made in a folder the user cannot write refuses the run at once, before anything is
// read, naming the file and why. The unwritable folder only for a user who is not root.
TEST_F(RunsTest, ARecordOfProgressThatCannotBeUsedRefusesTheRunAtOnceNamingIt)
{
    enum class Put { Fifo, Unwritable, LinkToNothing, LinkToAFile };
    const struct {
        const char* what;
        Put put;
        const char* why;
    } cases[] = {
        {"a FIFO in place of the record", Put::Fifo, "FIFOやデバイスなど、ファイルではないものが置かれています"},
        {"a folder the user cannot write", Put::Unwritable,
         "このフォルダーには書き込めないため、ファイルを作れません（アクセス権がありません）"},
        {"a link to nothing in place of the record", Put::LinkToNothing, "リンク先のないシンボリックリンクが置かれています"},
        {"a link to a file in place of the record", Put::LinkToAFile, "ファイルではなくシンボリックリンクが置かれています"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gDataDir = tmp.path() + QStringLiteral("store%1/").arg(++n);
        makeRecordFolders(gDataDir);
        const QByteArray dir = QFile::encodeName(gDataDir);
        const QByteArray record = QFile::encodeName(storeprogress::recordPath(gDataDir));
        const QString elsewhere = tmp.path() + QStringLiteral("elsewhere%1.ini").arg(n);
        if (c.put == Put::Unwritable) {
            if (::geteuid() == 0)
                continue;
            ASSERT_EQ(::chmod(dir.constData(), 0555), 0);
        } else if (c.put == Put::Fifo) {
            ASSERT_EQ(::mkfifo(record.constData(), 0644), 0);
        } else {
            if (c.put == Put::LinkToAFile) {
                ASSERT_TRUE(writeFileBytes(elsewhere, "[UMA_DB]\r\nlasttime=20240110120000\r\n"));
            }
            ASSERT_TRUE(QFile::link(elsewhere, storeprogress::recordPath(gDataDir)));
        }
        const QByteArray before = fileBytes(elsewhere);
        storeprogress::anchor(gDataDir);
        jv.calls.clear();
        view.messages.clear();
        runs.beginRun(RegTab::Normal, 10);
        c.put == Put::Unwritable ? runs.Exc_DataSetup() : runs.Exc_DataUpdate();
        ::chmod(dir.constData(), 0755);
        storeprogress::anchor(QString());

        EXPECT_EQ(opens(), QStringList());
        const QString told = messageTexts().join(u'\n');
        EXPECT_TRUE(told.contains(storeprogress::recordPath(gDataDir)) && told.contains(QString::fromUtf8(c.why)))
            << qPrintable(told);
        EXPECT_TRUE(messageTexts().contains(QStringLiteral("エラーが発生したため、処理を中止しました")));
        EXPECT_EQ(QFileInfo::exists(elsewhere), c.put == Put::LinkToAFile);
        EXPECT_EQ(fileBytes(elsewhere), before);
    }
}

// A symbolic link at the name of a store file an update writes: one that leads nowhere, out of
// the data folder, or to the folder's own record of progress stops the update, naming the link
// and why, with no progress recorded and nothing made or written where it leads; one that leads
// to a file of the store is written through.
TEST_F(RunsTest, AnUpdateWritesNothingOutOfTheDataFolderThroughALink)
{
    const QString outside = tmp.path() + QStringLiteral("outside/");
    ASSERT_TRUE(QDir().mkpath(outside));
    const struct {
        const char* what;
        QString target;
        bool exists;
        const char* why; // null: written through
    } cases[] = {
        {"a link to nothing outside", outside + "RA.sdt", false, "リンク先のないシンボリックリンクが置かれています"},
        {"a link to a file outside", outside + "RA.sdt", true, "データフォルダの外を指すシンボリックリンクが置かれています"},
        {"a link to a file of the store", gDataDir + "RA/RA.sdt", true, nullptr},
        {"a link to the record of progress", storeprogress::recordPath(gDataDir), true,
         "データのファイルではないものを指すシンボリックリンクが置かれています"},
    };
    const QString link = gDataDir + QStringLiteral("RA/2024/RA2024010.sdt");
    ASSERT_TRUE(QDir().mkpath(gDataDir + QStringLiteral("RA/2024")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setKey("lasttime", QStringLiteral("20240110120000"));
        setKey("RACE_ltime", QStringLiteral("20240110120000"));
        // The record of progress stays as the runs left it.
        const bool record = c.target == storeprogress::recordPath(gDataDir);
        if (!record) {
            QFile::remove(c.target);
            if (c.exists) {
                ASSERT_TRUE(writeFileBytes(c.target, QByteArray()));
            }
        }
        const QByteArray before = fileBytes(c.target);
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(c.target, link));
        storeprogress::anchor(gDataDir);
        runUpdate("20240113120000");
        storeprogress::anchor(QString());

        const QString told = messageTexts().join(u'\n');
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        if (!c.why) {
            EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("データ登録を完了しました")});
            EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240113120000"));
            EXPECT_FALSE(fileBytes(c.target).isEmpty());
            continue;
        }
        EXPECT_TRUE(told.contains(link) && told.contains(QString::fromUtf8(c.why))) << qPrintable(told);
        EXPECT_FALSE(messageTexts().contains(QStringLiteral("データ登録を完了しました")));
        EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240110120000"));
        EXPECT_EQ(QFileInfo::exists(c.target), c.exists);
        EXPECT_EQ(fileBytes(c.target), before);
        if (!record) {
            EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      c.exists ? QStringList{"RA.sdt"} : QStringList());
        }
    }
}

// A settings file kept as a symbolic link (a dotfile manager): an update notes its data folder in
// the file the link leads to and finishes, and the link stays a link to that file.
TEST_F(RunsTest, AnUpdateOverASettingsFileKeptAsALinkFinishesAndTheLinkStays)
{
    setKey("lasttime", QStringLiteral("20240110120000"));
    setKey("RACE_ltime", QStringLiteral("20240110120000"));
    TempDir dotfiles;
    const QString target = dotfiles.file(QStringLiteral("quorvel.ini"));
    ASSERT_TRUE(writeFileBytes(target, "[UMA_DB]\r\nmine=1\r\n"));
    QFile::remove(settingsFilePath());
    ASSERT_TRUE(QFile::link(target, settingsFilePath()));
    ASSERT_NE(settingsStoreFolder(), gDataDir); // so the update writes it

    runUpdate("20240113120000");

    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("データ登録を完了しました")});
    EXPECT_EQ(QFileInfo(settingsFilePath()).symLinkTarget(), target);
    EXPECT_EQ(settingsStoreFolder(), gDataDir);
    EXPECT_EQ(IniFile(target).readString(QStringLiteral("UMA_DB"), QStringLiteral("mine")), QStringLiteral("1"));
    EXPECT_EQ(QDir(dotfiles.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"quorvel.ini"});
}

// The temporary files that writers killed or cut off (a disk that stopped) left in the data folder
// go with the next run there: a store file's replacement whose file no writer holds, one whose
// file is gone, and the record of progress's temporary files whose lock can be taken, however
// young. Those a live writer holds stay, and so do the user's own files named alike.
TEST_F(RunsTest, TheNextRunRemovesTheTemporaryFilesNoLiveWriterHolds)
{
    setKey("lasttime", QStringLiteral("20240110120000"));
    setKey("RACE_ltime", QStringLiteral("20240110120000"));
    const QStringList dead = {"SE/x.sdt.new", "KS/gone.sdt.new", "progress.ini.~0a0a0a0a.Ab12Cd"};
    const QStringList kept = {"SE/x.sdt", "SE/x.sdt.bak", "CH/held.sdt", "CH/held.sdt.new", "progress.ini.~0b0b0b0b.Cd34Ef"};
    for (const QString& name : dead + kept)
        ASSERT_TRUE(writeFileBytes(gDataDir + name, "x"));
    // Live writers: one holds its store file's lock, a save its temporary file's.
    std::vector<int> live;
    for (const char* held : {"CH/held.sdt", "progress.ini.~0b0b0b0b.Cd34Ef"}) {
        live.push_back(::open(QFile::encodeName(gDataDir + QLatin1String(held)).constData(), O_RDWR | O_CLOEXEC));
        ASSERT_GE(live.back(), 0);
        ASSERT_EQ(::flock(live.back(), LOCK_EX), 0);
    }
    storeprogress::anchor(gDataDir);
    jv.opens = {{TJVLink::NoData, 0, 0, {}}, {TJVLink::NoData, 0, 0, {}}, opened(1, "20240113120000")};
    jv.opens << QList<R::OpenAnswer>(4, {TJVLink::NoData, 0, 0, {}});
    jv.reads = {R::record(raRecord("20240113"), "RA9"), R::code(0)};
    runs.beginRun(RegTab::Normal, 10);
    runs.Exc_DataUpdate();
    storeprogress::anchor(QString());
    for (const int fd : live)
        ::close(fd);

    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("データ登録を完了しました")});
    EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240113120000"));
    for (const QString& name : dead)
        EXPECT_FALSE(QFileInfo::exists(gDataDir + name)) << qPrintable(name);
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(gDataDir + name)) << qPrintable(name);
}

TEST_F(RunsTest, SetupStopsAtTheFirstFailureOrCancel)
{
    struct Case {
        const char* what;
        bool cancel;
        QStringList messages;
    };
    const Case cases[] = {
        {"error", false, {"JVOpenエラー：-100", "エラーが発生したため、処理を中止しました"}},
        {"cancel", true, {"キャンセルされたため、処理を中断しました"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jv.calls.clear();
        view.messages.clear();
        view.events.clear();
        runs.beginRun(RegTab::Normal, 10);
        if (c.cancel) {
            scriptSetupCancelledAfterAFile();
        } else {
            jv.opens = {opened(0, {}), {-100, 0, 0, {}}};
        }

        runs.Exc_DataSetup();
        view.onPump = nullptr;

        EXPECT_EQ(opens(), (QStringList{"DIFN 19860101000000", "RACE 20240106000000"}));
        EXPECT_EQ(messageTexts(), c.messages);
        EXPECT_EQ(view.messages.last().icon, c.cancel ? RegIcon::Warning : RegIcon::Error);
        EXPECT_EQ(key("lasttime"), QString());
        EXPECT_EQ(key("RACE_fname"), c.cancel ? QStringLiteral("RA1") : QString());
        EXPECT_TRUE(marker().isEmpty());
        EXPECT_TRUE(view.events.isEmpty());
        EXPECT_FALSE(view.startDateEnabled); // TOKU_start was written: the start date stays
    }
}

TEST_F(RunsTest, UpdateWithNothingNew)
{
    setKey("lasttime", QStringLiteral("20240110120000"));
    runs.beginRun(RegTab::Normal, 10);
    // TOKU, DIFN, RACE, SNPN, MING, HOSN, HOYU answer "no data"; the skipped kinds are probed.
    jv.opens = QList<R::OpenAnswer>(7, {TJVLink::NoData, 0, 0, {}});

    runs.Exc_DataUpdate();

    EXPECT_EQ(opens().size(), 9);
    EXPECT_EQ(opens()[7], QStringLiteral("SLOP 20240106000000"));
    // TOKU has no from-time yet: it is read from the first day of the service's data.
    EXPECT_TRUE(jv.calls.contains(QStringLiteral("JVOpen TOKU 19860101000000 1")));
    EXPECT_TRUE(log().contains(QStringLiteral("  特別登録：前回更新日時「」が使えないため、19860101 00:00:00 から読み込みます")));
    EXPECT_EQ(log().last(), QStringLiteral("<データ登録なし>"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("最新のデータが登録されています")});
    EXPECT_EQ(key("lasttime"), QStringLiteral("20240110120000"));
    EXPECT_TRUE(view.breedingAddEnabled);
}

TEST_F(RunsTest, UpdateRegistersWhatIsNewAndListsTheFinishedRaces)
{
    setKey("lasttime", QStringLiteral("20240110120000"));
    setKey("RACE_ltime", QStringLiteral("20240110120000"));
    setKey("BLOD_skip", QString());
    runs.beginRun(RegTab::Normal, 10);
    // TOKU, BLDN, DIFN nothing; RACE one file; the rest nothing; WOOD probed.
    jv.opens = {opened(0, {}), opened(0, {}), opened(0, {}), opened(1, "20240113120000"), opened(0, {}),
                opened(0, {}), opened(0, {}), opened(0, {}), opened(0, {}), opened(0, "20240113130000")};
    jv.reads = {R::record(raRecord("20240113"), "RA9"), R::code(0)};

    runs.Exc_DataUpdate();

    EXPECT_TRUE(jv.calls.contains(QStringLiteral("JVOpen RACE 20240110120000 1")));
    EXPECT_EQ(gFinRaceKeys, QStringLiteral("202401130511"));
    EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240113120000"));
    EXPECT_EQ(key("lasttime"), QStringLiteral("20240113130000"));
    EXPECT_TRUE(log().last().startsWith(QStringLiteral("<データ登録終了> ")));
    EXPECT_TRUE(log().last().endsWith(QStringLiteral(" [1 file]")));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("データ登録を完了しました")});
    EXPECT_FALSE(view.breedingAddEnabled);
}

// A key of the record later than the newest stamp its runs wrote was written by no run, however
// little it is ahead and whatever the clock says; a record from before that stamp is judged by
// the clock, with a day's leeway (the service stamps in Japan's time, which the computer's zone
// may lie behind). A damaged key is told with its name and the record's file, in the log and at
// the end; a last time so damaged is read anew from the kind's start, not passed over as "nothing
// new", and a start so damaged bounds no record.
TEST_F(RunsTest, AKeyLaterThanItsRecordsRunsWroteIsToldAsDamagedAndNotReadFrom)
{
    const appclock::FixedNow now(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
    const QString record = storeprogress::recordPath(gDataDir);
    const struct {
        const char* what;
        const char* newest; // the record's newest stamp; null: a record from before it
        QString start;
        QString ltime;
        QString from;        // RACE's from-time
        const char* damaged; // the key told, or null
    } cases[] = {
        {"older record, a last time of nines", nullptr, "20240106000000", "99999999999999", "20240106000000", "RACE_ltime"},
        {"older record, a last time two days ahead", nullptr, "20240106000000", "20240612120000", "20240106000000",
         "RACE_ltime"},
        {"older record, a last time within the day ahead", nullptr, "20240106000000", "20240611100000",
         "20240611100000", nullptr},
        {"older record, a start ahead", nullptr, "20990101000000", "20240609120000", "20240609120000", "RACE_start"},
        {"a last time at the newest stamp", "20240609120000", "20240106000000", "20240609120000", "20240609120000",
         nullptr},
        {"a last time a second after it", "20240609120000", "20240106000000", "20240609120001", "20240106000000",
         "RACE_ltime"},
        {"a last time an hour after it", "20240609120000", "20240106000000", "20240609130000", "20240106000000",
         "RACE_ltime"},
        {"a last time a year after it", "20240609120000", "20240106000000", "20250609120000", "20240106000000",
         "RACE_ltime"},
        {"a start after it", "20240609120000", "20240610000000", "20240609120000", "20240609120000", "RACE_start"},
        {"the clock years behind the stamps", "20270301120000", "20240106000000", "20270301120000", "20270301120000",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(gDataDir + QStringLiteral("RA")).removeRecursively();
        makeRecordFolders(gDataDir);
        clearKeys();
        for (const char* skip : {"BLOD_skip", "SLOP_skip", "WOOD_skip"})
            setKey(skip, QStringLiteral("1"));
        writeRecordKey("lasttime", c.newest ? QString::fromLatin1(c.newest) : QStringLiteral("20240609120000"));
        writeRecordKey("RACE_start", c.start);
        writeRecordKey("RACE_ltime", c.ltime);
        if (c.newest)
            writeRecordKey("newest_stamp", QString::fromLatin1(c.newest));
        jv.calls.clear();
        view.messages.clear();
        runs.beginRun(RegTab::Normal, 10);
        // TOKU, DIFN nothing new; RACE one file; the rest nothing new; SLOP and WOOD probed.
        const R::OpenAnswer none{TJVLink::NoData, 0, 0, {}};
        jv.opens = {none, none, opened(1, "20240609130000"), none, none, none, none};
        jv.reads = {R::record(raRecord("20240608"), "RA9"), R::code(0)};

        runs.Exc_DataUpdate();

        EXPECT_TRUE(jv.calls.contains("JVOpen RACE " + c.from + " 1")) << qPrintable(jv.calls.join(u'\n'));
        EXPECT_FALSE(Fnd_RA_Rec("2024", "0608", "05", "11").isEmpty());
        EXPECT_EQ(key("RACE_ltime"), QStringLiteral("20240609130000"));
        const QString stored = c.damaged && QByteArray(c.damaged) == "RACE_start" ? c.start : c.ltime;
        const QString why = c.newest ? QStringLiteral("、これまでの登録で受け取った最新の日時 %1 より後の日時")
                                           .arg(stampText(QString::fromLatin1(c.newest)))
                                     : QStringLiteral("現在より後の日時");
        const QString line = QStringLiteral("  競争情報：登録状況の記録 %1 の %2「%3」は%4のため、壊れています")
                                 .arg(record, QString::fromLatin1(c.damaged ? c.damaged : "RACE_ltime"), stored, why);
        EXPECT_EQ(log().contains(line), c.damaged != nullptr) << qPrintable(log().join(u'\n'));
        EXPECT_EQ(log().filter(QStringLiteral("壊れています")).size(), c.damaged ? 1 : 0) << qPrintable(log().join(u'\n'));
        QString done = QStringLiteral("データ登録を完了しました");
        if (c.damaged)
            done += QStringLiteral("\r\n\r\n登録状況の記録 %1 の %2 が、どの登録も書くことのない日時になっていて壊れていたため、"
                                   "その日時は使わずに登録しました（どこから読み込んだかはログにあります）。")
                        .arg(record, QString::fromLatin1(c.damaged));
        EXPECT_EQ(messageTexts(), QStringList{done});
    }
}

// A newest stamp damaged downward (an older version set the store up anew over a record of this
// one, or a record put back) leaves every key after it, each told damaged. A kind so told is read
// again from the store's own start for it, never from before: from set_start, or from the
// service's first day for a kind the setup reads from the beginning. The special registrations of
// days before set_start stay out of the store.
TEST_F(RunsTest, AKindToldDamagedIsReadAgainFromTheStoresOwnStart)
{
    const appclock::FixedNow now(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
    clearKeys();
    for (const char* skip : {"BLOD_skip", "SLOP_skip", "WOOD_skip"})
        setKey(skip, QStringLiteral("1"));
    for (const char* start : {"set_start", "TOKU_start", "RACE_start"})
        writeRecordKey(start, QStringLiteral("20240106000000"));
    writeRecordKey("DIFF_start", QStringLiteral("19860101000000"));
    for (const char* last : {"lasttime", "TOKU_ltime", "DIFF_ltime", "RACE_ltime"})
        writeRecordKey(last, QStringLiteral("20240609120000"));
    writeRecordKey("newest_stamp", QStringLiteral("20231231000000"));
    runs.beginRun(RegTab::Normal, 10);
    // TOKU one file with a registration of December and one of June; the rest nothing new.
    const R::OpenAnswer none{TJVLink::NoData, 0, 0, {}};
    jv.opens = {opened(1, "20240610090000"), none, none, none, none, none, none};
    jv.reads = {R::record(jvRecord(TK_Layout(), "20231223"), "TK1"), R::record(jvRecord(TK_Layout(), "20240615"), "TK1"),
                R::code(0)};

    runs.Exc_DataUpdate();

    for (const char* open : {"TOKU 20240106000000", "DIFN 19860101000000", "RACE 20240106000000"})
        EXPECT_TRUE(opens().contains(QLatin1String(open))) << qPrintable(opens().join(u'\n'));
    EXPECT_TRUE(log().contains(QStringLiteral("  特別登録：前回更新日時「20240609120000」が使えないため、20240106 00:00:00 から読み込みます")))
        << qPrintable(log().join(u'\n'));
    EXPECT_TRUE(QFile::exists(gDataDir + QStringLiteral("TK/2024/TK202406.sdt")));
    EXPECT_FALSE(QFile::exists(gDataDir + QStringLiteral("TK/2023/TK202312.sdt")));
    EXPECT_EQ(log().filter(QStringLiteral("壊れています")).size(), 5) << qPrintable(log().join(u'\n'));
}

// A record of a version before the newest stamp: its first save takes the newest of its keys the
// clock lets pass as the stamp, so a run that writes an earlier one leaves them trusted.
TEST_F(RunsTest, AnOlderRecordsKeysTheClockLetsPassStayTrustedAfterItsFirstRun)
{
    const appclock::FixedNow now(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
    const struct {
        const char* what;
        QString difn;
        QString race;
    } cases[] = {
        {"keys before now", "20240609120000", "20240608120000"},
        {"a key within the day ahead", "20240609120000", "20240611100000"},
    };
    const R::OpenAnswer none{TJVLink::NoData, 0, 0, {}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearKeys();
        for (const char* skip : {"BLOD_skip", "SLOP_skip", "WOOD_skip"})
            setKey(skip, QStringLiteral("1"));
        writeRecordKey("lasttime", QStringLiteral("20240609120000"));
        writeRecordKey("TOKU_ltime", QStringLiteral("20240520000000"));
        writeRecordKey("DIFF_ltime", c.difn);
        writeRecordKey("RACE_ltime", c.race);
        // The first update: TOKU brings a file stamped before the other kinds' last times.
        runs.beginRun(RegTab::Normal, 10);
        jv.opens = {opened(1, "20240601000000"), none, none, none, none, none, none};
        jv.reads = {R::code(0)};
        runs.Exc_DataUpdate();
        ASSERT_EQ(key("TOKU_ltime"), QStringLiteral("20240601000000"));
        // The next one reads each kind from its own last time and tells nothing.
        jv.calls.clear();
        view.messages.clear();
        runs.beginRun(RegTab::Normal, 10);
        jv.opens = QList<R::OpenAnswer>(7, none);
        runs.Exc_DataUpdate();

        EXPECT_TRUE(jv.calls.contains("JVOpen DIFN " + c.difn + " 1")) << qPrintable(jv.calls.join(u'\n'));
        EXPECT_TRUE(jv.calls.contains("JVOpen RACE " + c.race + " 1")) << qPrintable(jv.calls.join(u'\n'));
        EXPECT_TRUE(log().filter(QStringLiteral("壊れています")).isEmpty()) << qPrintable(log().join(u'\n'));
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("最新のデータが登録されています")});
    }
}

TEST_F(RunsTest, AWriterErrorEndsTheRunAsFailed)
{
    setKey("lasttime", QStringLiteral("20240110120000"));
    QDir(gDataDir + QStringLiteral("RA")).removeRecursively();
    QFile blocker(gDataDir + QStringLiteral("RA"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    runs.beginRun(RegTab::Normal, 10);
    jv.opens = {opened(0, {}), opened(0, {}), opened(1, "20240113120000")};
    jv.reads = {R::record(raRecord("20240113"), "RA9"), R::code(0)};

    runs.Exc_DataUpdate();

    EXPECT_EQ(opens().size(), 3); // no data spec after the failing one
    EXPECT_EQ(calls(QStringLiteral("JVClose")), 3);
    ASSERT_EQ(view.messages.size(), 2);
    EXPECT_TRUE(view.messages[0].text.startsWith(QStringLiteral("データの書き込みに失敗したため")));
    EXPECT_EQ(view.messages[1].text, QStringLiteral("エラーが発生したため、処理を中止しました"));
    EXPECT_EQ(gErrDataSpec, QStringLiteral("RACE"));
    EXPECT_EQ(key("lasttime"), QStringLiteral("20240110120000"));
    EXPECT_EQ(key("RACE_ltime"), QString());
}

// The runs hold the store's write session: a store file with a broken line is mended before the
// run writes to it and named in the run's log.
TEST_F(RunsTest, ABrokenStoreFileIsMendedAndNamedInTheLog)
{
    setKey("lasttime", QStringLiteral("20240110120000"));
    setKey("RACE_ltime", QStringLiteral("20240110120000"));
    const auto line = [](const QByteArray& rec) { return RA_Layout().buildLine(rec.constData(), rec.size()); };
    const QString path = Mk_RA_Path("2024", "0113", "05");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(line(raRecord("20240113", "7", "01")) + "a line of another length\r\n" + line(raRecord("20240113", "7", "02")));
    file.close();
    runs.beginRun(RegTab::Normal, 10);
    jv.opens = {opened(0, {}), opened(0, {}), opened(1, "20240113120000")};
    jv.reads = {R::record(raRecord("20240113"), "RA9"), R::code(0)};

    runs.Exc_DataUpdate();

    EXPECT_EQ(gErrDataSpec, QString());
    EXPECT_TRUE(log().contains(QStringLiteral("  壊れた行を除いて書き直したファイル：") + path));
    EXPECT_EQ(QFileInfo(path).size(), 3 * RA_Layout().lineLen());
    for (const char* race : {"01", "02", "11"})
        EXPECT_FALSE(Fnd_RA_Rec("2024", "0113", "05", race).isEmpty()) << race;
}

TEST_F(RunsTest, AWriterErrorInTheMiddleLeavesNoStoreFileOpen)
{
    setKey("lasttime", QStringLiteral("20240110120000"));
    QDir().mkpath(Mk_RA_Path("2024", "0213", "05")); // a folder where a race file should be
    const int fds = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    runs.beginRun(RegTab::Normal, 10);
    jv.opens = {opened(0, {}), opened(0, {}), opened(1, "20240213120000")};
    // The runner opens its runner, sire result and race index files; then a race cannot be stored.
    jv.reads = {R::record(jvRecord(SE_RecLayout(), "20240113"), "RA9"), R::record(raRecord("20240213"), "RA9"),
                R::code(0)};

    runs.Exc_DataUpdate();

    EXPECT_EQ(gErrDataSpec, QStringLiteral("RACE"));
    ASSERT_FALSE(view.messages.isEmpty());
    EXPECT_TRUE(view.messages[0].text.startsWith(QStringLiteral("データの書き込みに失敗したため")));
    EXPECT_FALSE(Fnd_SE_Rec("2024", "0113", "05", "11", "2019105678").isEmpty());
    EXPECT_EQ(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), fds);
}

} // namespace
