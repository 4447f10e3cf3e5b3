// The store's write session changes no byte of the store: a generated feed set up with and
// without it, then set up again over lines a user or a newer record changed meanwhile, gives the
// same store both ways; the second setup changes nothing but what the merge rules say. A setup
// killed at any point and run again gives the store of an uninterrupted one, also over a feed
// with the results history of its horses' careers and few files held; a full disk while
// the session writes its files back is reported and loses no line stored before the run. A power
// cut right after any key of a setup or an update leaves a store the next run makes whole.
#include "generator.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_settings.h"
#include "app/regist_state.h"
#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "platform/openfiles.h"
#include "store/glb_dclr.h"
#include "support/file_size_limit.h"
#include "support/store_tree.h"
#include "support/sync_fails.h"
#include "support/temp_store.h"
#include "support/together.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Puts value into field f of every `step`-th line of a store file.
void patchLines(const QString& path, int lineLen, int step, const Field& f, const QByteArray& value)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    for (qsizetype off = 0; off + lineLen <= bytes.size(); off += step * lineLen)
        bytes.replace(off + f.pos - 1, f.width, value);
    file.seek(0);
    file.write(bytes);
}

// The day after the newest race file of the feed in the program folder (yyyymmdd): a MakeDate
// after every record of the feed that a delivery of it can still have come with.
QByteArray dayAfterNewestRaceFile()
{
    QString newest;
    QDirIterator it(gExeDir + QStringLiteral("jvfeed/RACE/"), {QStringLiteral("*.txt")}, QDir::Files);
    while (it.hasNext())
        newest = std::max(newest, it.next().section(u'_', -1).left(14));
    const QByteArray day = QByteArray::number(storepath::dayAfterStamp(newest));
    EXPECT_EQ(day.size(), 8) << newest.toStdString();
    return day;
}

// What a user and newer records changed after the first setup: a mark in every runner line, and
// every second line of the first race month file dated after every record of the feed.
void changeStoredLines(const QString& dataDir, const Tree& t)
{
    static const Field userYoso = SE_Layout().field(QStringLiteral("UserYoso"));
    static const Field makeDate = RA_Layout().field(QStringLiteral("MakeDate"));
    for (const auto& [name, bytes] : t) {
        if (name.startsWith(QLatin1String("SE/")))
            patchLines(dataDir + name, SE_Layout().lineLen(), 1, userYoso, "A1");
    }
    const auto ra = std::find_if(t.begin(), t.end(), [](const auto& e) { return e.first.startsWith(QLatin1String("RA/")); });
    ASSERT_NE(ra, t.end());
    patchLines(dataDir + ra->first, RA_Layout().lineLen(), 2, makeDate, dayAfterNewestRaceFile());
}

// The first day of the generated feed's own period, and of its history when it has one.
const QDate kFeedFrom(2024, 5, 29);
const QDate kHistoryFrom(2024, 4, 27);

// Writes a feed of the days from..to (seed 11) into the folder `out`.
void writeFeed(const QString& out, QDate from, QDate to, bool history = false)
{
    jvgen::Options o;
    o.out = out;
    o.from = from;
    o.to = to;
    o.seed = 11;
    o.history = history;
    o.historyFrom = kHistoryFrom;
    jvgen::generateFeed(o);
}

// A setup of the whole feed from its first day `start` into dataDir through view, from a settings
// file of its own unless it resumes what an earlier setup left.
void runSetup(const QString& dataDir, RegistMemView& view, bool resume = false, const QDate& start = kFeedFrom)
{
    gDataDir = dataDir;
    makeRecordFolders(gDataDir);
    if (!resume) {
        QFile::remove(settingsFilePath());
        QFile::remove(storeprogress::recordPath(gDataDir));
    }
    LocalJVLink jv(gExeDir);
    ASSERT_EQ(jv.JVInit(QString()), 0);
    view.startDate = start;
    RegistRuns runs(jv, view);
    runs.beginRun(RegTab::Normal, 10);
    runs.Exc_DataSetup();
    QFile::remove(gDataDir + QStringLiteral("sdmkfin.sdt")); // the time the setup ended
}

// A setup with or without the session, which holds at most maxOpenFiles files.
void setup(const QString& dataDir, bool session, int maxOpenFiles = StoreWriteSession::DefaultFiles)
{
    StoreWriteSession::configure(session, maxOpenFiles);
    RegistMemView view;
    runSetup(dataDir, view);
    StoreWriteSession::configure(true);
    EXPECT_TRUE(gErrDataSpec.isEmpty()) << view.log(RegTab::Normal).join(u'\n').toStdString();
}

// The length of a store file's lines: up to its first LF.
qsizetype lineLength(const QByteArray& bytes)
{
    return bytes.indexOf('\n') + 1;
}

// A view that counts the records the setup takes, and ends the process as a kill does at the
// killAt-th, counted in the feed files whose names start with inFiles when that is given.
class KillingView : public RegistMemView {
public:
    explicit KillingView(qint64 killAt = 0, const QString& inFiles = QString()) : m_killAt(killAt), m_inFiles(inFiles) {}
    void setText(RegTab tab, RegText which, const QString& text) override
    {
        if (which == RegText::ReadFile)
            m_counting = text.startsWith(m_inFiles);
        if (which == RegText::ExecRecord && m_counting && ++records == m_killAt)
            ::raise(SIGKILL);
        RegistMemView::setText(tab, which, text);
    }
    qint64 records = 0;

private:
    qint64 m_killAt;
    QString m_inFiles;
    bool m_counting = true;
};

// The feed of the program folder `from` as it was at `stamp` (all of it where empty): the files
// delivered by then linked into that of the program folder `to`.
void feedAsAt(const QString& from, const QString& to, const QString& stamp = QString())
{
    const QString feed = from + QStringLiteral("jvfeed/");
    QDirIterator it(feed, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next().mid(feed.size());
        if (!stamp.isEmpty() && name.count(u'_') >= 2 && name.section(u'_', -1).left(14) > stamp)
            continue;
        const QString copy = to + QStringLiteral("jvfeed/") + name;
        QDir().mkpath(QFileInfo(copy).path());
        if (::link(QFile::encodeName(feed + name).constData(), QFile::encodeName(copy).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(feed + name, copy)) << name.toStdString();
        }
    }
}

// The suite's feeds of five days, alone or with a month of results (the history of its horses'
// careers) before them, each generated once for the suite's tests.
class RegistSession : public ::testing::Test {
protected:
    static void TearDownTestSuite() { s_feeds.clear(); }

    // Makes `home` the program folder, the feed linked in.
    void linkFeed(bool history = false)
    {
        std::unique_ptr<TempDir>& made = s_feeds[history];
        if (!made) {
            made = std::make_unique<TempDir>(memoryFolder());
            writeFeed(made->file(QStringLiteral("jvfeed/")), kFeedFrom, QDate(2024, 6, 2), history);
        }
        gExeDir = home.path();
        feedAsAt(made->path(), home.path());
    }

    // In memory: the setups sync every save, which then waits for no other program's writes.
    const TempDir home{memoryFolder()};

private:
    static std::map<bool, std::unique_ptr<TempDir>> s_feeds;
};
std::map<bool, std::unique_ptr<TempDir>> RegistSession::s_feeds;

TEST_F(RegistSession, AFeedSetUpWithAndWithoutTheSessionGivesTheSameStore)
{
    linkFeed();
    const QString plain = home.file(QStringLiteral("plain/"));
    const QString held = home.file(QStringLiteral("session/"));

    setup(plain, false);
    setup(held, true);
    const Tree first = tree(held);
    ASSERT_GT(first.size(), 100u);
    EXPECT_TRUE(tree(plain) == first);

    changeStoredLines(plain, first);
    changeStoredLines(held, first);
    const Tree changed = tree(held);
    setup(plain, false);
    setup(held, true, 8); // files closed and opened again while the run goes on

    const Tree second = tree(held);
    EXPECT_TRUE(tree(plain) == second);
    // Kept marks and newer lines, odds written over, training lines not stored twice: nothing
    // differs from the store before the second setup.
    for (const auto& [name, bytes] : changed) {
        const auto it = second.find(name);
        EXPECT_TRUE(it != second.end() && it->second == bytes) << name.toStdString();
    }
    EXPECT_EQ(second.size(), changed.size());
}

// The store with one line of its largest file changed where the setup writes it over: a setup
// over it writes back that file only, and replaces it whole.
Tree withOneLineChanged(Tree t, QString* changed)
{
    auto largest = t.begin();
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (it->second.size() > largest->second.size())
            largest = it;
    }
    QByteArray& bytes = largest->second;
    const qsizetype at = lineLength(bytes) - 3; // the last byte of the line's data
    bytes[at] = bytes[at] == '1' ? '2' : '1';
    *changed = largest->first;
    return t;
}

// Where a killed setup ends: SIGKILL at its killAt-th record (counted in the feed files whose
// names start with inFiles, when given), or SIGXFSZ at a write past fileLimit bytes (its default
// ends the process).
struct Kill {
    qint64 killAt = 0;
    QString inFiles = QString();
    rlim_t fileLimit = 0;
    bool inReplace = false; // the write cut short is that of the new file beside a replaced one
};

// A setup from `start` into dir in a child process that `kill` ends, then the setup again on the
// settings the killed one left, each holding at most maxOpenFiles files: the store must then be
// `reference`, with no broken line and no file left beside another.
void expectKilledSetupResumes(const QString& dir, const Kill& kill, const QDate& start, int maxOpenFiles,
                              const Tree& reference)
{
    const int status = inChild([&] {
        StoreWriteSession::configure(true, maxOpenFiles);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (kill.fileLimit > 0) {
            std::signal(SIGXFSZ, SIG_DFL); // the program ignores it: here it is the kill
            rlimit r{};
            ::getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = kill.fileLimit;
            ::setrlimit(RLIMIT_FSIZE, &r);
        }
        KillingView view(kill.killAt, kill.inFiles);
        runSetup(dir, view, false, start);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), kill.fileLimit > 0 ? SIGXFSZ : SIGKILL);
    if (kill.fileLimit > 0) {
        // The write was cut short: a file (appended to, or the new one beside a replaced file)
        // ends at the limit.
        const Tree killed = tree(dir);
        EXPECT_TRUE(std::any_of(killed.begin(), killed.end(), [&](const auto& e) {
            return rlim_t(e.second.size()) == kill.fileLimit
                && (!kill.inReplace || e.first.endsWith(QLatin1String(".new")));
        }));
    }

    KillingView again;
    StoreWriteSession::configure(true, maxOpenFiles);
    runSetup(dir, again, true, start);
    StoreWriteSession::configure(true);
    EXPECT_TRUE(gErrDataSpec.isEmpty()) << again.log(RegTab::Normal).join(u'\n').toStdString();
    expectSameTree(tree(dir), reference);
}

// A setup killed by a signal at a record, or in the middle of a write that a file-size limit
// cuts short, then run again on the settings the killed run left: the store is the one an
// uninterrupted setup makes.
TEST_F(RegistSession, ASetupKilledAnywhereAndRunAgainGivesTheUninterruptedStore)
{
    linkFeed();
    KillingView counting;
    runSetup(home.file(QStringLiteral("reference/")), counting);
    ASSERT_TRUE(gErrDataSpec.isEmpty());
    const Tree reference = tree(home.file(QStringLiteral("reference/")));
    const qint64 records = counting.records;
    ASSERT_GT(records, 1000);
    QString changedFile;
    const Tree changed = withOneLineChanged(reference, &changedFile);
    const rlim_t largest = rlim_t(reference.at(changedFile).size());

    const struct Case {
        const char* what;
        Kill kill;
        bool overStore; // over the store with one line changed, else into an empty one
    } cases[] = {
        {"killed at an early record", {.killAt = records / 10}, false},
        {"killed halfway", {.killAt = records / 2}, false},
        {"killed near the end", {.killAt = records - 20}, false},
        {"killed appending lines", {.fileLimit = 64 << 10}, false},
        {"killed replacing a file", {.fileLimit = largest / 2, .inReplace = true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = home.file(QString::fromLatin1(c.what).replace(u' ', u'-') + u'/');
        if (c.overStore)
            writeTree(changed, dir);
        expectKilledSetupResumes(dir, c.kill, kFeedFrom, StoreWriteSession::DefaultFiles, reference);
    }
}

// The same over a feed that delivers a month of results (the history of its horses' careers)
// before its five days, set up from the history's first day, with at most 24 files held: the
// horses' index files are let go, taken back, changed and replaced while the run goes on, and a
// kill anywhere among those steps still resumes to the store of an uninterrupted setup (made with
// the usual caps).
TEST_F(RegistSession, ASetupOfAFeedWithItsHistoryKilledAnywhereResumesToTheUninterruptedStore)
{
    linkFeed(true);
    KillingView counting;
    runSetup(home.file(QStringLiteral("reference/")), counting, false, kHistoryFrom);
    ASSERT_TRUE(gErrDataSpec.isEmpty());
    const Tree reference = tree(home.file(QStringLiteral("reference/")));
    const struct Case {
        const char* what;
        Kill kill;
    } cases[] = {
        {"killed in the history", {.killAt = 200, .inFiles = QStringLiteral("SE_20240512")}},
        {"killed after the history", {.killAt = 200, .inFiles = QStringLiteral("SE_20240602")}},
        {"killed writing a file back", {.fileLimit = 128 << 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectKilledSetupResumes(home.file(QString::fromLatin1(c.what).replace(u' ', u'-') + u'/'), c.kill,
                                 kHistoryFrom, 24, reference);
    }
}

// A normal update of dataDir over the feed of the program folder, through view.
void runUpdate(const QString& dataDir, RegistMemView& view)
{
    gDataDir = dataDir;
    LocalJVLink jv(gExeDir);
    ASSERT_EQ(jv.JVInit(QString()), 0);
    RegistRuns runs(jv, view);
    runs.beginRun(RegTab::Normal, 10);
    runs.Exc_DataUpdate();
}

QStringList shown(const RegistMemView& view)
{
    QStringList out;
    for (const RegistMemView::Message& m : view.messages)
        out << m.text;
    return out;
}

// The computer's clock behind the service's stamps, by days or by years: a setup makes the store
// the clock right makes, the update after it reads what that one reads (the special registrations
// delivered since the setup's start: those of the races of its second week, not those delivered
// before) and tells no key damaged, and the next update reads nothing again.
TEST_F(RegistSession, AStoreSetUpWithTheClockBehindTheServiceIsTheOneTheClockRightMakes)
{
    gExeDir = home.path();
    writeFeed(home.file(QStringLiteral("jvfeed/")), kFeedFrom, kFeedFrom.addDays(11));
    // After the special registrations of the first week's races were delivered, before the second's.
    const QDate start = kFeedFrom.addDays(-7);
    const struct {
        const char* what;
        QDateTime now;
    } cases[] = {
        {"the clock right", QDateTime(QDate(2024, 6, 20), QTime(9, 0))},
        {"the clock days behind", QDateTime(kFeedFrom.addDays(1), QTime(12, 0))},
        {"the clock years behind", QDateTime(QDate(2021, 3, 1), QTime(8, 0))},
    };
    Tree reference;
    int referenceRead = -1;
    QStringList referenceShown;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const appclock::FixedNow now(c.now);
        const QString dir = home.file(QString::fromLatin1(c.what).replace(u' ', u'-') + u'/');
        // The training kinds skipped: the feed has none after its first day.
        gDataDir = dir;
        makeRecordFolders(dir);
        QFile::remove(settingsFilePath());
        for (const char* skip : {"SLOP_skip", "WOOD_skip"})
            umadb::write(QString::fromLatin1(skip), QStringLiteral("1"));
        RegistMemView setupView;
        runSetup(dir, setupView, true, start);
        ASSERT_EQ(shown(setupView), QStringList{QStringLiteral("セットアップ処理が完了しました")})
            << setupView.log(RegTab::Normal).join(u'\n').toStdString();

        RegistMemView first;
        runUpdate(dir, first);
        const int read = gReadFileTotal;
        RegistMemView second;
        runUpdate(dir, second);

        for (const RegistMemView* v : {&first, &second})
            EXPECT_TRUE(v->log(RegTab::Normal).filter(QStringLiteral("壊れて")).isEmpty())
                << v->log(RegTab::Normal).join(u'\n').toStdString();
        EXPECT_EQ(gReadFileTotal, 0) << second.log(RegTab::Normal).join(u'\n').toStdString();
        EXPECT_EQ(shown(second), QStringList{QStringLiteral("最新のデータが登録されています")});
        const Tree store = tree(dir);
        if (reference.empty()) {
            reference = store;
            referenceRead = read;
            referenceShown = shown(first);
            // The special registrations are first read by the update: their file is compared too.
            ASSERT_GT(read, 0) << first.log(RegTab::Normal).join(u'\n').toStdString();
            ASSERT_TRUE(std::any_of(store.begin(), store.end(), [](const auto& e) { return e.first.startsWith(u"TK/"); }));
            continue;
        }
        EXPECT_EQ(read, referenceRead) << first.log(RegTab::Normal).join(u'\n').toStdString();
        EXPECT_EQ(shown(first), referenceShown);
        expectSameTree(store, reference);
    }
}

// A setup of a feed with its history in a process whose hard open-file limit is low: the session
// holds the horses' index files as under a high limit (their descriptors go, not their bytes), so
// it writes its files back as often as there, and gives the same store; the log says the limit is
// low.
TEST_F(RegistSession, ASetupUnderALowOpenFileLimitWritesItsFilesAsOftenAsUnderAHighOne)
{
    linkFeed(true);
    const QString lowLine = QStringLiteral("  開けるファイル数の上限が低く設定されています：64");
    RegistMemView high;
    const quint64 changes = storeChangeCount();
    runSetup(home.file(QStringLiteral("high/")), high, false, kHistoryFrom);
    const quint64 writes = storeChangeCount() - changes;
    ASSERT_TRUE(gErrDataSpec.isEmpty());
    if (openfiles::share() >= StoreWriteSession::DefaultFiles) {
        EXPECT_FALSE(high.log(RegTab::Normal).contains(lowLine));
    }
    const QString low = home.file(QStringLiteral("low/"));
    const int status = inChild([&] {
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 8;
        RegistMemView view;
        const quint64 start = storeChangeCount();
        runSetup(low, view, false, kHistoryFrom);
        return (gErrDataSpec.isEmpty() ? 0 : 1) | (storeChangeCount() - start == writes ? 0 : 2)
            | (view.log(RegTab::Normal).contains(lowLine) ? 0 : 4);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the setup failed, 2: files written back more often, 4: no log line";
    EXPECT_TRUE(tree(low) == tree(home.file(QStringLiteral("high/"))));
}

// A disk that fills while the session writes its files back (a file-size limit, its signal
// ignored, in a child process): the run reports the failure, and every file keeps every line it
// held before the run. The limit falls inside the line the second largest file needs appended,
// so that write is cut short; the largest needs a line changed, so it is replaced whole.
TEST_F(RegistSession, AFullDiskInAWriteBackIsReportedAndLosesNoStoredLine)
{
    linkFeed();
    const QString dir = home.file(QStringLiteral("store/"));
    RegistMemView first;
    runSetup(dir, first);
    ASSERT_TRUE(gErrDataSpec.isEmpty());

    // Every file lacks its last line (the setup adds it again), and the largest has one changed.
    QString largest;
    Tree before = withOneLineChanged(tree(dir), &largest);
    for (auto& [name, bytes] : before) {
        if (bytes.size() > lineLength(bytes))
            bytes.chop(lineLength(bytes));
    }
    QDir(dir).removeRecursively();
    writeTree(before, dir);
    QString second;
    for (const auto& [name, bytes] : before) {
        if (name != largest && (second.isEmpty() || bytes.size() > before.at(second).size()))
            second = name;
    }
    const rlim_t limit = rlim_t(before.at(second).size() + lineLength(before.at(second)) / 2);

    const int status = inChild([&] {
        const FileSizeLimit full(limit);
        RegistMemView view;
        runSetup(dir, view);
        const bool reported = std::any_of(view.messages.begin(), view.messages.end(), [](const auto& m) {
            return m.text.startsWith(QStringLiteral("データの書き込みに失敗したため、処理を中止します。"));
        });
        return reported && !gErrDataSpec.isEmpty() ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure is reported";

    const Tree after = tree(dir);
    for (const auto& [name, bytes] : before) {
        if (name == QFileInfo(storeprogress::recordPath(dir)).fileName())
            continue; // no store lines: how far the run got
        SCOPED_TRACE(name.toStdString());
        const auto it = after.find(name);
        ASSERT_TRUE(it != after.end());
        EXPECT_TRUE(it->second.startsWith(bytes));
        EXPECT_EQ(it->second.size() % lineLength(bytes), 0);
        if (name == largest || name == second) {
            EXPECT_EQ(it->second, bytes);
        }
    }
    for (const auto& [name, bytes] : after)
        EXPECT_TRUE(before.count(name)) << "a file left beside: " << name.toStdString();
}

// A weekend of races: the feed of the power cuts.
const QDate kWeekend(2024, 6, 1);

// The file system a program folder lies on: `kind` as fstatfs reports it (0: a local disk; see
// OtherFileSystem), for the store alone where `storeOnly` (the settings file on a local disk).
struct FileSystem {
    const char* what;
    long kind;
    bool storeOnly;
};

// What a run on a device that a power cut may stop left: the disk right after each save of a key
// into the data folder's record, and the syncs the run made there.
struct Cut {
    std::vector<PowerCut::Picture> pictures;
    int syncs = 0;
};

// A setup from the weekend's first day, or an update, with the settings file and the store in the
// program folder `dir`, from the feed of the program folder `feedHome`, on a device of the file
// system `fs` whose syncs reach no disk: modelled for `cut` where that is given (its pictures read
// the whole store at each key).
void registerInto(const QString& dir, const QString& feedHome, bool update, const FileSystem& fs = {"local", 0, false},
                  Cut* cut = nullptr)
{
    gExeDir = dir;
    gDataDir = dir + QStringLiteral("data/");
    // A device is of one kind: what an earlier run left unsynced, in another folder of this one,
    // goes to the disk before this folder turns into another file system.
    StoreWriteSession::writeBackActive();
    std::optional<OtherFileSystem> other;
    QDir().mkpath(gDataDir); // made at the program's start (on another disk: the disk's own folder)
    if (fs.kind)
        other.emplace(fs.storeOnly ? gDataDir : dir, fs.kind);
    std::optional<PowerCut> device;
    std::optional<SyncsSkipped> unmodelled;
    if (cut)
        device.emplace(dir, gDataDir);
    else
        unmodelled.emplace(dir);
    makeRecordFolders(gDataDir);
    LocalJVLink jv(feedHome);
    EXPECT_EQ(jv.JVInit(QString()), 0);
    RegistMemView view;
    view.startDate = kWeekend;
    RegistRuns runs(jv, view);
    runs.beginRun(RegTab::Normal, 10);
    if (update)
        runs.Exc_DataUpdate();
    else
        runs.Exc_DataSetup();
    EXPECT_TRUE(gErrDataSpec.isEmpty()) << view.log(RegTab::Normal).join(u'\n').toStdString();
    if (cut)
        *cut = {device->pictures(), device->syncs()};
}

// The store of a program folder, without the time the setup ended.
Tree storeOf(const QString& dir)
{
    Tree t = tree(dir + QStringLiteral("data/"));
    t.erase(QStringLiteral("sdmkfin.sdt"));
    return t;
}

// The stamps of the store's files in a program folder's.
PowerCut::Stamps storeIn(const PowerCut::Stamps& folder)
{
    PowerCut::Stamps t;
    for (const auto& [name, stamp] : folder) {
        if (name.startsWith(QLatin1String("data/")))
            t.emplace(name, stamp);
    }
    return t;
}

// A power cut right after any key's save of a setup or of an update, on a local disk, a FUSE mount,
// a CIFS share, or a FAT or NTFS disk holding the store (whose sync of the whole file system
// flushes no cache), the key saved in the store's record: the disk then holds what was
// synced, and the setup resumed, or the next update, makes the store of the runs that were not
// cut, byte for byte. The setup leaves out the training data, as the program first proposes; the
// update brings the results of the weekend's second day. On a FAT or NTFS disk a run costs at
// most a sync more for each of a local disk's, not one for each file.
TEST(RegistPowerCut, AStoreCutRightAfterAnyKeyIsMadeWholeByTheNextRun)
{
    TempDir home(memoryFolder()); // the cases write gigabytes in all: none waits for the disk
    writeFeed(home.file(QStringLiteral("full/jvfeed/")), kWeekend, kWeekend.addDays(1));
    const QString full = home.file(QStringLiteral("full/")), early = home.file(QStringLiteral("early/"));
    feedAsAt(full, early, QStringLiteral("20240602120000")); // before the second day's results

    const Tree fresh{{QStringLiteral("quorvel.ini"), "[UMA_DB]\r\nSLOP_skip=1\r\nWOOD_skip=1\r\n"}};
    const QString setUp = home.file(QStringLiteral("set-up/")), updated = home.file(QStringLiteral("updated/"));
    writeTree(fresh, setUp);
    registerInto(setUp, early, false);
    const Tree afterSetup = tree(setUp);
    writeTree(afterSetup, updated);
    registerInto(updated, full, true);
    ASSERT_NE(storeOf(updated), storeOf(setUp));

    const struct {
        const char* what;
        bool update;
        QString feedHome;
        Tree before; // the program folder before the run
        Tree store;  // what the uninterrupted run makes
    } runs[] = {
        {"setup", false, early, fresh, storeOf(setUp)},
        {"update", true, full, afterSetup, storeOf(updated)},
    };
    const FileSystem fileSystems[] = {{"local", 0, false},
                                      {"FUSE", OtherFileSystem::Fuse, false},
                                      {"CIFS", OtherFileSystem::Cifs, false},
                                      {"vfat", OtherFileSystem::Vfat, true},
                                      {"ntfs3", OtherFileSystem::Ntfs3, true}};
    std::vector<int> localSyncs(std::size(runs));
    for (const auto& fs : fileSystems) {
        for (const auto& c : runs) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(fs.what);
            const QString dir = home.file(QStringLiteral("%1-%2-cut/").arg(QLatin1String(c.what), QLatin1String(fs.what)));
            writeTree(c.before, dir);
            Cut cut;
            registerInto(dir, c.feedHome, c.update, fs, &cut);
            const std::vector<PowerCut::Picture>& pictures = cut.pictures;
            ASSERT_GT(pictures.size(), 3u);
            if (!fs.kind) {
                localSyncs[&c - runs] = cut.syncs;
            } else if (fs.storeOnly) {
                EXPECT_LE(cut.syncs, 2 * localSyncs[&c - runs] + 20);
            }
            for (size_t k = 0; k < pictures.size(); ++k) {
                // Of the keys saved while the run changed no store file, the first and the last,
                // which claims the most.
                const PowerCut::Stamps store = storeIn(pictures[k].files);
                if (k > 0 && k + 1 < pictures.size() && store == storeIn(pictures[k - 1].files)
                    && store == storeIn(pictures[k + 1].files))
                    continue;
                SCOPED_TRACE(k);
                const QString again = home.file(
                    QStringLiteral("%1-%2-after-key-%3/").arg(QLatin1String(c.what), QLatin1String(fs.what)).arg(k));
                writeTree(pictures[k].held, again);
                registerInto(again, c.feedHome, c.update, fs);
                expectSameTree(storeOf(again), c.store);
                // Gone once checked: the cases write gigabytes in all.
                QDir(again).removeRecursively();
            }
            QDir(dir).removeRecursively();
        }
    }
}

} // namespace
