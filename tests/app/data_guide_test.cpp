// A first start without data: when the top window tells how to get data, the command it names,
// and the demo feed written from the window by a small script standing in for the generator.
#include "app_fixture.h"

#include "app/app_windows.h"
#include "app/data_guide.h"
#include "app/data_guide_window.h"
#include "app/regist_datakinds.h"
#include "platform/jvlink_local.h"
#include "platform/ui/mdichild.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

#include <cerrno>
#include <functional>

#include <signal.h>

namespace {

// Runs the event loop until cond holds; false when it never did (a hang, not a slow machine).
bool waitFor(const std::function<bool()>& cond)
{
    QDeadlineTimer guard(std::chrono::minutes(5));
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

bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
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
    // A record file where a setup writes one.
    void addRecord(const QString& dataDir)
    {
        ASSERT_TRUE(QDir().mkpath(dataDir + "SE/2024/05"));
        ASSERT_TRUE(writeFileBytes(dataDir + "SE/2024/05/SE2024052601.sdt", "SE..\r\n"));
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
        top.reset();
        home = TempDir();
        other = TempDir();
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        gExeDir = home.path();
        c.make();
        startLocal();
        EXPECT_EQ(guide() != nullptr, c.told);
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
        EXPECT_EQ(demoFirstDay(programDir), QDate(2024, 1, 6));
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
        EXPECT_EQ(demoFirstDay(c.programDir), QDate(2024, 1, 6)) << qPrintable(command);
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
        {"tools/jvgen/jvgen", true, "tools/jvgen/jvgen"},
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

} // namespace
