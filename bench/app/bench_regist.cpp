// Registration benchmark: a setup through the read loop and the record dispatch (in-memory
// view, local stand-in) over a feed of a year, against the time of merely reading the same feed
// files, once with the store's write session and once without, each into a store of its own.
// Prints per phase records per second, the ratio to the reading, user and system CPU seconds,
// store files opened and peak memory added; the time per data spec; whether the two stores are
// byte for byte the same. The setup ends with the full track-condition pass: its races per second
// and share of the setup, and the pass once more on its own against reading the race and runner
// files it reads.
//
// The reading is measured three ways: in a process of its own (this program started again with
// --only read, so the allocator holds nothing from earlier work: the figure the setup's CPU is
// compared with), then twice in this process (the second pass warm); each with its page faults.
//
// After each setup, what it did to the disk against the store it made: bytes written (every
// write of the process) and their ratio to the store's size, its syncs (fdatasync, fsync and
// syncfs calls), files opened and their ratio to the store's files; CPU a record and the
// process's peak resident memory. With --week the setup leaves out the feed's last week, which
// an update then brings, timed and counted the same way.
//
//   bench_regist [weeks]           a generated feed of that many weeks from 2024-01-01 (default 52)
//     --history                    the generated feed with the results history of its horses'
//                                  careers (as jvgen writes it), set up from its first day
//     --feed DIR                   read the feed in DIR instead (e.g. jvgen --out DIR ...)
//     --start yyyymmdd             the setup's first day (default 20240101; a jvgen feed with its
//                                  history: the day jvgen names)
//     --keep DIR                   keep the store set up with the session in DIR (made afresh)
//     --compare DIR                compare the session's store with a store kept earlier
//     --no-plain                   leave out the setup without the session
//     --cap MIB                    the session's cap in MiB (default: the store's)
//     --files N                    the session's cap in open files (default: the store's)
//     --only read|setup            one reading pass, or only the setup with the session (for
//                                  strace -c -f and /usr/bin/time -v)
//     --week                       the setup without the files the feed delivered in its last
//                                  seven days (by their time stamps), then an update with them
//     --fat                        every file system taken for vfat (whose own sync flushes no
//                                  disk cache): the syncs of a FAT, exFAT or NTFS disk
//     --rebuild DIR                only the full track-condition pass over the store kept in DIR
//                                  (its track files made anew in place), against reading its files
#include "bench_cpu.h"
#include "../sync_count.h"
#include "generator.h"

#include "app/babadata.h"
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_datakinds.h"
#include "app/regist_state.h"
#include "platform/jvlink_local.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

using synccount::Syncs;

namespace {
std::atomic<bool> g_fat{false}; // --fat
}

// With --fat every file system is vfat's, as the program sees it.
extern "C" int fstatfs(int fd, struct statfs* buf) noexcept
{
    const int r = reinterpret_cast<int (*)(int, struct statfs*)>(::dlsym(RTLD_NEXT, "fstatfs"))(fd, buf);
    if (r == 0 && g_fat.load())
        buf->f_type = MSDOS_SUPER_MAGIC;
    return r;
}

namespace {

// Memory of the process in MiB from /proc/self/status: "VmRSS:" now, "VmHWM:" the peak.
double statusMiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// How much a phase adds to the memory the process holds when it begins: the peak is reset to the
// resident size at the start, and the growth is the peak at the end less that size.
class PeakGrowth {
public:
    PeakGrowth()
    {
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        if (f.open(QIODevice::WriteOnly))
            f.write("5");
        m_start = statusMiB("VmRSS:");
    }
    double mib() const { return statusMiB("VmHWM:") - m_start; }

private:
    double m_start = 0;
};

// Wall time, CPU time, store files opened and memory added over one phase.
class Phase {
public:
    Phase() : m_cpu(Cpu::now()), m_opened(storeFilesOpened()) { m_clock.start(); }
    void print(const char* name, qint64 records, double readSecs = 0, const char* unit = "records") const
    {
        const Cpu cpu = Cpu::now() - m_cpu;
        const double wall = m_clock.nsecsElapsed() / 1e9;
        std::printf("%-16s %7.2f s  %8.0f %s/s", name, wall, records / wall, unit);
        if (readSecs > 0)
            std::printf("  %5.2f x reading", wall / readSecs);
        std::printf("  user %6.2f s  sys %6.2f s  %8lld files opened  memory +%.1f MiB\n", cpu.user, cpu.sys,
                    storeFilesOpened() - m_opened, m_memory.mib());
    }
    double wall() const { return m_clock.nsecsElapsed() / 1e9; }
    Cpu cpu() const { return Cpu::now() - m_cpu; }

private:
    PeakGrowth m_memory;
    Cpu m_cpu;
    qint64 m_opened = 0;
    QElapsedTimer m_clock;
};

// The files of a tree (relative names) with their bytes compared: the first difference, or empty.
QString firstDifference(const QString& a, const QString& b)
{
    QStringList names;
    for (const QString& root : {a, b}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next().mid(root.size());
    }
    names.removeDuplicates();
    for (const QString& n : std::as_const(names)) {
        if (n == u"sdmkfin.sdt")
            continue;
        QFile fa(a + n), fb(b + n);
        if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.readAll() != fb.readAll())
            return n;
    }
    return QString();
}

// The setup's view: notes when each data spec begins.
class BenchView : public RegistMemView {
public:
    void setText(RegTab tab, RegText which, const QString& text) override
    {
        if (which == RegText::Kind && !text.isEmpty() && text != current) {
            current = text;
            marks.push_back({text, clock.nsecsElapsed()});
        }
        records += which == RegText::ExecRecord;
        RegistMemView::setText(tab, which, text);
    }
    QString current;
    qint64 records = 0; // records dispatched
    std::vector<std::pair<QString, qint64>> marks;
    QElapsedTimer clock;
};

struct Args {
    int weeks = 52;
    QString feed;    // a feed folder of its own, else one is generated
    QString keep;    // where the session's store is kept
    QString compare; // a store kept earlier, compared with the session's
    QString only;    // "read" or "setup"
    QString rebuild; // a store kept earlier, whose track files the full pass makes anew alone
    QDate start{2024, 1, 1}; // the setup's first day
    bool history = false;    // the generated feed with its history
    bool week = false;       // the setup without the last week, then an update with it
    bool plain = true;
    qint64 capBytes = StoreWriteSession::DefaultMaxBytes;
    int capFiles = StoreWriteSession::DefaultFiles;
};

Args parseArgs(const QStringList& a)
{
    Args r;
    for (qsizetype i = 1; i < a.size(); ++i) {
        const QString& s = a[i];
        const QString next = i + 1 < a.size() ? a[i + 1] : QString();
        if (s == u"--feed")
            r.feed = QDir(next).absolutePath() + u'/', ++i;
        else if (s == u"--keep")
            r.keep = QDir(next).absolutePath() + u'/', ++i;
        else if (s == u"--compare")
            r.compare = QDir(next).absolutePath() + u'/', ++i;
        else if (s == u"--rebuild")
            r.rebuild = QDir(next).absolutePath() + u'/', ++i;
        else if (s == u"--only")
            r.only = next, ++i;
        else if (s == u"--start")
            r.start = QDate::fromString(next, QStringLiteral("yyyyMMdd")), ++i;
        else if (s == u"--no-plain")
            r.plain = false;
        else if (s == u"--history")
            r.history = true;
        else if (s == u"--week")
            r.week = true;
        else if (s == u"--fat")
            g_fat = true;
        else if (s == u"--cap")
            r.capBytes = qint64(next.toInt()) << 20, ++i;
        else if (s == u"--files")
            r.capFiles = next.toInt(), ++i;
        else
            r.weeks = std::max(1, s.toInt());
    }
    return r;
}

// Read and write system calls and bytes written by the process so far, from /proc/self/io.
struct IoCount {
    qint64 reads = 0, writes = 0, bytesWritten = 0;
};
IoCount ioCount()
{
    QFile f(QStringLiteral("/proc/self/io"));
    IoCount c;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            const qint64 v = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            if (line.startsWith("syscr:"))
                c.reads = v;
            else if (line.startsWith("syscw:"))
                c.writes = v;
            else if (line.startsWith("wchar:"))
                c.bytesWritten = v;
        }
    }
    return c;
}

// The files under a folder and their bytes.
std::pair<qint64, qint64> treeSize(const QString& root)
{
    qint64 files = 0, bytes = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++files;
        bytes += it.fileInfo().size();
    }
    return {files, bytes};
}

// One pass of reading every data spec the setup opens, from the same start times.
struct ReadPass {
    qint64 records = 0;
    double wall = 0;
    Cpu cpu;
    long faults = 0;
};

ReadPass readFeed(const QString& home, const QDate& from)
{
    const QString start = from.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("000000");
    LocalJVLink reader(home);
    reader.JVInit(QString());
    ReadPass p;
    const long faults = minorFaults();
    const Cpu cpu = Cpu::now();
    QElapsedTimer clock;
    clock.start();
    QByteArray buff;
    QString last, filename;
    for (const RegistSpec& s : registSpecs()) {
        if (QByteArray(s.spec) == "TOKU")
            continue;
        int readcount = 0, downloadcount = 0, size = 85000;
        reader.JVOpen(QString::fromLatin1(s.spec), s.from1986 ? QStringLiteral("19860101000000") : start, 4, readcount,
                      downloadcount, last);
        for (int rc; (rc = reader.JVRead(buff, size, filename)) != 0;)
            p.records += rc > 0;
        reader.JVClose();
    }
    p.wall = clock.nsecsElapsed() / 1e9;
    p.cpu = Cpu::now() - cpu;
    p.faults = minorFaults() - faults;
    return p;
}

void printRead(const char* name, const ReadPass& p)
{
    std::printf("%-24s %7.2f s  %8.0f records/s  user %6.2f s  sys %6.2f s  %8ld page faults\n", name, p.wall,
                p.records / p.wall, p.cpu.user, p.cpu.sys, p.faults);
}

// The reading pass in a process of its own: this program started again with --only read.
ReadPass freshRead(const QString& feed, const QDate& from)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--feed"), feed, QStringLiteral("--only"),
                                                          QStringLiteral("read"), QStringLiteral("--start"),
                                                          from.toString(QStringLiteral("yyyyMMdd"))});
    child.waitForFinished(-1);
    ReadPass p;
    const QList<QByteArray> v = child.readAllStandardOutput().trimmed().split(' ');
    if (v.size() == 6 && v[0] == "read-pass") {
        p.records = v[1].toLongLong();
        p.wall = v[2].toDouble();
        p.cpu = {v[3].toDouble(), v[4].toDouble()};
        p.faults = v[5].toLong();
    }
    return p;
}

// A program folder whose stand-in serves `feed`.
void useFeed(const QString& home, const QString& feed)
{
    LocalJVLinkSettings s;
    s.feed = feed;
    LocalJVLink::saveSettings(home + QStringLiteral("jvlink.ini"), s);
}

// The feed's files delivered before the last seven days of its time stamps, linked (or copied)
// into `to`: the feed as a setup a week before its end saw it.
void feedWithoutLastWeek(const QString& feed, const QString& to)
{
    // A data file's time stamp: the last part of its name; other files have none.
    const auto stampOf = [](const QString& name) {
        const QString stamp = name.section(u'_', -1).left(14);
        return name.endsWith(QLatin1String(".txt")) && name.count(u'_') >= 2 ? stamp : QString();
    };
    QStringList files;
    QString newest;
    QDirIterator it(feed, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next().mid(feed.size());
        newest = std::max(newest, stampOf(files.last()));
    }
    const QString cut = QDateTime::fromString(newest, QStringLiteral("yyyyMMddHHmmss"))
                            .addDays(-7)
                            .toString(QStringLiteral("yyyyMMddHHmmss"));
    for (const QString& f : std::as_const(files)) {
        if (stampOf(f) > cut)
            continue;
        QDir().mkpath(QFileInfo(to + f).path());
        if (::link(QFile::encodeName(feed + f).constData(), QFile::encodeName(to + f).constData()) != 0)
            QFile::copy(feed + f, to + f);
    }
}

// What a phase of registration did: wall and CPU time, syncs, bytes written.
void printDiskWork(const char* name, const Phase& phase, const Syncs& syncs, qint64 written)
{
    const Cpu cpu = phase.cpu();
    std::printf("    %s: %.2f s wall, user %.2f s, sys %.2f s; %ld fdatasync, %ld fsync, %ld syncfs; written %.1f MB\n",
                name, phase.wall(), cpu.user, cpu.sys, syncs.calls[0], syncs.calls[1], syncs.calls[2],
                written / 1e6);
}

} // namespace

// The full track-condition pass on its own over the store in dataDir (held as the program holds
// it), against reading once the race month file and the day's runner file of every race it
// rebuilds, and against reading every race and runner file once; the memory each phase adds.
void rebuildPass(const QString& dataDir)
{
    gDataDir = dataDir;
    storeprogress::anchor(gDataDir);
    QStringList raceFiles, runnerFiles;
    Get_FileList(gDataDir + QStringLiteral("RA/"), raceFiles, QString(), true);
    Get_FileList(gDataDir + QStringLiteral("SE/"), runnerFiles, QString(), true);
    qint64 races = 0, bytes = 0;
    const Phase perRace;
    for (const QString& path : std::as_const(raceFiles)) {
        if (!path.endsWith(QLatin1String("0.sdt")))
            continue;
        forEachLine(readStoreFile(path), [&](const char* p, qsizetype n) {
            const QByteArray line(p, n);
            if (Get_RA_FieldA(line, QStringLiteral("DataKubun")) != "7")
                return true;
            auto f = [&line](const char* name) { return QString::fromLatin1(Get_RA_FieldA(line, QLatin1String(name))); };
            bytes += readStoreFile(Mk_RA_Path(f("Year"), f("MonthDay"), f("JyoCD"))).size();
            bytes += readStoreFile(Mk_SE_Path(f("Year"), f("MonthDay"), f("JyoCD"))).size();
            ++races;
            return true;
        });
    }
    const double perRaceSecs = perRace.wall();
    perRace.print("read per race", races, 0, "races");
    const Phase whole;
    for (const QStringList* files : {&raceFiles, &runnerFiles}) {
        for (const QString& path : *files)
            bytes += readStoreFile(path).size();
    }
    const double wholeSecs = whole.wall();
    whole.print("read each once", races, 0, "races");
    const Phase pass;
    const Syncs syncs = Syncs::now();
    Upd_BB_All();
    const double passSecs = pass.wall();
    pass.print("Upd_BB_All", gBBRaceCnt, 0, "races");
    const Syncs made = Syncs::now() - syncs;
    std::printf("Upd_BB_All: %.1f x reading per race, %.1f x reading each file once (%lld bytes read); "
                "syncs %ld fdatasync, %ld fsync, %ld syncfs\n",
                passSecs / perRaceSecs, passSecs / wholeSecs, bytes, made.calls[0], made.calls[1], made.calls[2]);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Args args = parseArgs(app.arguments());

    QTemporaryDir home;
    gExeDir = home.path() + u'/';
    if (!args.rebuild.isEmpty()) {
        rebuildPass(args.rebuild);
        std::printf("peak resident %.1f MiB\n", statusMiB("VmHWM:"));
        return 0;
    }
    QString feed = args.feed;
    if (feed.isEmpty()) {
        jvgen::Options o;
        o.out = gExeDir + QStringLiteral("jvfeed/");
        o.from = QDate(2024, 1, 1);
        o.to = o.from.addDays(args.weeks * 7 - 1);
        o.seed = 1;
        o.history = args.history;
        if (args.history)
            args.start = jvgen::historyStart(o.from);
        QElapsedTimer t;
        t.start();
        const jvgen::FeedSummary summary = jvgen::generateFeed(o);
        std::printf("feed: %d weeks, %zu races, %lld records in %d files, %.1f MB, written in %.1f s\n", args.weeks,
                    summary.races.size(), summary.records, summary.files, summary.bytes / 1e6,
                    t.nsecsElapsed() / 1e9);
        feed = o.out;
    }
    useFeed(gExeDir, feed);

    if (args.only == u"read") {
        const ReadPass p = readFeed(gExeDir, args.start);
        std::printf("read-pass %lld %.4f %.4f %.4f %ld\n", p.records, p.wall, p.cpu.user, p.cpu.sys, p.faults);
        return 0;
    }

    // Reading alone: in a process of its own, then twice in this one (not for the setup alone,
    // whose process then measures nothing else).
    ReadPass fresh, warm;
    if (args.only.isEmpty()) {
        fresh = freshRead(feed, args.start);
        printRead("read, own process", fresh);
        printRead("read, this process", readFeed(gExeDir, args.start));
        warm = readFeed(gExeDir, args.start);
        printRead("read, this process again", warm);
    }

    // The setup (read loop, dispatch, copy routines and store writers) into a store of its own,
    // from a settings file of its own.
    bool failed = false;
    // With --week the setup reads the feed without its last week, which the update then brings.
    const QString weekless = gExeDir + QStringLiteral("feed without its last week/");
    if (args.week)
        feedWithoutLastWeek(feed, weekless);
    auto setup = [&](const QString& dataDir, const char* name, bool session) {
        gDataDir = dataDir;
        makeRecordFolders(gDataDir);
        storeprogress::anchor(gDataDir); // held as the program's start holds it
        QFile::remove(settingsFilePath());
        StoreWriteSession::configure(session, args.capFiles, args.capBytes);
        useFeed(gExeDir, args.week ? weekless : feed);
        LocalJVLink jv(home.path());
        jv.JVInit(QString());
        BenchView view;
        view.startDate = args.start;
        RegistRuns runs(jv, view);
        runs.beginRun(RegTab::Normal, 10);
        const IoCount io = ioCount();
        const Syncs syncs = Syncs::now();
        const qint64 opened = storeFilesOpened();
        const Phase phase;
        view.clock.start();
        runs.Exc_DataSetup();
        phase.print(name, view.records, warm.wall);
        printDiskWork("setup", phase, Syncs::now() - syncs, ioCount().bytesWritten - io.bytesWritten);
        const IoCount ioAfter = ioCount();
        const Cpu cpu = phase.cpu();
        const qint64 records = std::max<qint64>(view.records, 1);
        std::printf("    CPU %.2f s (%.1f us a record)", cpu.user + cpu.sys, 1e6 * (cpu.user + cpu.sys) / records);
        if (fresh.records > 0)
            std::printf(" = %.2f x the reading CPU of a process of its own (%.2f s)", (cpu.user + cpu.sys)
                        / (fresh.cpu.user + fresh.cpu.sys), fresh.cpu.user + fresh.cpu.sys);
        std::printf("; read calls %lld, write calls %lld (%.3f a record)\n", ioAfter.reads - io.reads,
                    ioAfter.writes - io.writes, double(ioAfter.reads - io.reads + ioAfter.writes - io.writes) / records);
        const auto [files, bytes] = treeSize(dataDir);
        const qint64 written = ioAfter.bytesWritten - io.bytesWritten;
        const qint64 opens = storeFilesOpened() - opened;
        std::printf("    store %lld files, %.1f MB; written %.1f MB = %.2f x the store; "
                    "%lld files opened = %.2f x the store's files; peak resident %.1f MiB\n",
                    files, bytes / 1e6, written / 1e6, double(written) / std::max<qint64>(bytes, 1), opens,
                    double(opens) / std::max<qint64>(files, 1), statusMiB("VmHWM:"));
        view.marks.push_back({QString(), view.clock.nsecsElapsed()});
        for (size_t i = 0; i + 1 < view.marks.size(); ++i) {
            std::printf("    %-24s %7.2f s\n", qPrintable(view.marks[i].first),
                        (view.marks[i + 1].second - view.marks[i].second) / 1e9);
        }
        for (const RegistMemView::Message& m : view.messages)
            std::printf("    box: %s\n", qPrintable(m.text));
        for (size_t i = 0; i + 1 < view.marks.size(); ++i) {
            if (view.marks[i].first != QStringLiteral("馬場ﾃﾞｰﾀ 更新"))
                continue;
            const double secs = (view.marks[i + 1].second - view.marks[i].second) / 1e9;
            std::printf("    track-condition pass: %d races, %.0f races/s, %.1f %% of the setup\n", gBBRaceCnt,
                        gBBRaceCnt / secs, 100 * secs / phase.wall());
        }
        failed = failed || !gErrDataSpec.isEmpty();
        if (args.week && !failed) {
            useFeed(gExeDir, feed);
            LocalJVLink whole(home.path());
            whole.JVInit(QString());
            BenchView weekView;
            RegistRuns update(whole, weekView);
            update.beginRun(RegTab::Normal, 10);
            const IoCount ioBefore = ioCount();
            const Syncs syncsBefore = Syncs::now();
            const Phase week;
            update.Exc_DataUpdate();
            week.print("  week's update", weekView.records);
            printDiskWork("update", week, Syncs::now() - syncsBefore, ioCount().bytesWritten - ioBefore.bytesWritten);
            for (const RegistMemView::Message& m : weekView.messages)
                std::printf("    box: %s\n", qPrintable(m.text));
            failed = failed || !gErrDataSpec.isEmpty();
        }
        StoreWriteSession::configure(true);
    };
    QString held = gExeDir + QStringLiteral("with session/");
    if (!args.keep.isEmpty()) {
        if (QDir(args.keep).exists() && !QDir(args.keep).isEmpty()) {
            std::fprintf(stderr, "%s is not empty\n", qPrintable(args.keep));
            return 2;
        }
        held = args.keep;
    }
    setup(held, "with session", true);
    if (args.only == u"setup")
        return failed ? 1 : 0;
    const QString plain = gExeDir + QStringLiteral("no session/");
    if (args.plain)
        setup(plain, "no session", false);

    // sdmkfin.sdt holds the time each setup ended.
    bool differs = false;
    const auto compare = [&](const char* what, const QString& other) {
        const QString diff = firstDifference(held, other);
        std::printf("stores %s: %s\n", what, diff.isEmpty() ? "identical" : qPrintable(QStringLiteral("differ at ") + diff));
        differs = differs || !diff.isEmpty();
    };
    if (args.plain)
        compare("with and without the session", plain);
    if (!args.compare.isEmpty())
        compare("with the session and kept", args.compare);

    // The full pass on its own over the first store.
    rebuildPass(held);

    return failed || differs ? 1 : 0;
}
