// The installed program: the build installed into a temporary prefix holds the programs and the
// desktop's files only, its desktop entry and metainfo pass their validators, its icons are the
// windows' picture; started with a home of its own it keeps its data in the user's data folder,
// where its demo command writes a feed that the registration sets up.
#include "app/program_icon.h"
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "platform/jvlink_local.h"
#include "store/glb_dclr.h"
#include "support/temp_store.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <set>

namespace {

const QString kPackaging = QStringLiteral(QV_BUILD_DIR "/packaging/");
const QList<int> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// Every file and link under dir, relative to it, sorted.
QStringList filesUnder(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(dir.size());
    out.sort();
    return out;
}

// The races whose RA records a feed folder delivers: year, month and day, racecourse, number.
std::set<QStringList> feedRaces(const QString& raceDir)
{
    std::set<QStringList> out;
    for (const QString& name : QDir(raceDir).entryList({QStringLiteral("RA_*.txt")}, QDir::Files)) {
        for (const QByteArray& line : readFileBytes(raceDir + name).split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            // The stored line is the record without its two letters of type.
            QStringList key;
            for (const char* f : {"Year", "MonthDay", "JyoCD", "RaceNum"})
                key << QString::fromLatin1(Get_RA_FieldA(line.mid(2), QString::fromLatin1(f)));
            out.insert(key);
        }
    }
    return out;
}

struct Ran {
    int exitCode = -1;
    QString out; // standard output and error
};

Ran run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Ran r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.out = QStringLiteral("timed out: ") + program;
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAll());
    return r;
}

// The first setup of the program folder's feed from `from`, as the registration window runs it.
RegistMemView setUp(const QString& folder, const QDate& from)
{
    gExeDir = folder;
    gDataDir = folder + QStringLiteral("data/");
    gErrDataSpec.clear();
    LocalJVLink jv(gExeDir);
    jv.JVInit(QString());
    RegistMemView view;
    view.startDate = from;
    RegistRuns runs(jv, view);
    runs.beginRun(RegTab::Normal, 10);
    runs.Exc_DataSetup();
    return view;
}

class Installed : public ::testing::Test {
protected:
    // One install for every test: the rules of the packaging folder are every rule the project
    // has, and its script, unlike `cmake --install`, writes no manifest into the build folder.
    static void SetUpTestSuite()
    {
        s_dir = new TempDir;
        const Ran r = run(QStringLiteral(QV_CMAKE_COMMAND),
                          {QStringLiteral("-DCMAKE_INSTALL_PREFIX=") + prefix(), QStringLiteral("-P"),
                           kPackaging + QStringLiteral("cmake_install.cmake")});
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString prefix() { return s_dir->file(QStringLiteral("prefix/")); }

    // A user's session: a home of its own, no program folder named, the offscreen platform.
    static QProcessEnvironment userEnvironment(const QString& home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUORVEL_HOME"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    static inline TempDir* s_dir = nullptr;
};

TEST_F(Installed, TheProgramsAndTheDesktopsFilesOnly)
{
    QStringList expected = {
        "bin/quorvel",
        "bin/quorvel-jvgen",
        "share/applications/example.quorvel.Quorvel.desktop",
        "share/doc/quorvel/LICENSE",
        "share/doc/quorvel/README.md",
        "share/doc/quorvel/changelog.gz",
        "share/doc/quorvel/copyright",
        "share/icons/hicolor/scalable/apps/quorvel.svg",
        "share/man/man1/quorvel-jvgen.1.gz",
        "share/man/man1/quorvel.1.gz",
        "share/metainfo/example.quorvel.Quorvel.metainfo.xml",
    };
    for (int n : kIconSizes)
        expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/quorvel.png").arg(n);
    expected.sort();
    EXPECT_EQ(filesUnder(prefix()), expected);
    for (const char* program : {"bin/quorvel", "bin/quorvel-jvgen"})
        EXPECT_TRUE(QFileInfo(prefix() + QLatin1String(program)).isExecutable()) << program;
}

TEST_F(Installed, DesktopEntryAndMetainfoPassTheirValidators)
{
    const Ran desktop = run(QStringLiteral("desktop-file-validate"),
                            {prefix() + QStringLiteral("share/applications/example.quorvel.Quorvel.desktop")});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.out.toStdString();
    EXPECT_EQ(desktop.out, QString()); // not even a warning
    // The tree: the metainfo, and the desktop entry it names as its launcher.
    const Ran tree = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), prefix()});
    EXPECT_EQ(tree.exitCode, 0) << tree.out.toStdString();
    EXPECT_FALSE(tree.out.contains(QRegularExpression(QStringLiteral("^\\s*[EW]:"), QRegularExpression::MultilineOption)))
        << tree.out.toStdString();
}

TEST_F(Installed, IconsAreThePictureOfTheWindows)
{
    QFile svg(prefix() + QStringLiteral("share/icons/hicolor/scalable/apps/quorvel.svg"));
    QFile shown(QStringLiteral(":/quorvel/quorvel.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    EXPECT_EQ(svg.readAll(), shown.readAll());
    const QIcon windows = programIcon();
    for (int n : kIconSizes) {
        SCOPED_TRACE(n);
        const QImage png(prefix() + QStringLiteral("share/icons/hicolor/%1x%1/apps/quorvel.png").arg(n));
        ASSERT_EQ(png.size(), QSize(n, n));
        EXPECT_EQ(png.convertToFormat(QImage::Format_ARGB32), programIconImage(n).convertToFormat(QImage::Format_ARGB32));
        if (windows.availableSizes().contains(QSize(n, n)))
            EXPECT_EQ(png.convertToFormat(QImage::Format_ARGB32),
                      windows.pixmap(n).toImage().convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(Installed, KeepsItsDataInTheUsersFolderWhereTheDemoFeedIsSetUp)
{
    TempDir home;
    const QProcessEnvironment env = userEnvironment(home.path());
    const QString folder = home.file(QStringLiteral(".local/share/quorvel/"));
    const QStringList installed = filesUnder(prefix());

    // The first start makes the folder, with the settings file and the store's folders.
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(prefix() + QStringLiteral("bin/quorvel"), {});
    ASSERT_TRUE(program.waitForStarted());
    QElapsedTimer t;
    t.start();
    const QStringList made = {"quorvel.ini", "data/RA", "file/shbdat", "ptxt"};
    auto allMade = [&] {
        return std::all_of(made.begin(), made.end(), [&](const QString& f) { return QFileInfo::exists(folder + f); });
    };
    while (!allMade() && program.state() == QProcess::Running && t.elapsed() < 60000)
        QThread::msleep(50);
    EXPECT_TRUE(allMade()) << "after " << t.elapsed() << " ms";
    EXPECT_EQ(program.state(), QProcess::Running);
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished();
    }

    // A setup before there is a feed says how to make the demo.
    const QDate from = QDate::currentDate().addDays(-7);
    const RegistMemView before = setUp(folder, from);
    ASSERT_FALSE(before.messages.isEmpty());
    EXPECT_TRUE(before.messages[0].text.contains(QStringLiteral("quorvel-jvgen --demo"))) << before.messages[0].text.toStdString();

    // The demo command fills the same folder and names the day to set up from.
    const QString fromText = from.toString(QStringLiteral("yyyyMMdd"));
    const Ran demo = run(prefix() + QStringLiteral("bin/quorvel-jvgen"),
                         {QStringLiteral("--demo"), QStringLiteral("--from"), fromText, QStringLiteral("--no-history")}, env);
    ASSERT_EQ(demo.exitCode, 0) << demo.out.toStdString();
    EXPECT_TRUE(demo.out.contains(QStringLiteral("The demo feed starts on ") + from.toString(QStringLiteral("yyyy/MM/dd"))))
        << demo.out.toStdString();
    EXPECT_EQ(readFileBytes(folder + QStringLiteral("jvfeed-from.txt")).trimmed(), fromText.toLatin1());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("jvfeed/RACE")).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("jvfeed.part")));
    // Nothing was written beside the programs.
    EXPECT_EQ(filesUnder(prefix()), installed);

    // The program's setup registers the demo from that day: every race the feed delivers.
    const RegistMemView view = setUp(folder, from);
    EXPECT_EQ(gErrDataSpec, QString()) << view.log(RegTab::Normal).join(u'\n').toStdString();
    ASSERT_FALSE(view.messages.isEmpty());
    EXPECT_EQ(view.messages.last().text, QStringLiteral("セットアップ処理が完了しました"));
    const std::set<QStringList> races = feedRaces(folder + QStringLiteral("jvfeed/RACE/"));
    EXPECT_GT(races.size(), 20u);
    for (const QStringList& r : races)
        EXPECT_FALSE(Fnd_RA_Rec(r[0], r[1], r[2], r[3]).isEmpty()) << r.join(u' ').toStdString();
    qint64 raceLines = 0;
    for (const QString& f : filesUnder(gDataDir + QStringLiteral("RA/")))
        raceLines += QFileInfo(gDataDir + QStringLiteral("RA/") + f).size() / RA_Layout().lineLen();
    EXPECT_EQ(raceLines, qint64(races.size()));
}

} // namespace
