// The installed program: the build installed into a temporary prefix holds the programs and the
// desktop's files only, its desktop entry and metainfo pass their validators, its icons are the
// windows' picture, its windows carry the class its menu entry names, and every file says the
// project's version; its commands answer --help and --version without a display; a start that
// fails exits with its status, one that cannot open a window says why and exits with 1, on every
// platform of the toolkit and on a display that resets or never answers; started with a home of
// its own it keeps its data in the user's data folder, where its demo command writes a feed that
// the registration sets up.
#include "app/data_guide.h"
#include "app/program_icon.h"
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "main/window_system.h"
#include "platform/demofeed.h"
#include "platform/jvlink_local.h"
#include "platform/programfolder.h"
#include "platform/sysreason.h"
#include "project_info.h"
#include "store/glb_dclr.h"
#include "support/qstring_util.h"
#include "support/temp_store.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QPluginLoader>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// A file's lines, from its gzip form when it ends in ".gz".
QStringList textLines(const QString& path)
{
    QByteArray bytes = readFileBytes(path);
    if (path.endsWith(QLatin1String(".gz"))) {
        QProcess gzip;
        gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
        gzip.waitForFinished();
        bytes = gzip.readAllStandardOutput();
    }
    return QString::fromUtf8(bytes).split(u'\n');
}

// The value of a key of the desktop entry's main group.
QString desktopEntryValue(const QString& path, const QString& key)
{
    for (const QString& line : textLines(path))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return QString();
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

// Waits for a program that should end by itself: one that took an option or opened a window would
// run on, and is ended and fails the test. The wait ends a hang, not a slow start.
bool endsByItself(QProcess& program)
{
    if (program.waitForFinished(60000))
        return true;
    program.kill();
    program.waitForFinished();
    ADD_FAILURE() << "runs on";
    return false;
}

// An X server of the test's own, for what only a display shows: the class of the program's windows
// and the box of a start that failed. It keeps going when its last client leaves, unless told to
// reset then as a bare server does (a client arriving during the reset may be dropped).
class XServer {
public:
    enum Reset { KeepsGoing, ResetsWhenLastClientLeaves };
    explicit XServer(Reset reset = KeepsGoing)
    {
        // With -displayfd the server picks a free display and writes its number once it accepts
        // clients.
        QStringList args = {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")};
        if (reset == KeepsGoing)
            args << QStringLiteral("-noreset");
        m_server.start(QStringLiteral("Xvfb"), args);
        QByteArray said;
        while (!said.contains('\n') && m_server.waitForReadyRead(60000))
            said += m_server.readAllStandardOutput();
        if (said.contains('\n'))
            m_display = QStringLiteral(":") + QString::fromLatin1(said.trimmed());
    }
    ~XServer()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    // ":N", or empty when the server did not start.
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// The abstract socket address of X display ":n", which the X client library tries before the file
// "/tmp/.X11-unix/X<n>": a test's display leaves nothing on the disk. Gives the address's size.
socklen_t displayAddress(int number, sockaddr_un& addr)
{
    addr = {};
    addr.sun_family = AF_UNIX;
    const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(number);
    std::memcpy(addr.sun_path + 1, name.constData(), size_t(name.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
}

// A socket listening as a free X display; `number` is its n.
int listenAsDisplay(int& number)
{
    for (number = 4000 + ::getpid() % 2000; number < 8000; ++number) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr;
        const socklen_t size = displayAddress(number, addr);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
            && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), size) == 0 && ::listen(fd, 16) == 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

// A connection to the X server of display ":n", or -1.
int connectToDisplay(int number)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr;
    const socklen_t size = displayAddress(number, addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), size) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// A display that stands for an X server which resets when its last client leaves, at the worst
// moment: the connections it takes are passed on to a real server, and once the last of them has
// closed, the next one arrives during the reset and is closed unanswered. A start that connects,
// lets go and connects again is refused its second connection every time. With a reply delay, it
// holds back each answer of the server so long, as a display far away does.
class ResettingDisplay {
public:
    explicit ResettingDisplay(const QString& server, std::chrono::milliseconds replyDelay = {})
        : m_server(server.mid(1).toInt()), m_replyDelay(replyDelay)
    {
        m_listen = listenAsDisplay(m_number);
        if (m_listen >= 0 && ::pipe2(m_stop, O_CLOEXEC) == 0)
            m_thread = std::thread([this] { serve(); });
    }
    ~ResettingDisplay()
    {
        if (m_thread.joinable()) {
            ::close(m_stop[1]);
            m_thread.join();
            ::close(m_stop[0]);
        }
        if (m_listen >= 0)
            ::close(m_listen);
    }
    // ":n", or empty when it could not listen.
    QString display() const { return m_thread.joinable() ? QStringLiteral(":%1").arg(m_number) : QString(); }

private:
    void serve()
    {
        std::vector<std::pair<int, int>> passed; // the client's end, the server's
        bool resetting = false;
        for (;;) {
            std::vector<pollfd> fds = {{m_stop[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
            for (const auto& [client, server] : passed) {
                fds.push_back({client, POLLIN, 0});
                fds.push_back({server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                break;
            if (fds[0].revents)
                break;
            // A connection taken now was not polled yet.
            const std::size_t polled = passed.size();
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                const int server = resetting || client < 0 ? -1 : connectToDisplay(m_server);
                resetting = false;
                if (server >= 0)
                    passed.emplace_back(client, server);
                else if (client >= 0)
                    ::close(client);
            }
            bool closed = false;
            for (std::size_t i = polled; i-- > 0;) {
                const auto [client, server] = passed[i];
                if (!pass(fds[2 + 2 * i], server, {}) || !pass(fds[3 + 2 * i], client, m_replyDelay)) {
                    ::close(client);
                    ::close(server);
                    passed.erase(passed.begin() + qsizetype(i));
                    closed = true;
                }
            }
            resetting = resetting || (closed && passed.empty());
        }
        for (const auto& [client, server] : passed) {
            ::close(client);
            ::close(server);
        }
    }
    // Passes on what `from` has to give, `delay` after it came; false once it is closed.
    static bool pass(const pollfd& from, int to, std::chrono::milliseconds delay)
    {
        if (!from.revents)
            return true;
        char buffer[65536];
        const ssize_t n = ::read(from.fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        std::this_thread::sleep_for(delay);
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::send(to, buffer + done, size_t(n - done), MSG_NOSIGNAL);
            if (w <= 0)
                return false;
            done += w;
        }
        return true;
    }

    int m_server;
    std::chrono::milliseconds m_replyDelay;
    int m_number = 0;
    int m_listen = -1;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
};

// How a start of the program with `home` went, once it ended by itself or finished its start-up
// (its settings file in the user's data folder written to the end), after which it is ended: "exit <status>" and its standard error,
// "signal" for an abort or a crash, "started" for one still running then, "window" for one whose
// window `display` shows by then, "hangs" for one that did neither. The waits end a hang, not a
// slow start.
QString startOutcome(QProcess& program, const TempDir& home, const QString& display = QString())
{
    const QString ini = home.file(QStringLiteral(".local/share/quorvel/quorvel.ini"));
    if (!program.waitForStarted())
        return QStringLiteral("not started: ") + program.errorString();
    QElapsedTimer t;
    t.start();
    auto started = [&] { return readFileBytes(ini).contains("nfmdt_cv=1"); };
    while (!started() && program.state() == QProcess::Running && t.elapsed() < 60000)
        program.waitForFinished(100);
    if (program.state() != QProcess::Running) {
        if (program.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("signal");
        return QStringLiteral("exit %1 ").arg(program.exitCode()) + QString::fromUtf8(program.readAllStandardError());
    }
    QString outcome = started() ? QStringLiteral("started") : QStringLiteral("hangs");
    if (outcome == u"started" && !display.isEmpty()) {
        QProcessEnvironment xenv = QProcessEnvironment::systemEnvironment();
        xenv.insert(QStringLiteral("DISPLAY"), display);
        const Ran found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                                          QStringLiteral("--pid"), QString::number(program.processId())},
                              xenv);
        outcome = found.exitCode == 0 ? QStringLiteral("window") : QStringLiteral("no window: ") + found.out;
    }
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished();
    }
    return outcome;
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

    // The same session on a display: no platform named, as a desktop starts the program.
    static QProcessEnvironment displayEnvironment(const QString& home, const QString& display)
    {
        QProcessEnvironment env = userEnvironment(home);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("DISPLAY"), display);
        return env;
    }

    // The installed program on an X server of its own, with a home of its own; what it says goes to
    // the test's output. It is ended with the test.
    struct OnDisplay {
        OnDisplay()
        {
            if (x.display().isEmpty())
                return;
            program.setProcessEnvironment(displayEnvironment(home.path(), x.display()));
            program.setProcessChannelMode(QProcess::ForwardedChannels);
            program.start(prefix() + QStringLiteral("bin/quorvel"), {});
        }
        ~OnDisplay()
        {
            program.terminate();
            if (!program.waitForFinished(10000)) {
                program.kill();
                program.waitForFinished();
            }
        }
        bool started() { return !x.display().isEmpty() && program.waitForStarted(); }
        // The server's display for the X tools.
        QProcessEnvironment xTools() const
        {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), x.display());
            return env;
        }

        XServer x;
        TempDir home;
        QProcess program;
    };

    static inline TempDir* s_dir = nullptr;
};

// Every install rule is in the packaging folder, whose script the suite installs with: the install
// scripts of every other folder of the build have none.
TEST(InstallRules, AreAllInThePackagingFolder)
{
    int scripts = 0;
    QDirIterator it(QStringLiteral(QV_BUILD_DIR), {QStringLiteral("cmake_install.cmake")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString script = it.next();
        ++scripts;
        // Each rule is guarded by its component.
        const bool hasRules = readFileBytes(script).contains("CMAKE_INSTALL_COMPONENT STREQUAL");
        EXPECT_EQ(hasRules, script == kPackaging + QStringLiteral("cmake_install.cmake")) << script.toStdString();
    }
    EXPECT_GT(scripts, 2);
}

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
    // The tree: the metainfo, and the desktop entry it names as its launcher; with the network
    // check too, which fails on any address that cannot be reached (with no network, every one).
    for (const QStringList& net : {QStringList{QStringLiteral("--no-net")}, QStringList{}}) {
        SCOPED_TRACE(net.join(u' ').toStdString());
        const Ran tree = run(QStringLiteral("appstreamcli"), QStringList{QStringLiteral("validate-tree")} + net + QStringList{prefix()});
        EXPECT_EQ(tree.exitCode, 0) << tree.out.toStdString();
        EXPECT_FALSE(tree.out.contains(QRegularExpression(QStringLiteral("^\\s*[EW]:"), QRegularExpression::MultilineOption)))
            << tree.out.toStdString();
    }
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
        if (windows.availableSizes().contains(QSize(n, n))) {
            EXPECT_EQ(png.convertToFormat(QImage::Format_ARGB32),
                      windows.pixmap(n).toImage().convertToFormat(QImage::Format_ARGB32));
        }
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
    QProcessEnvironment english = env; // the lines below are the English ones
    english.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const Ran demo = run(prefix() + QStringLiteral("bin/quorvel-jvgen"),
                         {QStringLiteral("--demo"), QStringLiteral("--from"), fromText, QStringLiteral("--no-history")}, english);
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

// Both commands answer --help and --version in a terminal without any display, by the name they
// were called by: the installed generator's, and its short name in the build tree.
TEST_F(Installed, CommandsAnswerHelpAndVersionWithoutADisplay)
{
    TempDir home;
    QProcessEnvironment env = userEnvironment(home.path());
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(var));
    const struct Case {
        QString program;
        QString name;
    } cases[] = {
        {prefix() + QStringLiteral("bin/quorvel"), QStringLiteral("quorvel")},
        {prefix() + QStringLiteral("bin/quorvel-jvgen"), QStringLiteral("quorvel-jvgen")},
        {QStringLiteral(QV_BUILD_DIR "/tools/jvgen/jvgen"), QStringLiteral("jvgen")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const Ran version = run(c.program, {QStringLiteral("--version")}, env);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, c.name + QStringLiteral(" " QV_VERSION "\n"));
        const Ran help = run(c.program, {QStringLiteral("--help")}, env);
        EXPECT_EQ(help.exitCode, 0) << help.out.toStdString();
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: ") + c.name + u' ', Qt::CaseInsensitive)) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("--version"))) << help.out.toStdString();
        // Nothing of a user's was made for an answer.
        EXPECT_EQ(filesUnder(home.path()), QStringList());
    }
    // The manual pages list both options.
    for (const char* page : {"share/man/man1/quorvel.1.gz", "share/man/man1/quorvel-jvgen.1.gz"}) {
        const QString text = textLines(prefix() + QLatin1String(page)).join(u'\n');
        for (const char* option : {"\\-\\-help", "\\-\\-version"})
            EXPECT_TRUE(text.contains(QLatin1String(option))) << page << " " << option;
    }
}

// An option a command does not know, or one without its value, is refused before anything else,
// with or without a display: a line naming it and the usage on standard error, status 2, nothing
// made. The toolkit's own options, with their values, still start the program.
TEST_F(Installed, UnknownOptionsAreRefusedTheToolkitsStartTheProgram)
{
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    const struct Case {
        const char* program;
        QStringList args;
        bool onDisplay;
        QString refusal; // the first line on standard error; empty: the program starts
    } cases[] = {
        {"quorvel", {"--bogus"}, false, "unknown option '--bogus'"},
        {"quorvel", {"--bogus"}, true, "unknown option '--bogus'"},
        {"quorvel", {"-platform", "offscreen", "-x", "--bogus"}, false, "unknown option '-x'"},
        {"quorvel", {"-platform", "--bogus"}, false, "option '-platform' needs a value"},
        {"quorvel", {"-display"}, true, "option '-display' needs a value"},
        {"quorvel-jvgen", {"--bogus"}, false, "unknown option '--bogus'"},
        {"quorvel-jvgen", {"--demo", "--bogus"}, true, "unknown option '--bogus'"},
        {"quorvel-jvgen", {"-platform", "offscreen"}, false, "unknown option '-platform'"},
        {"quorvel", {"-platform", "offscreen", "-style", "Fusion", "-reverse", "-qwindowtitle", "t", "-session", "s1"}, false, {}},
        {"quorvel", {"--platform", "offscreen", "-style=Fusion", "-qwindowgeometry", "640x480+0+0", "-widgetcount"}, false, {}},
        {"quorvel", {"-display", x.display(), "-geometry", "640x480"}, false, {}},
        {"quorvel", {"-name", "quorvel-test", "-visual", "0x21", "-nograb"}, true, {}},
        {"quorvel", {"--dograb", "-title", "t"}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QLatin1String(c.program) + u' ' + c.args.join(u' ')).toStdString());
        TempDir home;
        QProcessEnvironment env = c.onDisplay ? displayEnvironment(home.path(), x.display()) : userEnvironment(home.path());
        if (!c.onDisplay) {
            for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                env.remove(QString::fromLatin1(var));
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(prefix() + QStringLiteral("bin/") + QLatin1String(c.program), c.args);
        ASSERT_TRUE(program.waitForStarted());
        if (!c.refusal.isEmpty()) {
            if (!endsByItself(program))
                continue;
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 2);
            EXPECT_EQ(program.readAllStandardOutput(), QByteArray());
            const QStringList err = QString::fromUtf8(program.readAllStandardError()).split(u'\n');
            ASSERT_GE(err.size(), 2);
            EXPECT_EQ(err[0], QLatin1String(c.program) + QStringLiteral(": ") + c.refusal);
            EXPECT_TRUE(err[1].startsWith(QStringLiteral("usage: ") + QLatin1String(c.program) + u' ', Qt::CaseInsensitive))
                << err[1].toStdString();
            EXPECT_EQ(filesUnder(home.path()), QStringList());
            continue;
        }
        // Started: its start-up writes the settings file to the end, the user's data folder's.
        const QString ini = home.file(QStringLiteral(".local/share/quorvel/quorvel.ini"));
        QElapsedTimer t;
        t.start();
        while (!readFileBytes(ini).contains("nfmdt_cv=1") && program.state() == QProcess::Running && t.elapsed() < 60000)
            program.waitForFinished(100);
        const bool running = program.state() == QProcess::Running;
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished();
        }
        EXPECT_TRUE(running) << program.exitCode() << " " << program.readAllStandardError().toStdString();
        EXPECT_TRUE(readFileBytes(ini).contains("nfmdt_cv=1"));
    }
}

// A start that cannot open a window says why on standard error and exits with 1, not by an abort:
// without a display, on a display no server serves, on a platform Qt does not have.
TEST_F(Installed, AStartThatCannotOpenAWindowSaysWhy)
{
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    const QString unserved = QStringLiteral(":65535");
    const QString cannot = QStringLiteral("quorvel: ウィンドウを開けません。");
    const QString noPlatform = cannot + QStringLiteral("プラットフォーム「nosuch」はありません（使えるもの：");
    const struct Case {
        const char* what;
        QStringList args;
        QString display;  // DISPLAY; empty: unset
        QString platform; // QT_QPA_PLATFORM; empty: unset
        QString said;     // how standard error starts
    } cases[] = {
        {"no display", {}, {}, {}, cannot + QStringLiteral("ディスプレイがありません（環境変数 DISPLAY も -display の指定もありません）。\n")},
        {"a display no server serves", {}, unserved, {}, cannot + QStringLiteral("ディスプレイ「:65535」に接続できません。\n")},
        {"the display named so", {"-display", unserved}, x.display(), {}, cannot + QStringLiteral("ディスプレイ「:65535」に接続できません。\n")},
        {"a platform Qt lacks", {"-platform", "nosuch"}, x.display(), {}, noPlatform},
        {"the platform the environment names", {}, x.display(), QStringLiteral("NoSuch:size=1"), noPlatform},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir home;
        QProcessEnvironment env = userEnvironment(home.path());
        for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(var));
        if (!c.display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), c.display);
        if (!c.platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), c.platform);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(prefix() + QStringLiteral("bin/quorvel"), c.args);
        ASSERT_TRUE(program.waitForStarted());
        if (!endsByItself(program))
            continue;
        // An abort ends it by its signal.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(program.readAllStandardOutput(), QByteArray());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(err.startsWith(c.said)) << err.toStdString();
        EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
        // The platforms there are, named as -platform takes them.
        if (c.said == noPlatform) {
            EXPECT_TRUE(err.contains(QStringLiteral("offscreen")) && err.contains(QStringLiteral("xcb"))) << err.toStdString();
        }
        EXPECT_EQ(filesUnder(home.path()), QStringList());
    }
}

// The starts that wait on the toolkit, in a suite of their own.
using InstalledStart = Installed;

// A start of the program with a home of its own, one of several under way at once.
struct Start {
    TempDir home;
    QProcess program;
};

// A start on a display that resets when its last client leaves reaches its window however the
// display is named: the start makes one connection, the toolkit's, and lets go of none before it.
TEST_F(InstalledStart, OnADisplayThatResetsWhenItsLastClientLeavesReachesItsWindow)
{
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    const struct Case {
        const char* what;
        bool byOption; // -display, else DISPLAY
        const char* screen;
    } cases[] = {
        {"DISPLAY", false, ""},
        {"-display", true, ""},
        {"DISPLAY with a screen's number", false, ".0"},
    };
    std::vector<std::unique_ptr<ResettingDisplay>> displays;
    std::vector<std::unique_ptr<Start>> starts;
    for (const Case& c : cases) {
        const ResettingDisplay& resetting = *displays.emplace_back(std::make_unique<ResettingDisplay>(x.display()));
        ASSERT_FALSE(resetting.display().isEmpty());
        Start& s = *starts.emplace_back(std::make_unique<Start>());
        const QString display = resetting.display() + QLatin1String(c.screen);
        QProcessEnvironment env = displayEnvironment(s.home.path(), c.byOption ? QString() : display);
        // The stand-in passes the protocol's bytes on, not the descriptors of its newer shared memory.
        env.insert(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
        if (c.byOption)
            env.remove(QStringLiteral("DISPLAY"));
        s.program.setProcessEnvironment(env);
        s.program.start(prefix() + QStringLiteral("bin/quorvel"),
                        c.byOption ? QStringList{QStringLiteral("-display"), display} : QStringList());
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(startOutcome(starts[i]->program, starts[i]->home, x.display()),
                  QStringLiteral("window"));
    }
}

// A display that answers every request, each answer a quarter of a second late, as one across a
// continent does: the start waits for it however long the toolkit's start takes, and reaches its
// window.
TEST_F(InstalledStart, OnADisplayThatAnswersSlowlyReachesItsWindow)
{
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    const ResettingDisplay slow(x.display(), std::chrono::milliseconds(250));
    ASSERT_FALSE(slow.display().isEmpty());
    Start s;
    QProcessEnvironment env = displayEnvironment(s.home.path(), slow.display());
    env.insert(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
    s.program.setProcessEnvironment(env);
    s.program.start(prefix() + QStringLiteral("bin/quorvel"), {});
    EXPECT_EQ(startOutcome(s.program, s.home, x.display()), QStringLiteral("window"));
}

// Starts one after another on a bare X server, which resets each time the last client leaves: each
// reaches its window, or says why it cannot and exits with 1; none aborts.
TEST_F(InstalledStart, OneAfterAnotherOnABareServerNoneAborts)
{
    XServer x(XServer::ResetsWhenLastClientLeaves);
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        TempDir home;
        QProcess program;
        program.setProcessEnvironment(displayEnvironment(home.path(), x.display()));
        program.start(prefix() + QStringLiteral("bin/quorvel"), {});
        const QString outcome = startOutcome(program, home, x.display());
        EXPECT_TRUE(outcome == u"window" || outcome.startsWith(QStringLiteral("exit 1 quorvel: ウィンドウを開けません。")))
            << outcome.toStdString();
    }
}

// A display whose socket takes the connection and never answers ends the start with the reason and
// status 1, without making anything, whether the environment or the option names it.
TEST_F(InstalledStart, ADisplayThatNeverAnswersEndsTheStartWithTheReason)
{
    int number = 0;
    const int silent = listenAsDisplay(number);
    ASSERT_GE(silent, 0);
    const QString display = QStringLiteral(":%1").arg(number);
    const QStringList cases[] = {{}, {QStringLiteral("-display"), display}};
    std::vector<std::unique_ptr<Start>> starts;
    for (const QStringList& args : cases) {
        Start& s = *starts.emplace_back(std::make_unique<Start>());
        QProcessEnvironment env = displayEnvironment(s.home.path(), display);
        if (!args.isEmpty())
            env.remove(QStringLiteral("DISPLAY"));
        s.program.setProcessEnvironment(env);
        s.program.start(prefix() + QStringLiteral("bin/quorvel"), args);
    }
    const QString reason = QStringLiteral("exit 1 quorvel: ウィンドウを開けません。ウィンドウシステムが%1秒たっても応えません（ディスプレイ「%2」）。\n")
                               .arg(WindowSystemStart::kAnswerSeconds)
                               .arg(display);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(cases[i].join(u' ').toStdString());
        EXPECT_EQ(startOutcome(starts[i]->program, starts[i]->home), reason);
        EXPECT_EQ(filesUnder(starts[i]->home.path()), QStringList());
    }
    ::close(silent);
}

// Every platform the toolkit has, with no display and no compositor, starts the program or ends
// it by itself: with 0, or with 1 and the reason on the last line, having made nothing; never by an
// abort, never hung.
TEST_F(InstalledStart, EveryPlatformOfTheToolkitStartsOrEndsWithAStatus)
{
    QStringList keys;
    for (const QFileInfo& file : QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")).entryInfoList(QDir::Files)) {
        for (const QJsonValue& key : QPluginLoader(file.filePath()).metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray())
            keys << key.toString().toLower();
    }
    ASSERT_TRUE(keys.contains(QStringLiteral("xcb")) && keys.contains(QStringLiteral("offscreen"))) << keys.join(u' ').toStdString();
    std::vector<std::unique_ptr<Start>> starts;
    for (const QString& key : keys) {
        Start& s = *starts.emplace_back(std::make_unique<Start>());
        QProcessEnvironment env = userEnvironment(s.home.path());
        for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(var));
        // A runtime folder of its own, where no compositor listens.
        const QString runtime = s.home.file(QStringLiteral("run"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        s.program.setProcessEnvironment(env);
        s.program.start(prefix() + QStringLiteral("bin/quorvel"), {QStringLiteral("-platform"), key});
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].toStdString());
        const QString outcome = startOutcome(starts[size_t(i)]->program, starts[size_t(i)]->home);
        const QString lastLine = outcome.section(u' ', 2).trimmed().section(u'\n', -1);
        EXPECT_TRUE(outcome == u"started" || outcome.startsWith(QStringLiteral("exit 0 "))
                    || (outcome.startsWith(QStringLiteral("exit 1 ")) && lastLine.startsWith(QStringLiteral("quorvel: ウィンドウを開けません。"))))
            << outcome.toStdString();
        // One that cannot open a window knows before it makes the program folder.
        if (outcome.startsWith(QStringLiteral("exit 1 "))) {
            EXPECT_FALSE(QFileInfo::exists(starts[size_t(i)]->home.file(QStringLiteral(".local/share/quorvel"))));
        }
    }
}

// The windows' class is the one the menu entry names (StartupWMClass), so that a desktop shows the
// entry's icon for them and groups them under its launcher; its instance is the command's name.
TEST_F(Installed, WindowsCarryTheClassTheirMenuEntryNames)
{
    const QString entryClass = desktopEntryValue(prefix() + QStringLiteral("share/applications/" QV_APP_ID ".desktop"),
                                                 QStringLiteral("StartupWMClass"));
    EXPECT_FALSE(entryClass.isEmpty());
    EXPECT_EQ(desktopEntryValue(prefix() + QStringLiteral("share/applications/" QV_APP_ID ".desktop"), QStringLiteral("StartupNotify")),
              QStringLiteral("true"));

    OnDisplay on;
    ASSERT_TRUE(on.started()) << "Xvfb or the program did not start";
    QProcess& program = on.program;
    // The top window, by its caption, with its WM_CLASS as the server lists it.
    const QRegularExpression topWindow(QStringLiteral("\"Quorvel Ver\\." QV_VERSION "\": \\(\"([^\"]*)\" \"([^\"]*)\"\\)"));
    const QProcessEnvironment xenv = on.xTools();
    QRegularExpressionMatch found;
    QElapsedTimer t;
    t.start();
    while (!found.hasMatch() && program.state() == QProcess::Running && t.elapsed() < 60000) {
        found = topWindow.match(run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, xenv).out);
        if (!found.hasMatch())
            QThread::msleep(100);
    }
    ASSERT_TRUE(found.hasMatch()) << "no window after " << t.elapsed() << " ms";
    EXPECT_EQ(found.captured(1), QStringLiteral("quorvel"));
    EXPECT_EQ(found.captured(2), entryClass);
}

// What a window manager reads of a window's _MOTIF_WM_HINTS as xprop prints it: the functions and
// the decorations it offers. A part the hints leave out is all of it; a value with its first bit
// set lists what is taken away.
struct MotifHints {
    enum : unsigned { Move = 0x4, Minimize = 0x8, Maximize = 0x10, Close = 0x20 };
    enum : unsigned { Border = 0x2, Title = 0x8, MinimizeButton = 0x20, MaximizeButton = 0x40 };
    unsigned functions = 0;
    unsigned decorations = 0;
};
std::optional<MotifHints> readMotifHints(const QString& xprop)
{
    const QStringList values = xprop.section(u'=', 1).split(u',');
    if (values.size() < 3)
        return std::nullopt;
    unsigned v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = values[i].trimmed().toUInt(&ok, 0);
        if (!ok)
            return std::nullopt;
    }
    auto offered = [&](unsigned flag, unsigned value, unsigned all) { return !(v[0] & flag) ? all : value & 1 ? all & ~value : value; };
    return MotifHints{offered(1, v[1], 0x3e), offered(2, v[2], 0x7e)}; // every function, every decoration
}

// The settings and the version windows tell the window manager that they can be closed and moved,
// and not minimised, which would hide the program with them, nor maximised; each opens from the
// top window by its key and closes by Escape.
TEST_F(Installed, TheSettingsAndVersionWindowsCloseAndMoveButNeitherMinimiseNorMaximise)
{
    OnDisplay on;
    ASSERT_TRUE(on.started()) << "Xvfb or the program did not start";
    const QProcess& program = on.program;
    QProcessEnvironment xenv = on.xTools();
    xenv.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // xprop prints the titles' letters as they are
    auto xdotool = [&](const QStringList& args) { return run(QStringLiteral("xdotool"), args, xenv); };
    auto shown = [&] {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("^quorvel$")})
            .out.split(u'\n', Qt::SkipEmptyParts);
    };
    // Polls until `done`; false after a wait that ends a hang.
    auto waitUntil = [&](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (program.state() != QProcess::Running || t.elapsed() > 60000)
                return false;
            QThread::msleep(100);
        }
        return true;
    };
    auto titled = [&](const QString& title) {
        for (const QString& window : shown())
            if (run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME")}, xenv).out.contains(u'"' + title + u'"'))
                return window;
        return QString();
    };
    const Ran top = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                             QStringLiteral("^Quorvel Ver\\.")});
    ASSERT_EQ(top.exitCode, 0) << top.out.toStdString();
    const QString topId = top.out.trimmed();

    const struct {
        QString title;
        QStringList keys; // each pressed once the window before it shows
    } windows[] = {
        {QStringLiteral("本体設定"), {QStringLiteral("ctrl+t")}},
        {QStringLiteral("バージョン情報"), {QStringLiteral("alt+h"), QStringLiteral("a")}}, // the help menu, its item
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.title.toStdString());
        ASSERT_EQ(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), topId}).exitCode, 0);
        for (qsizetype k = 0; k < w.keys.size(); ++k) {
            const qsizetype before = shown().size();
            xdotool({QStringLiteral("key"), w.keys[k]});
            if (k + 1 < w.keys.size()) {
                ASSERT_TRUE(waitUntil([&] { return shown().size() > before; })) << "no menu";
            }
        }
        QString id;
        ASSERT_TRUE(waitUntil([&] { return !(id = titled(w.title)).isEmpty(); })) << "not shown";
        const Ran xprop = run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("-notype"), QStringLiteral("_MOTIF_WM_HINTS")}, xenv);
        const std::optional<MotifHints> hints = readMotifHints(xprop.out);
        ASSERT_TRUE(hints) << xprop.out.toStdString();
        EXPECT_EQ(hints->functions & (MotifHints::Move | MotifHints::Close), MotifHints::Move | MotifHints::Close) << xprop.out.toStdString();
        EXPECT_EQ(hints->functions & (MotifHints::Minimize | MotifHints::Maximize), 0u) << xprop.out.toStdString();
        EXPECT_EQ(hints->decorations & (MotifHints::Border | MotifHints::Title), MotifHints::Border | MotifHints::Title) << xprop.out.toStdString();
        EXPECT_EQ(hints->decorations & (MotifHints::MinimizeButton | MotifHints::MaximizeButton), 0u) << xprop.out.toStdString();

        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        EXPECT_TRUE(waitUntil([&] { return !shown().contains(id); })) << "still shown";
    }
}

// A start that cannot make the program folder shows its box and, once the box is closed, ends with
// a status that says it failed.
TEST_F(Installed, AStartThatFailsExitsWithAFailureStatus)
{
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    TempDir home;
    ASSERT_TRUE(writeFileBytes(home.file(QStringLiteral("plain")), "x"));
    QProcessEnvironment env = displayEnvironment(home.path(), x.display());
    env.insert(QStringLiteral("QUORVEL_HOME"), home.file(QStringLiteral("plain/quorvel")));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(prefix() + QStringLiteral("bin/quorvel"), {});
    ASSERT_TRUE(program.waitForStarted());

    // The box is the program's one window shown; the user closes it.
    QProcessEnvironment xenv = QProcessEnvironment::systemEnvironment();
    xenv.insert(QStringLiteral("DISPLAY"), x.display());
    const Ran box = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--pid"), QString::number(program.processId())},
                        xenv);
    ASSERT_EQ(box.exitCode, 0) << box.out.toStdString();
    const QString window = box.out.split(u'\n').first().trimmed();
    // The box closes on the key's press: sending its release may then find no window, and xdotool
    // says so; the program's end is what counts.
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Escape")}, xenv);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
}

// The installed program finds its generator beside it, which takes the same folder by itself: the
// guide's command names none.
TEST_F(Installed, TheProgramFindsItsGeneratorBesideIt)
{
    const QString bin = prefix() + QStringLiteral("bin");
    const QString gen = demoGeneratorFor(bin);
    EXPECT_EQ(gen, bin + QStringLiteral("/quorvel-jvgen"));
    const QString command = demoCommand(gen, programFolderOf(bin, QString()));
    EXPECT_EQ(command, gen + QStringLiteral(" --demo"));
}

// The generator's errors name the folder and the system's reason, in the session's language.
TEST_F(Installed, TheDemoCommandThatCannotMakeItsFolderSaysWhy)
{
    TempDir home;
    ASSERT_TRUE(writeFileBytes(home.file(QStringLiteral("plain")), "x"));
    const struct Case {
        QString folder;
        int err;
    } cases[] = {
        {home.file(QStringLiteral("plain/quorvel/")), ENOTDIR},
        {home.file(QString(300, u'q') + u'/'), ENAMETOOLONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        QProcessEnvironment env = userEnvironment(home.path());
        env.insert(QStringLiteral("QUORVEL_HOME"), c.folder);
        const Ran demo = run(prefix() + QStringLiteral("bin/quorvel-jvgen"), {QStringLiteral("--demo")}, env);
        EXPECT_EQ(demo.exitCode, 1);
        if (japaneseSession(env)) {
            EXPECT_EQ(demo.out, QStringLiteral("quorvel-jvgen: フォルダー %1 を作成できません（%2）\n").arg(c.folder, sysReason(c.err)));
        } else {
            EXPECT_EQ(demo.out, QStringLiteral("quorvel-jvgen: cannot make the folder ") + c.folder + QStringLiteral(": ")
                                    + QString::fromLocal8Bit(std::strerror(c.err)) + u'\n');
        }
    }
}

// The version of every installed file that says one, and of the package, is the project's; the
// release day of the metainfo, the changelog and the manual pages is the project's too.
TEST_F(Installed, EveryFileSaysTheProjectsVersionAndReleaseDay)
{
    const QDate released = QDate::fromString(QStringLiteral(QV_RELEASE_DATE), Qt::ISODate);
    ASSERT_TRUE(released.isValid());
    const QLocale c = QLocale::c();
    const QString manualHeader = QStringLiteral("\"%1\" \"Quorvel " QV_VERSION "\" \"User Commands\"")
                                     .arg(c.toString(released, QStringLiteral("MMMM yyyy")));
    EXPECT_EQ(textLines(prefix() + QStringLiteral("share/man/man1/quorvel.1.gz")).first(),
              QStringLiteral(".TH QUORVEL 1 ") + manualHeader);
    EXPECT_EQ(textLines(prefix() + QStringLiteral("share/man/man1/quorvel-jvgen.1.gz")).first(),
              QStringLiteral(".TH QUORVEL\\-JVGEN 1 ") + manualHeader);
    EXPECT_TRUE(textLines(prefix() + QStringLiteral("share/metainfo/" QV_APP_ID ".metainfo.xml"))
                    .contains(QStringLiteral("    <release version=\"" QV_VERSION "\" date=\"" QV_RELEASE_DATE "\"/>")));
    const QStringList changelog = textLines(prefix() + QStringLiteral("share/doc/quorvel/changelog.gz"));
    EXPECT_TRUE(changelog.first().startsWith(QStringLiteral("quorvel (" QV_VERSION ") "))) << changelog.first().toStdString();
    const QString signature = changelog.filter(QRegularExpression(QStringLiteral("^ -- "))).value(0);
    EXPECT_TRUE(signature.endsWith(QStringLiteral("  ") + c.toString(released, QStringLiteral("ddd, dd MMM yyyy")) + QStringLiteral(" 00:00:00 +0000")))
        << signature.toStdString();
    // The package CPack makes.
    EXPECT_TRUE(textLines(QStringLiteral(QV_BUILD_DIR "/CPackConfig.cmake"))
                    .contains(QStringLiteral("set(CPACK_PACKAGE_VERSION \"" QV_VERSION "\")")));
}

} // namespace
