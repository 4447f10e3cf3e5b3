// A first start without data: when the top window tells how to get data, the command it names,
// and the demo feed written from the window by a small script standing in for the generator.
#include "app_fixture.h"

#include "app/app_windows.h"
#include "app/data_guide.h"
#include "app/data_guide_window.h"
#include "app/frdataget.h"
#include "app/regist_form.h"
#include "platform/clock.h"
#include "app/regist_datakinds.h"
#include "platform/jvlink_local.h"
#include "platform/programfolder.h"
#include "platform/ui/mdichild.h"
#include "project_info.h"
#include "support/demo_writer.h"
#include "support/flock_as.h"
#include "support/qstring_util.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the event loop until cond holds; false when it never did (a hang, not a slow machine).
bool waitFor(const std::function<bool()>& cond, std::chrono::milliseconds hang = std::chrono::minutes(5))
{
    QDeadlineTimer guard(hang);
    while (!cond()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The exit code of `command` run by the shell as a user types it, with no QUORVEL_HOME set.
int runInShell(const QString& command)
{
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUORVEL_HOME"));
    sh.setProcessEnvironment(env);
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    return sh.waitForFinished(-1) && sh.exitStatus() == QProcess::NormalExit ? sh.exitCode() : -1;
}

// Gone, or ended and not yet reaped by the process it was left to.
bool processGone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
        return true;
    const QByteArray stat = readFileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
}

// The window looks at the program folder again often: what another program does shows at once.
void pollOften(DataGuideWindow& w)
{
    QTimer* poll = w.findChild<QTimer*>(QStringLiteral("tmPoll"));
    ASSERT_NE(poll, nullptr);
    poll->setInterval(10);
}

// The generator's lines in English, whatever the session's language.
QProcessEnvironment inEnglish(QProcessEnvironment env)
{
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

// An executable shell script.
QString script(const QString& path, const QByteArray& body)
{
    EXPECT_TRUE(writeFileBytes(path, "#!/bin/sh\n" + body));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Stands in for the generator's --demo: writes the feed and its first day where QUORVEL_HOME
// says, as the generator does.
const QByteArray kWritesDemo = "[ \"$1\" = --demo ] || exit 2\n"
                               "QUORVEL_HOME=\"${QUORVEL_HOME%/}/\"\n"
                               "echo \"Writing the demo feed to ${QUORVEL_HOME}jvfeed ...\"\n"
                               "mkdir -p \"${QUORVEL_HOME}jvfeed.part/RACE\" && mv \"${QUORVEL_HOME}jvfeed.part\" "
                               "\"${QUORVEL_HOME}jvfeed\" || exit 1\n"
                               "echo 20240106 > \"${QUORVEL_HOME}jvfeed-from.txt\"\n"
                               "echo '123 races in 45 files'\n"
                               "echo 'The demo feed starts on 2024/01/06'\n";

class DataGuideTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerAppWindows();
    }
    // The program as the user starts it, with the JV-Link stand-in of the program folder.
    void startLocal()
    {
        top.reset();
        top = std::make_unique<TfrTop>(std::make_unique<LocalJVLink>(home.path()));
        ASSERT_TRUE(top->FormCreate());
        show();
    }
    DataGuideWindow* guide() const
    {
        for (TMdiChild* c : top->MDIChildren())
            if (auto* w = qobject_cast<DataGuideWindow*>(c))
                return w;
        return nullptr;
    }
    // A new program folder and another folder for the next case, the program closed.
    void newFolders()
    {
        top.reset();
        home = TempDir();
        other = TempDir();
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        gExeDir = home.path();
    }

    TempDir bin;
    TempDir other;
};

TEST_F(DataGuideTest, AFirstStartWithoutStoreOrFeedTellsHowToGetDataASecondWithAStoreDoesNot)
{
    startLocal();
    DataGuideWindow* w = guide();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->lblGuide->text().contains(QStringLiteral("Linuxでは利用できません")));
    EXPECT_TRUE(w->lblGuide->text().contains(QStringLiteral("「更新」→「JRA-VANからデータを追加」")));
    // No generator beside this test program: the command alone, nothing to press.
    EXPECT_TRUE(w->lblGuide->text().contains(QStringLiteral("\n    quorvel-jvgen --demo\n")));
    EXPECT_TRUE(w->btnDemo->isHidden());
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The window menu lists it as any other window.
    bool listed = false;
    for (QAction* a : top->mnuWindow->actions())
        listed = listed || a->objectName() == w->objectName();
    EXPECT_TRUE(listed);

    // A setup registered records: the next start says nothing.
    addRecord(home.path() + "data/");
    startLocal();
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(top->MDIClient()->subWindowList().isEmpty());
}

TEST_F(DataGuideTest, ToldOnlyWhenTheStoreHoldsNoRecordAndTheStandInHasNoFeed)
{
    const struct {
        const char* name;
        std::function<void()> make;
        bool told;
    } cases[] = {
        {"empty program folder", [] {}, true},
        {"a record in the store", [this] { addRecord(home.path() + "data/"); }, false},
        {"a file beside the record folders",
         [this] {
             ASSERT_TRUE(QDir().mkpath(home.path() + "data"));
             ASSERT_TRUE(writeFileBytes(home.path() + "data/notes.txt", "x"));
         },
         true},
        {"the demo feed", [this] { ASSERT_TRUE(QDir().mkpath(home.path() + "jvfeed")); }, false},
        {"a feed folder set elsewhere",
         [this] { ASSERT_TRUE(LocalJVLink::saveSettings(home.path() + "jvlink.ini", {other.path(), "0490", 0})); },
         false},
        {"a feed folder set elsewhere that is gone, beside a jvfeed/",
         [this] {
             ASSERT_TRUE(QDir().mkpath(home.path() + "jvfeed"));
             ASSERT_TRUE(LocalJVLink::saveSettings(home.path() + "jvlink.ini", {other.file("gone/"), "0490", 0}));
         },
         true},
        {"records in a data folder set elsewhere",
         [this] {
             writeIni({"[UMA_DB]", "dir=" + other.path()});
             addRecord(other.path());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newFolders();
        c.make();
        startLocal();
        EXPECT_EQ(guide() != nullptr, c.told);
    }
}

// A demo written by a program closed before the setup: each start shows its day until a setup
// registered records, and the registration window proposes that day while the store is empty.
TEST_F(DataGuideTest, AWrittenDemosDayIsShownAndProposedUntilTheFirstSetup)
{
    const appclock::FixedNow now(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    const QDate yearBack(2023, 6, 11);
    const struct {
        const char* name;
        bool day;       // the demo holds its first day (2019/05/01)
        bool records;   // a setup registered records
        bool otherFeed; // the stand-in reads another feed folder
        bool told;      // and proposed
    } cases[] = {
        {"the demo written, no setup yet", true, false, false, true},
        {"the demo written and set up", true, true, false, false},
        {"a feed folder without a day", false, false, false, false},
        {"the demo written, the stand-in reading another feed", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        top.reset();
        home = TempDir();
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        gExeDir = home.path();
        writeIni({"[UMA_DB]", "nfmdt_cv=1"});
        const DemoFeedFiles files(home.path());
        ASSERT_TRUE(QDir().mkpath(files.feedDir() + "/RACE"));
        if (c.day) {
            ASSERT_TRUE(writeFileBytes(DemoFeedFiles::dayFileIn(files.feedDir()), "20190501\n"));
        }
        if (c.records)
            addRecord(home.path() + "data/");
        if (c.otherFeed) {
            ASSERT_TRUE(LocalJVLink::saveSettings(home.path() + "jvlink.ini", {other.path(), "0490", 0}));
        }
        for (int start = 0; start < 2; ++start) { // and again after the program was closed
            startLocal();
            DataGuideWindow* w = guide();
            ASSERT_EQ(w != nullptr, c.told);
            if (w) {
                EXPECT_TRUE(w->lblResult->text().contains(u8("レースデータ開始日付を 2019/05/01 にして"))) << qPrintable(w->lblResult->text());
            }
        }
        top->menuItem(QStringLiteral("mnuSetUp"))->trigger();
        ASSERT_NE(frDataGet, nullptr);
        auto* picker = frDataGet->findChild<QDateEdit*>(QStringLiteral("dtp_start_date"));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->date(), c.told ? QDate(2019, 5, 1) : yearBack);
    }
}

// The guide has done its work once a setup finished and registered records, from the demo or any
// other feed: then its window closes by itself, whether it was set up here or by another copy.
TEST_F(DataGuideTest, TheGuideClosesOnceTheFirstSetupIsDone)
{
    // A setup finishes as a run's does: the data folder's record says so.
    auto finish = [](const QString& dataDir) {
        storeprogress::save(dataDir, [](IniFile& record, const QString& section) {
            record.writeString(section, QStringLiteral("set_start"), QStringLiteral("20190501000000"));
            record.writeString(section, QStringLiteral("lasttime"), QStringLiteral("20190514120000"));
        });
    };
    const struct {
        const char* name;
        bool records;
        bool finished;
        bool done;
    } cases[] = {
        {"nothing yet", false, false, false},
        {"the records of a setup cut short", true, false, false},
        {"a finished setup's record over an empty data folder", false, true, false},
        {"a finished setup with its records", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home = TempDir();
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        gExeDir = home.path();
        writeIni({"[UMA_DB]", "nfmdt_cv=1"});
        ASSERT_TRUE(QDir().mkpath(home.path() + "data/"));
        if (c.finished)
            finish(home.path() + "data/");
        if (c.records)
            addRecord(home.path() + "data/");
        EXPECT_EQ(setupDone(home.path() + "data/"), c.done);
    }

    home = TempDir();
    qputenv("QUORVEL_HOME", home.path().toUtf8());
    gExeDir = home.path();
    writeIni({"[UMA_DB]", "nfmdt_cv=1"});
    startLocal();
    const QPointer<DataGuideWindow> w = guide();
    ASSERT_FALSE(w.isNull());
    pollOften(*w);
    addRecord(gDataDir);
    finish(gDataDir); // by another copy
    EXPECT_TRUE(waitFor([&] { return w.isNull(); }));
    EXPECT_TRUE(top->MDIClient()->subWindowList().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The guide asks for a setup only where the registration window makes one, and both tell a data
// folder whose record says a setup finished but whose records are gone, and records without any
// record of how far they go (the settings' store registered in another folder).
TEST_F(DataGuideTest, TheGuideAndTheRegistrationWindowAgreeOnASetup)
{
    const appclock::FixedNow now(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    const QStringList finished = {"set_start=20230101000000", "lasttime=20240609120000", "RACE_start=20230101000000"};
    const struct {
        const char* name;
        QStringList umaDb;
        bool records;     // in the program folder's data/
        bool elsewhere;   // dir= names the other folder, whose record says its setup finished
        bool stamped;     // the settings' store was registered in the other folder
        bool guide;       // the guide opens
        bool setup;       // the registration window makes a setup
        StoreSetup told;  // what both tell of the data folder (None: nothing)
    } cases[] = {
        {"a fresh program", {}, false, false, false, true, true, StoreSetup::None},
        {"an interrupted setup", {"set_start=20230101000000", "RACE_start=20230101000000", "RACE_fname=f1"}, true,
         false, false, false, true, StoreSetup::None},
        {"a finished setup with its store", finished, true, false, false, false, false, StoreSetup::None},
        {"a data folder whose record says its setup finished, its records gone", {}, true, true, false, true, true,
         StoreSetup::FolderEmpty},
        {"a finished setup in another folder, data/ records without a record", finished, true, false, true, false,
         true, StoreSetup::Unrecorded},
        {"a finished setup in another folder, data/ empty", finished, false, false, true, true, true, StoreSetup::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newFolders();
        QStringList ini = {"[UMA_DB]", "nfmdt_cv=1"};
        if (c.elsewhere) {
            ini << "dir=" + other.path();
            QFile record(other.path() + QStringLiteral("progress.ini"));
            ASSERT_TRUE(record.open(QIODevice::WriteOnly));
            record.write(("[UMA_DB]\r\n" + finished.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
        }
        if (c.stamped)
            ini << "store_id=0123" << "store_dir=" + other.path();
        writeIni(ini + c.umaDb);
        if (c.records)
            addRecord(home.path() + "data/");
        startLocal();
        const QString told = storeStateText(gDataDir, c.told);
        DataGuideWindow* w = guide();
        ASSERT_EQ(w != nullptr, c.guide);
        if (w) {
            EXPECT_EQ(w->lblGuide->text().contains(told) && !told.isEmpty(), c.told != StoreSetup::None)
                << qPrintable(w->lblGuide->text());
        }
        // The guide closes once the window updates.
        EXPECT_EQ(setupDone(gDataDir), !c.setup);

        top->menuItem(QStringLiteral("mnuSetUp"))->trigger();
        ASSERT_NE(frDataGet, nullptr);
        EXPECT_EQ(frDataGet->windowTitle().endsWith(QStringLiteral("<セットアップ>")), c.setup);
        auto* note = frDataGet->findChild<QLabel*>(QStringLiteral("lbl_StoreNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(!note->isHidden() && !told.isEmpty() && note->text().contains(told), c.told != StoreSetup::None);
        // The way to the store the settings last registered, where that is another folder.
        EXPECT_EQ(note->text().contains(QStringLiteral("前回登録した ") + other.path()), c.stamped && c.told != StoreSetup::None);
        if (c.told != StoreSetup::None) {
            // A setup there begins anew: the old store's start date and frozen options are no guide.
            EXPECT_EQ(frDataGet->findChild<QDateEdit*>(QStringLiteral("dtp_start_date"))->date(), QDate(2023, 6, 11));
            EXPECT_TRUE(frDataGet->findChild<QCheckBox*>(QStringLiteral("chkBldSkip"))->isEnabled());
        }
    }
}

// A data folder that is not there at the start: the guide names it, not the folder shown instead,
// and nothing can be registered.
TEST_F(DataGuideTest, TheGuideNamesADataFolderThatIsNotThere)
{
    const QString missing = other.file(QStringLiteral("unmounted/quorvel/"));
    writeIni({"[UMA_DB]", "nfmdt_cv=1", "dir=" + missing, "lasttime=20240609120000"});
    startLocal();
    DataGuideWindow* w = guide();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->lblGuide->text().startsWith(QStringLiteral("データフォルダ %1 が見つかりません").arg(missing)))
        << qPrintable(w->lblGuide->text());
    EXPECT_FALSE(w->lblGuide->text().contains(gDataDir)) << qPrintable(w->lblGuide->text());
    EXPECT_FALSE(top->menuItem(QStringLiteral("mnuSetUp"))->isEnabled());
}

// A run without its data folder sets nothing up: whatever the demo's state, the guide ends with
// bringing the folder back and sends the user to no command that is off in that run.
TEST_F(DataGuideTest, WithoutItsDataFolderTheGuideNamesNoSetup)
{
    const QString setUp = QStringLiteral("「更新」→「JRA-VANからデータを追加」");
    const struct {
        const char* name;
        bool generator;
        bool written; // the demo written with its first day
        bool button;  // offered where the data folder is there
    } cases[] = {
        {"the command alone", false, false, false},
        {"the window's button", true, false, true},
        {"the demo written", true, true, false},
    };
    for (const auto& c : cases) {
        for (const bool missing : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (missing ? ", the data folder missing" : ", the data folder there"));
            newFolders();
            gDataDir = home.path() + "data/";
            gMissingDataDir = missing ? other.file(QStringLiteral("unmounted/quorvel/")) : QString();
            const DemoFeedFiles files(home.path());
            if (c.written) {
                ASSERT_TRUE(QDir().mkpath(files.feedDir() + "/RACE"));
                ASSERT_TRUE(writeFileBytes(DemoFeedFiles::dayFileIn(files.feedDir()), "20190501\n"));
            }
            const QString gen = c.generator ? script(bin.file("gen"), kWritesDemo) : QString();
            DataGuideWindow w(nullptr, home.path(), home.file("jvfeed/"), gen);
            gMissingDataDir.clear();
            const QString shown = w.lblGuide->text() + u'\n' + w.lblResult->text();
            EXPECT_EQ(shown.contains(setUp), !missing) << qPrintable(shown);
            EXPECT_EQ(w.btnDemo->isVisibleTo(&w), c.button && !missing);
            if (missing) {
                EXPECT_TRUE(w.lblGuide->text().endsWith(
                    QStringLiteral("ディスクや共有フォルダを接続してから、Quorvelを起動し直してください。"
                                   "別のフォルダを使う場合は、dir= をそのフォルダにして起動し直してください。")))
                    << qPrintable(w.lblGuide->text());
            }
        }
    }
}

TEST_F(DataGuideTest, TheCommandTheGuideNamesWritesTheDemoOfThisProgramFolder)
{
    // As a shell runs it: the generator left to itself takes its own folder here, and paths may
    // hold blanks, quotes and Japanese letters.
    const struct {
        const char* binDir;
        const char* programDir;
    } cases[] = {
        {"bin/", "bin/"},
        {"bin/", "home/"},
        {"ビルド dir/tools/", "データ 'q'/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programDir);
        const QString dir = other.file(QString::fromUtf8(c.binDir));
        const QString programDir = other.file(QString::fromUtf8(c.programDir));
        ASSERT_TRUE(QDir(programDir).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dir) && QDir().mkpath(programDir));
        const QString gen = script(dir + "jvgen", "QUORVEL_HOME=${QUORVEL_HOME:-$(dirname \"$0\")}\n" + kWritesDemo);
        const QString line = demoCommandLine(gen, false, programDir, dir);
        EXPECT_EQ(line.contains(QStringLiteral("QUORVEL_HOME=")), dir != programDir) << qPrintable(line);
        EXPECT_EQ(runInShell(line), 0) << qPrintable(line);
        EXPECT_TRUE(QFileInfo(programDir + "jvfeed").isDir()) << qPrintable(line);
        EXPECT_EQ(DemoFeedFiles(programDir).firstDay(), QDate(2024, 1, 6));
    }

    // Installed where a shell finds it, taking this folder by itself: the name alone.
    EXPECT_EQ(demoCommandLine("/usr/bin/quorvel-jvgen", true, "/home/u/.local/share/quorvel/",
                              "/home/u/.local/share/quorvel/"),
              QStringLiteral("quorvel-jvgen --demo"));
}

// A setup without a feed folder says how to write the demo with the command the guide names, and
// that command, run by a shell, writes the demo of this program folder.
TEST_F(DataGuideTest, TheMissingFeedsErrorNamesTheGuidesCommand)
{
    const QString before = QStringLiteral("\r\nデモデータは端末で ");
    const QString after = QStringLiteral(" を実行すると作成できます。");
    const int kMissing = -951; // what the data source answers for its missing feed
    const QString tools = other.file("tools/"); // not named bin: such a folder is a prefix's
    ASSERT_TRUE(QDir().mkpath(tools));
    const QByteArray ownFolder = "QUORVEL_HOME=${QUORVEL_HOME:-$(dirname \"$0\")}\n";
    const QString onPath = script(tools + "quorvel-jvgen", ownFolder + kWritesDemo);
    const QString elsewhere = script(bin.file("ビルド jvgen"), ownFolder + kWritesDemo);
    const QByteArray oldPath = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", oldPath); });
    qputenv("PATH", QFile::encodeName(tools) + ':' + oldPath);
    const struct {
        const char* name;
        QString generator;
        QString programDir;
        const char* command; // empty: any the shell runs; with a generator, it writes the demo
    } cases[] = {
        {"installed, the same folder", onPath, tools, "quorvel-jvgen --demo"},
        {"installed, another folder", onPath, other.file("データ 'q'/"), ""},
        {"beside the program only", elsewhere, other.file("home/"), ""},
        {"no generator", QString(), other.file("home/"), "quorvel-jvgen --demo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(c.programDir));
        QFile::remove(c.programDir + "jvfeed-from.txt");
        const QString text = openFailureText(kMissing, {c.programDir + "jvfeed/", false, kMissing}, c.generator, c.programDir);
        ASSERT_TRUE(text.startsWith(QStringLiteral("JVOpenエラー：-951\r\nJV-Linkのデータフォルダがありません。") + before))
            << qPrintable(text);
        ASSERT_TRUE(text.endsWith(after)) << qPrintable(text);
        const QString command = text.mid(text.indexOf(before) + before.size()).chopped(after.size());
        if (*c.command) {
            EXPECT_EQ(command, QString::fromUtf8(c.command));
        }
        if (c.generator.isEmpty())
            continue;
        EXPECT_EQ(runInShell(command), 0) << qPrintable(command);
        EXPECT_EQ(DemoFeedFiles(c.programDir).firstDay(), QDate(2024, 1, 6)) << qPrintable(command);
    }
    // Another failure tells its code alone.
    EXPECT_EQ(openFailureText(-100, {tools + "jvfeed/", false, kMissing}, onPath, tools), QStringLiteral("JVOpenエラー：-100"));
}

TEST_F(DataGuideTest, TheGeneratorBesideTheProgram)
{
    const struct {
        const char* file; // made under bin/, the program file being bin/src/main/quorvel
        bool executable;
        const char* found; // under bin/; empty: none
    } cases[] = {
        {"src/main/quorvel-jvgen", true, "src/main/quorvel-jvgen"},
        {"tools/jvgen/jvgen", true, ""},
        {"src/main/quorvel-jvgen", false, ""},
        {"src/main/jvgen", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(QDir(bin.path()).removeRecursively());
        const QString file = bin.file(QString::fromUtf8(c.file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(QDir().mkpath(bin.file("src/main")));
        ASSERT_TRUE(writeFileBytes(file, "#!/bin/sh\n"));
        QFile::setPermissions(file, c.executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
        EXPECT_EQ(demoGeneratorFor(bin.file("src/main")), *c.found ? bin.file(QString::fromUtf8(c.found)) : QString());
    }
}

// The build puts the generator beside the program, as the install does: found there, it takes the
// program's folder by itself, so the guide's command names none.
TEST_F(DataGuideTest, TheBuildPutsTheGeneratorBesideTheProgram)
{
    const QString programDir = QStringLiteral(QV_PROGRAM_DIR);
    const QString gen = demoGeneratorFor(programDir);
    ASSERT_FALSE(gen.isEmpty());
    const QString command = demoCommand(gen, programFolderOf(programDir, QString()));
    EXPECT_FALSE(command.contains(QStringLiteral("QUORVEL_HOME"))) << qPrintable(command);
    QProcess p;
    p.start(gen, {QStringLiteral("--version")});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().contains(QV_VERSION));
}

TEST_F(DataGuideTest, TheDemoWrittenFromTheWindowShowsItsProgressAndTheDayToSetUpFrom)
{
    const struct {
        const char* name;
        QByteArray body; // empty: no generator there
        bool feedElsewhere;
        DemoFeedRun::State state;
        const char* printed;
        QStringList told;
    } cases[] = {
        {"written", kWritesDemo, false, DemoFeedRun::State::Written, "123 races in 45 files",
         {"デモデータを作成しました。", "レースデータ開始日付を 2024/01/06 にして", "「更新」→「JRA-VANからデータを追加」"}},
        {"written with the feed folder set elsewhere", kWritesDemo, true, DemoFeedRun::State::Written,
         "The demo feed starts on 2024/01/06", {"「設定」→「JV-Linkの設定」で、データフォルダを", "2024/01/06"}},
        {"failed", "echo 'jvgen: cannot make the folder /x: Permission denied' >&2\nexit 1\n", false,
         DemoFeedRun::State::Failed, "cannot make the folder /x: Permission denied",
         {"デモデータを作成できませんでした。（終了コード 1）"}},
        {"ended without a feed", "echo done\n", false, DemoFeedRun::State::Failed, "done",
         {"デモデータを作成できませんでした。", "jvfeed がありません。"}},
        {"no generator", "", false, DemoFeedRun::State::Failed, "", {"デモデータを作成できませんでした。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home = TempDir();
        const QString gen = c.body.isEmpty() ? bin.file("missing") : script(bin.file("gen"), c.body);
        const QString feedDir = c.feedElsewhere ? other.path() : home.file("jvfeed/");
        DataGuideWindow w(nullptr, home.path(), feedDir, gen);
        EXPECT_TRUE(w.btnDemo->isEnabled());
        EXPECT_FALSE(w.btnCancel->isEnabled());
        w.btnDemo->click();
        ASSERT_NE(w.demoRun(), nullptr);
        ASSERT_TRUE(waitFor([&] { return w.demoRun()->state() != DemoFeedRun::State::Running; }));
        EXPECT_EQ(w.demoRun()->state(), c.state);
        EXPECT_TRUE(w.memOutput->toPlainText().contains(QString::fromUtf8(c.printed))) << qPrintable(w.memOutput->toPlainText());
        for (const QString& t : c.told)
            EXPECT_TRUE(w.lblResult->text().contains(t)) << qPrintable(w.lblResult->text());
        EXPECT_EQ(w.lblResult->text().contains(QStringLiteral("JV-Linkの設定")), c.feedElsewhere);
        EXPECT_FALSE(w.btnCancel->isEnabled());
        // A written feed stays; after a failure the user may try again.
        EXPECT_EQ(w.btnDemo->isEnabled(), c.state != DemoFeedRun::State::Written);
        EXPECT_EQ(QFileInfo(home.file("jvfeed")).isDir(), c.state == DemoFeedRun::State::Written);
        EXPECT_EQ(w.pbDemo->maximum(), 1);
    }
}

TEST_F(DataGuideTest, TheGeneratorIsKilledByTheCancelAndWithItsWindow)
{
    // The script prints its process id and waits for ever, as a generator in the middle of its work.
    const QString gen = script(bin.file("gen"), "echo \"pid $$\"\nexec sleep 100000\n");
    auto pidOf = [](const DataGuideWindow* w) -> qint64 {
        const QString out = w->memOutput->toPlainText();
        const qsizetype at = out.indexOf(QStringLiteral("pid "));
        return at < 0 || !out.endsWith(u'\n') ? 0 : out.mid(at + 4).trimmed().toLongLong();
    };
    const struct {
        const char* name;
        std::function<void(QPointer<DataGuideWindow>&)> stop;
    } cases[] = {
        {"cancel", [](QPointer<DataGuideWindow>& w) { w->btnCancel->click(); }},
        {"the window closed",
         [](QPointer<DataGuideWindow>& w) {
             w->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
        {"the program closed", [this](QPointer<DataGuideWindow>&) { top.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startLocal();
        QPointer<DataGuideWindow> w = new DataGuideWindow(top.get(), home.path(), home.file("jvfeed/"), gen);
        w->show();
        w->btnDemo->click();
        ASSERT_TRUE(waitFor([&] { return pidOf(w) > 0; }));
        const qint64 pid = pidOf(w);
        EXPECT_TRUE(w->btnCancel->isEnabled());
        EXPECT_FALSE(w->btnDemo->isEnabled());
        EXPECT_EQ(w->pbDemo->maximum(), 0); // busy
        c.stop(w);
        if (w) {
            ASSERT_TRUE(waitFor([&] { return w->demoRun()->state() != DemoFeedRun::State::Running; }));
            EXPECT_EQ(w->demoRun()->state(), DemoFeedRun::State::Cancelled);
            EXPECT_EQ(w->lblResult->text(), QStringLiteral("デモデータの作成を中止しました。"));
            EXPECT_TRUE(w->btnDemo->isEnabled());
            delete w.data();
        }
        EXPECT_TRUE(processGone(pid)) << pid;
        QApplication::processEvents();
    }
}

// A second copy of the program, while another writes the demo of its folder, tells so and offers
// no second run; a stopped demo's part folder is told.
TEST_F(DataGuideTest, ASecondCopyTellsTheDemoBeingWrittenAndOffersNoSecondRun)
{
    const QString gen = script(bin.file("gen"), kWritesDemo);
    const struct {
        const char* name;
        bool writing; // another program holds the writer's lock
        bool part;
    } cases[] = {
        {"nothing written yet", false, false},
        {"another copy writes", true, true},
        {"a stopped demo's part left", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home = TempDir();
        const DemoFeedFiles files(home.path());
        if (c.part) {
            ASSERT_TRUE(QDir().mkpath(files.partDir() + "/RACE"));
        }
        const std::unique_ptr<LockHolder> writer = c.writing ? anotherDemoWriter(files) : nullptr;
        ASSERT_EQ(writer != nullptr, c.writing);
        DataGuideWindow w(nullptr, home.path(), home.file("jvfeed/"), gen);
        const QString text = w.lblGuide->text();
        EXPECT_EQ(text.contains(QStringLiteral("ほかのウィンドウか端末で ") + files.feedDir() + QStringLiteral(" に作成しています")),
                  c.writing)
            << qPrintable(text);
        EXPECT_EQ(text.contains(QStringLiteral("「デモデータを作成」を押すか")), !c.writing) << qPrintable(text);
        EXPECT_EQ(w.btnDemo->isHidden(), c.writing);
        EXPECT_EQ(text.contains(files.partDir() + QStringLiteral(" が残っています")), c.part && !c.writing) << qPrintable(text);
        w.btnDemoClick();
        EXPECT_EQ(w.demoRun() == nullptr, c.writing);
    }
}

// A demo that stopped (cancelled, failed, killed, its window closed) leaves no part folder, and
// the window says it was removed; one that another generator writes is not touched.
TEST_F(DataGuideTest, AStoppedDemosPartIsRemovedAndTold)
{
    const QByteArray writesPart = "QUORVEL_HOME=\"${QUORVEL_HOME%/}/\"\n"
                                  "mkdir -p \"${QUORVEL_HOME}jvfeed.part/RACE\" || exit 1\n"
                                  "echo x > \"${QUORVEL_HOME}jvfeed.part/RACE/RA_1.txt\"\n";
    const QByteArray waits = "echo \"pid $$\"\nexec sleep 100000\n";
    enum class Stop { None, Cancel, CloseWindow };
    const struct {
        const char* name;
        QByteArray body;
        Stop stop;
        bool otherWrites;
        bool removed;
    } cases[] = {
        {"cancelled", writesPart + waits, Stop::Cancel, false, true},
        {"failed", writesPart + "echo 'jvgen: cannot write' >&2\nexit 1\n", Stop::None, false, true},
        {"killed", writesPart + "kill -9 $$\n", Stop::None, false, true},
        {"its window closed", writesPart + waits, Stop::CloseWindow, false, true},
        {"failed while another generator writes",
         "while [ ! -e \"${QUORVEL_HOME}go\" ]; do sleep 0.05; done\nexit 1\n", Stop::None, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home = TempDir();
        const DemoFeedFiles files(home.path());
        auto* w = new DataGuideWindow(nullptr, home.path(), home.file("jvfeed/"), script(bin.file("gen"), c.body));
        const auto deleteWindow = qScopeGuard([&] { delete w; });
        w->btnDemo->click();
        ASSERT_NE(w->demoRun(), nullptr);
        // Another generator started once this one was, and writes while this one fails.
        std::unique_ptr<LockHolder> other;
        if (c.otherWrites) {
            ASSERT_TRUE(QDir().mkpath(files.partDir() + "/RACE"));
            ASSERT_NE(other = anotherDemoWriter(files), nullptr);
            ASSERT_TRUE(writeFileBytes(home.file("go"), ""));
        }
        if (c.stop != Stop::None) {
            ASSERT_TRUE(waitFor([&] { return w->memOutput->toPlainText().contains(QStringLiteral("pid ")); }));
            ASSERT_TRUE(QFileInfo::exists(files.partDir() + "/RACE/RA_1.txt"));
        }
        if (c.stop == Stop::Cancel)
            w->btnCancel->click();
        if (c.stop == Stop::CloseWindow) {
            delete w;
            w = nullptr;
        } else {
            ASSERT_TRUE(waitFor([&] { return w->demoRun()->state() != DemoFeedRun::State::Running; }));
            EXPECT_EQ(w->lblResult->text().contains(QStringLiteral("作成途中のデータ ") + files.partDir()
                                                    + QStringLiteral(" を削除しました。")),
                      c.removed)
                << qPrintable(w->lblResult->text());
        }
        EXPECT_EQ(QFileInfo::exists(files.partDir()), !c.removed);
    }
}

// The window shows the generator's progress as a bar of its whole and the time so far, and its
// lines wrapped: a long reason is read whole.
TEST_F(DataGuideTest, TheWindowShowsTheGeneratorsProgressAndItsLinesWhole)
{
    const QString reason = QStringLiteral("jvgen: cannot write ") + QString(40, u'q') + u'/' + QString(60, u'r')
                           + QStringLiteral(".txt: No space left on device");
    const QString gen = script(bin.file("gen"), "QUORVEL_HOME=\"${QUORVEL_HOME%/}/\"\n"
                                                "echo 'progress: 1/4 days'\necho 'progress: 2/4 days'\n"
                                                "echo '" + reason.toUtf8() + "'\n"
                                                "while [ ! -e \"${QUORVEL_HOME}go\" ]; do sleep 0.05; done\n"
                                                "echo 'progress: 4/4 days'\n" + kWritesDemo);
    DataGuideWindow w(nullptr, home.path(), home.file("jvfeed/"), gen);
    w.show();
    w.btnDemo->click();
    ASSERT_TRUE(waitFor([&] { return w.pbDemo->maximum() == 4 && w.pbDemo->value() == 2; }))
        << w.pbDemo->value() << "/" << w.pbDemo->maximum();
    ASSERT_TRUE(waitFor([&] { return w.memOutput->toPlainText().contains(reason); }));
    EXPECT_FALSE(w.memOutput->toPlainText().contains(QStringLiteral("progress:")));
    EXPECT_TRUE(w.lblElapsed->text().startsWith(QStringLiteral("経過 0:"))) << qPrintable(w.lblElapsed->text());
    QApplication::processEvents();
    EXPECT_GT(w.memOutput->fontMetrics().horizontalAdvance(reason), w.memOutput->viewport()->width());
    EXPECT_EQ(w.memOutput->horizontalScrollBar()->maximum(), 0);

    ASSERT_TRUE(writeFileBytes(home.file("go"), ""));
    ASSERT_TRUE(waitFor([&] { return w.demoRun()->state() != DemoFeedRun::State::Running; }));
    EXPECT_EQ(w.demoRun()->state(), DemoFeedRun::State::Written);
    EXPECT_EQ(w.pbDemo->value(), w.pbDemo->maximum());
}

TEST(DemoElapsedText, MinutesAndSeconds)
{
    const struct {
        qint64 ms;
        const char* text;
    } cases[] = {{0, "経過 0:00"}, {59999, "経過 0:59"}, {61000, "経過 1:01"}, {3723000, "経過 62:03"}};
    for (const auto& c : cases)
        EXPECT_EQ(demoElapsedText(c.ms), QString::fromUtf8(c.text)) << c.ms;
}

// The program ended by a signal runs no destructor: the generator still ends with it.
TEST_F(DataGuideTest, TheGeneratorEndsWithTheProgramEndedBySigterm)
{
    const QString pidFile = home.file("gen.pid");
    const QString gen = script(bin.file("gen"), "echo $$ > \"$0.pid\" && mv \"$0.pid\" '" + QFile::encodeName(pidFile)
                                                    + "'\nexec sleep 100000\n");
    std::fflush(nullptr);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        DemoFeedRun run(gen, home.path(), home.file("jvfeed/"));
        run.start();
        for (;;)
            ::pause();
    }
    qint64 pid = 0;
    const auto cleanUp = qScopeGuard([&] {
        ::kill(program, SIGKILL);
        ::waitpid(program, nullptr, 0);
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    });
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(pidFile); }));
    pid = readFileBytes(pidFile).trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    ASSERT_FALSE(processGone(pid));

    ASSERT_EQ(::kill(program, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(waitFor([&] { return processGone(pid); }, std::chrono::seconds(60))) << pid;
}

// A second copy's guide follows the other writer, looked at again on a timer: it turns to the
// written demo and its day, or offers the button again once the writer ended without one. Where
// no lock keeps writers apart, a live generator of this computer is known by its part folder.
TEST_F(DataGuideTest, ASecondCopysGuideFollowsTheOtherWriter)
{
    const QString gen = script(bin.file("gen"), kWritesDemo);
    const struct {
        const char* name;
        FlockKind kind;
        bool written;
    } cases[] = {
        {"locks work, the demo written", FlockKind::Local, true},
        {"locks work, the writer killed", FlockKind::Local, false},
        {"no locks, the demo written", FlockKind::Lockless, true},
        {"no locks, the writer killed", FlockKind::Lockless, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FlockAs as(c.kind);
        home = TempDir();
        const DemoFeedFiles files(home.path());
        OtherDemoWriter other(files, c.kind == FlockKind::Local);
        ASSERT_TRUE(other.atWork());
        DataGuideWindow w(nullptr, home.path(), home.file("jvfeed/"), gen);
        pollOften(w);
        EXPECT_TRUE(w.lblGuide->text().contains(u8("ほかのウィンドウか端末で ") + files.feedDir() + u8(" に作成しています")))
            << qPrintable(w.lblGuide->text());
        EXPECT_TRUE(w.btnDemo->isHidden());

        ASSERT_TRUE(other.end(c.written));
        if (c.written) {
            ASSERT_TRUE(waitFor([&] { return w.lblResult->text().contains(u8("レースデータ開始日付を 2024/01/06 にして")); }))
                << qPrintable(w.lblResult->text());
            EXPECT_TRUE(w.lblGuide->text().contains(files.feedDir() + u8(" に作成しました"))) << qPrintable(w.lblGuide->text());
            EXPECT_TRUE(w.btnDemo->isHidden());
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return !w.btnDemo->isHidden() && w.btnDemo->isEnabled(); }));
        EXPECT_TRUE(w.lblGuide->text().contains(u8("「デモデータを作成」を押すか"))) << qPrintable(w.lblGuide->text());
        // What the killed writer left in jvfeed.part/ is known to be a stopped demo's where the lock works.
        EXPECT_EQ(w.lblGuide->text().contains(files.partDir() + u8(" が残っています")), c.kind == FlockKind::Local)
            << qPrintable(w.lblGuide->text());
        w.btnDemo->click();
        ASSERT_NE(w.demoRun(), nullptr);
        ASSERT_TRUE(waitFor([&] { return w.demoRun()->state() != DemoFeedRun::State::Running; }));
        EXPECT_EQ(w.demoRun()->state(), DemoFeedRun::State::Written);
    }
}

// The guide names the day to set up from where the window shows it, and its paragraph on a
// stopped demo's part folder goes with the folder, however it goes.
TEST_F(DataGuideTest, TheGuideFollowsTheWindowsOwnRun)
{
    const QByteArray waits = "echo \"pid $$\"\nexec sleep 100000\n";
    // As the generator takes up a stopped demo's part folder, then goes on.
    const QByteArray removesPart = "rm -r \"${QUORVEL_HOME%/}/jvfeed.part\" || exit 1\n"
                                   "echo \"作成途中のデータ ${QUORVEL_HOME%/}/jvfeed.part を削除しました。\"\n";
    enum class End { Written, Cancel, Failed, Killed, RemovedElsewhere };
    const struct {
        const char* name;
        QByteArray body; // empty: no run
        End end;
    } cases[] = {
        {"written", kWritesDemo, End::Written},
        {"中止", removesPart + waits, End::Cancel},
        {"failed", "exit 1\n", End::Failed},
        {"killed", "kill -9 $$\n", End::Killed},
        {"removed by another program", "", End::RemovedElsewhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home = TempDir();
        const DemoFeedFiles files(home.path());
        ASSERT_TRUE(QDir().mkpath(files.partDir() + "/RACE"));
        DataGuideWindow w(nullptr, home.path(), home.file("jvfeed/"), script(bin.file("gen"), c.body));
        pollOften(w);
        const QString left = files.partDir() + u8(" が残っています");
        EXPECT_TRUE(w.lblGuide->text().contains(left)) << qPrintable(w.lblGuide->text());
        EXPECT_TRUE(w.lblGuide->text().contains(u8("ここにレースデータ開始日付を表示します"))) << qPrintable(w.lblGuide->text());
        EXPECT_FALSE(w.lblGuide->text().contains(u8("表示された"))) << qPrintable(w.lblGuide->text());

        if (c.end == End::RemovedElsewhere) {
            ASSERT_EQ(removeDemoPart(files.partDir()), 0);
            ASSERT_TRUE(waitFor([&] { return !w.lblGuide->text().contains(left); })) << qPrintable(w.lblGuide->text());
        } else {
            w.btnDemo->click();
            ASSERT_NE(w.demoRun(), nullptr);
            if (c.end == End::Cancel) {
                ASSERT_TRUE(waitFor([&] { return w.memOutput->toPlainText().contains(QStringLiteral("pid ")); }));
                // While the run goes on, the guide no longer tells the part it removed.
                EXPECT_TRUE(w.memOutput->toPlainText().contains(u8("を削除しました。"))) << qPrintable(w.memOutput->toPlainText());
                EXPECT_FALSE(w.lblGuide->text().contains(left)) << qPrintable(w.lblGuide->text());
                EXPECT_TRUE(w.lblGuide->text().contains(u8("ここにレースデータ開始日付を表示します"))) << qPrintable(w.lblGuide->text());
                w.btnCancel->click();
            }
            ASSERT_TRUE(waitFor([&] { return w.demoRun()->state() != DemoFeedRun::State::Running; }));
            // Told at once, as the run ends.
            EXPECT_FALSE(w.lblGuide->text().contains(left)) << qPrintable(w.lblGuide->text());
        }
        EXPECT_FALSE(QFileInfo::exists(files.partDir()));
        const bool written = c.end == End::Written;
        EXPECT_EQ(w.lblGuide->text().contains(files.feedDir() + u8(" に作成しました")), written) << qPrintable(w.lblGuide->text());
        EXPECT_EQ(w.lblResult->text().contains(u8("レースデータ開始日付を 2024/01/06 にして")), written)
            << qPrintable(w.lblResult->text());
        EXPECT_EQ(w.btnDemo->isEnabled(), !written);
    }
}

// Where no lock keeps writers apart, a stopped run removes its own generator's part folder and
// nothing another writer may be writing.
TEST_F(DataGuideTest, WhereNoLockKeepsWritersApartAStoppedRunRemovesOnlyItsOwnPart)
{
    // The part folder of the generator's own process, as the generator names it.
    const QByteArray writesOwnPart = "part=\"$DEMO_PART_PREFIX$$\"\n"
                                     "mkdir -p \"$part/RACE\" && echo x > \"$part/RACE/RA_1.txt\" || exit 1\n"
                                     "echo \"pid $$\"\n";
    const auto restore = qScopeGuard([] { qunsetenv("DEMO_PART_PREFIX"); });
    for (const FlockKind kind : {FlockKind::Lockless, FlockKind::PerComputer}) {
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(flockKindName(kind));
            SCOPED_TRACE(cancel ? "中止" : "killed");
            const FlockAs as(kind);
            home = TempDir();
            const DemoFeedFiles files(home.path());
            qputenv("DEMO_PART_PREFIX", QFile::encodeName(files.ownPartDir(0).chopped(1)));
            DataGuideWindow w(nullptr, home.path(), home.file("jvfeed/"),
                              script(bin.file("gen"), writesOwnPart + (cancel ? "exec sleep 100000\n" : "kill -9 $$\n")));
            w.btnDemo->click();
            ASSERT_NE(w.demoRun(), nullptr);
            // Another generator and a jvfeed.part/ whose writer no lock tells, both there once this run began.
            OtherDemoWriter other(files, false);
            ASSERT_TRUE(other.atWork());
            ASSERT_TRUE(QDir().mkpath(files.partDir() + "/RACE"));
            ASSERT_TRUE(waitFor([&] { return w.memOutput->toPlainText().contains(QStringLiteral("pid ")); }));
            if (cancel)
                w.btnCancel->click();
            ASSERT_TRUE(waitFor([&] { return w.demoRun()->state() != DemoFeedRun::State::Running; }));
            const QString out = w.memOutput->toPlainText();
            const QString own = files.ownPartDir(out.mid(out.indexOf(QStringLiteral("pid ")) + 4).trimmed().toLongLong());
            EXPECT_FALSE(QFileInfo::exists(own)) << qPrintable(own);
            EXPECT_TRUE(w.lblResult->text().contains(u8("作成途中のデータ ") + own + u8(" を削除しました。")))
                << qPrintable(w.lblResult->text());
            EXPECT_TRUE(QFileInfo::exists(other.part() + "/RACE/RA_1.txt"));
            EXPECT_TRUE(QFileInfo::exists(files.partDir() + "/RACE"));
            // The other writer still at work: no second run is offered.
            w.btnDemoClick();
            EXPECT_EQ(w.demoRun()->state(), cancel ? DemoFeedRun::State::Cancelled : DemoFeedRun::State::Failed);
            EXPECT_FALSE(w.btnDemo->isEnabled());
        }
    }
}

// Runs program with stdout a terminal, read from its other side until the program closed it;
// what it printed there, its line ends as it wrote them.
QByteArray printedInTerminal(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    const auto closeMaster = qScopeGuard([master] { ::close(master); });
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return QByteArray();
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QString::fromLocal8Bit(::ptsname(master)));
    p.start(program, args);
    if (!p.waitForStarted(-1))
        return QByteArray();
    QByteArray out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0)
            out.append(buf, n);
        else if (n == 0 || errno != EINTR)
            break; // EIO: the program's side is closed
    }
    p.waitForFinished(-1);
    return out.replace("\r\n", "\n");
}

// The generator's progress: one line updated in place in a terminal, a line each tenth in a log,
// and every line the window reads; the day to set up from comes last. In a Japanese session the
// window shows the generator's lines in Japanese, a stopped demo's part removed among them.
TEST_F(DataGuideTest, TheGeneratorsProgressInATerminalALogAndTheWindow)
{
    const QString gen = demoGeneratorFor(QStringLiteral(QV_PROGRAM_DIR));
    ASSERT_FALSE(gen.isEmpty());
    const QStringList args = {"--demo", "--from", "20240106", "--to", "20240125", "--no-history"}; // 20 days
    enum class Where { Terminal, Log, Window };
    const struct {
        const char* name;
        Where where;
        int lines;   // holding progress
        int updates; // of progress
        bool japanese;
    } cases[] = {
        {"a terminal", Where::Terminal, 1, 20, false},
        {"a log", Where::Log, 11, 11, false},
        {"the window in a Japanese session", Where::Window, 20, 20, true},
    };
    // The three generators run at once: each costs the making of its world, whatever it prints;
    // in memory, their syncs wait for no other program's writes.
    const TempDir homes[] = {TempDir(memoryFolder()), TempDir(memoryFolder()), TempDir(memoryFolder())};
    static_assert(std::size(homes) == std::size(cases));
    auto envFor = [&](std::size_t k) {
        QProcessEnvironment env = inEnglish(QProcessEnvironment::systemEnvironment());
        env.insert(QStringLiteral("QUORVEL_HOME"), homes[k].path());
        return env;
    };
    QProcess log;
    log.setProcessEnvironment(envFor(1));
    log.start(gen, args);
    // The window runs the generator with --demo alone: the period goes after it. Its session is
    // a Japanese one, and a stopped demo left its part folder.
    const DemoFeedFiles windowFiles(homes[2].path());
    ASSERT_TRUE(QDir().mkpath(windowFiles.partDir() + "/RACE"));
    const QString period = script(bin.file("period"), "exec '" + QFile::encodeName(gen) + "' \"$@\" "
                                                          + args.mid(1).join(u' ').toUtf8() + "\n");
    std::unique_ptr<DemoFeedRun> run;
    {
        const char* const vars[] = {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"};
        std::vector<QByteArray> before;
        for (const char* v : vars)
            before.push_back(qgetenv(v));
        const auto restore = qScopeGuard([&] {
            for (std::size_t k = 0; k < std::size(vars); ++k)
                before[k].isNull() ? qunsetenv(vars[k]) : qputenv(vars[k], before[k]);
        });
        for (const char* v : vars)
            qunsetenv(v);
        qputenv("LANG", "ja_JP.UTF-8");
        run = std::make_unique<DemoFeedRun>(period, homes[2].path(), homes[2].file("jvfeed/"));
    }
    int told = 0; // progress lines read by the window
    QObject::connect(run.get(), &DemoFeedRun::progressed, [&] { ++told; });
    run->start();
    const QString inTerminal = QString::fromUtf8(printedInTerminal(gen, args, envFor(0)));
    ASSERT_TRUE(log.waitForFinished(-1));
    ASSERT_TRUE(waitFor([&] { return run->state() != DemoFeedRun::State::Running; }));
    ASSERT_EQ(run->state(), DemoFeedRun::State::Written) << qPrintable(run->output());
    const QString printed[] = {inTerminal, QString::fromUtf8(log.readAllStandardOutput()), run->output()};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString& out = printed[&c - cases];
        const int read = c.where == Where::Window ? told : 0;
        const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().startsWith(c.japanese ? u8("デモデータは 2024/01/06 からです。") : u8("The demo feed starts on 2024/01/06")))
            << qPrintable(out);
        EXPECT_EQ(lines.filter(QStringLiteral("progress: ")).size() + read, c.lines) << qPrintable(out);
        EXPECT_EQ(out.count(QStringLiteral("progress: ")) + read, c.updates) << qPrintable(out);
        EXPECT_EQ(out.contains(QStringLiteral("\rprogress: 20/20 days\n")), c.where == Where::Terminal) << qPrintable(out);
        if (!c.japanese)
            continue;
        // Every line the window shows is Japanese.
        for (const QString& line : lines)
            EXPECT_TRUE(std::any_of(line.begin(), line.end(), [](QChar ch) { return ch.unicode() >= 0x3000; })) << qPrintable(line);
        EXPECT_TRUE(out.contains(u8("作成途中のデータ ") + windowFiles.partDir() + u8(" を削除しました。"))) << qPrintable(out);
        EXPECT_TRUE(out.contains(u8("デモデータを ") + windowFiles.feedDir() + u8(" に作成しています"))) << qPrintable(out);
    }
}

// Two generators in one folder: the second waits while the first writes and touches none of its
// files, the first finishes whole, and the second then finds the demo written. What the generator
// writes, the program reads.
TEST_F(DataGuideTest, OneDemoWriterAFolder)
{
    const QString gen = demoGeneratorFor(QStringLiteral(QV_PROGRAM_DIR));
    ASSERT_FALSE(gen.isEmpty());
    const TempDir home(memoryFolder()); // the generator's syncs wait for no other program's writes
    const DemoFeedFiles files(home.path());
    ASSERT_TRUE(QDir().mkpath(files.partDir() + "/RACE"));
    ASSERT_TRUE(writeFileBytes(files.partDir() + "/RACE/left.txt", "a stopped demo's"));
    QProcessEnvironment env = inEnglish(QProcessEnvironment::systemEnvironment());
    env.insert(QStringLiteral("QUORVEL_HOME"), home.path());
    const QStringList args = {"--demo", "--from", "20240106", "--to", "20240119", "--no-history"};
    struct Generator {
        QProcess p;
        QString out;
        // Until the generator printed `text`; false when it ended without.
        bool printed(const QString& text)
        {
            while (!out.contains(text)) {
                if (!p.waitForReadyRead(300000) && p.bytesAvailable() == 0)
                    return false;
                out += QString::fromUtf8(p.readAll());
            }
            return true;
        }
        bool ended()
        {
            const bool done = p.waitForFinished(300000);
            out += QString::fromUtf8(p.readAll());
            return done && p.exitStatus() == QProcess::NormalExit;
        }
    };
    Generator first, second;
    for (Generator* g : {&first, &second}) {
        g->p.setProcessEnvironment(env);
        g->p.setProcessChannelMode(QProcess::MergedChannels);
    }
    first.p.start(gen, args);
    ASSERT_TRUE(first.printed(QStringLiteral("progress: 1/14 days\n"))) << qPrintable(first.out);
    ASSERT_EQ(::kill(pid_t(first.p.processId()), SIGSTOP), 0);
    const auto resume = qScopeGuard([&] { ::kill(pid_t(first.p.processId()), SIGCONT); });
    ASSERT_FALSE(files.written()) << "the first generator ended before it was stopped";
    // It took up the folder a stopped demo left, and said so.
    EXPECT_TRUE(first.out.contains(QStringLiteral("Removed the unfinished demo feed left in ") + files.partDir()))
        << qPrintable(first.out);
    EXPECT_FALSE(QFileInfo::exists(files.partDir() + "/RACE/left.txt"));
    auto partFiles = [&] {
        QStringList out;
        for (QDirIterator it(files.partDir(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QFileInfo f(it.next());
            out << f.filePath() + u' ' + QString::number(f.size());
        }
        out.sort();
        return out;
    };
    const QStringList written = partFiles();
    ASSERT_FALSE(written.isEmpty());

    second.p.start(gen, args);
    EXPECT_TRUE(second.printed(QStringLiteral("Another generator is writing the demo feed to ") + files.feedDir()))
        << qPrintable(second.out);
    EXPECT_EQ(demoOffer(true, files), DemoOffer::BeingWritten);
    EXPECT_EQ(partFiles(), written);

    ::kill(pid_t(first.p.processId()), SIGCONT);
    ASSERT_TRUE(first.ended()) << qPrintable(first.out);
    EXPECT_EQ(first.p.exitCode(), 0) << qPrintable(first.out);
    ASSERT_TRUE(second.ended()) << qPrintable(second.out);
    EXPECT_EQ(second.p.exitCode(), 0) << qPrintable(second.out);
    EXPECT_FALSE(second.out.contains(QStringLiteral("Writing the demo feed"))) << qPrintable(second.out);
    EXPECT_TRUE(second.out.contains(QStringLiteral("The demo feed starts on 2024/01/06"))) << qPrintable(second.out);
    EXPECT_TRUE(files.written());
    EXPECT_FALSE(QFileInfo::exists(files.partDir()));
    EXPECT_FALSE(files.beingWritten());
    // The program reads what the generator wrote.
    EXPECT_EQ(files.firstDay(), QDate(2024, 1, 6));
    // Its day is told until the first setup.
    EXPECT_EQ(demoSetupDay(home.file("data/"), files.feedDir() + u'/', files), QDate(2024, 1, 6));
    EXPECT_TRUE(needsDataGuide(home.file("data/"), files.feedDir() + u'/', files));
}

} // namespace
