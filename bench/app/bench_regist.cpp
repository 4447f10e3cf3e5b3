// Registration benchmark: a setup through the read loop and the record dispatch (in-memory
// view, local stand-in) over a generated feed of a year, against the time of merely reading the
// same feed files, once with the store's write session and once without, each into a store of
// its own. Prints per phase records per second, the ratio to the reading, user and system CPU
// seconds, store files opened and peak memory added; the time per data spec; whether the two
// stores are byte for byte the same. The setup ends with the full track-condition pass: its races
// per second and share of the setup, and the pass once more on its own against reading the race
// and runner files it reads.
//
//   bench_regist [weeks]   (default 52)
#include "bench_cpu.h"
#include "generator.h"

#include "app/babadata.h"
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_datakinds.h"
#include "app/regist_state.h"
#include "platform/jvlink_local.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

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
        RegistMemView::setText(tab, which, text);
    }
    QString current;
    std::vector<std::pair<QString, qint64>> marks;
    QElapsedTimer clock;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int weeks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 52;

    QTemporaryDir home;
    gExeDir = home.path() + u'/';

    jvgen::Options o;
    o.out = gExeDir + QStringLiteral("jvfeed/");
    o.from = QDate(2024, 1, 1);
    o.to = o.from.addDays(weeks * 7 - 1);
    o.seed = 1;
    QElapsedTimer t;
    t.start();
    const jvgen::FeedSummary feed = jvgen::generateFeed(o);
    std::printf("feed: %d weeks, %zu races, %lld records in %d files, %.1f MB, written in %.1f s\n", weeks,
                feed.races.size(), feed.records, feed.files, feed.bytes / 1e6, t.nsecsElapsed() / 1e9);

    // Reading alone: every data spec the setup opens, from the same start times.
    const QString start = QStringLiteral("20240101000000");
    LocalJVLink reader(home.path());
    reader.JVInit(QString());
    const Phase reading;
    qint64 read = 0;
    for (const RegistSpec& s : registSpecs()) {
        if (QByteArray(s.spec) == "TOKU")
            continue;
        int readcount = 0, downloadcount = 0, size = 85000;
        QString last, filename;
        QByteArray buff;
        reader.JVOpen(QString::fromLatin1(s.spec), s.from1986 ? QStringLiteral("19860101000000") : start, 4, readcount,
                      downloadcount, last);
        for (int rc; (rc = reader.JVRead(buff, size, filename)) != 0;)
            read += rc > 0;
        reader.JVClose();
    }
    const double readSecs = reading.wall();
    reading.print("read only", read);

    // The setup (read loop, dispatch, copy routines and store writers) into a store of its own,
    // from a settings file of its own.
    bool failed = false;
    auto setup = [&](const char* name, bool session) {
        gDataDir = gExeDir + QString::fromLatin1(name) + u'/';
        makeRecordFolders(gDataDir);
        QFile::remove(settingsFilePath());
        StoreWriteSession::configure(session);
        LocalJVLink jv(home.path());
        jv.JVInit(QString());
        BenchView view;
        view.startDate = QDate(2024, 1, 1);
        RegistRuns runs(jv, view);
        runs.beginRun(RegTab::Normal, 10);
        const Phase phase;
        view.clock.start();
        runs.Exc_DataSetup();
        phase.print(name, read, readSecs);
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
        StoreWriteSession::configure(true);
    };
    setup("with session", true);
    setup("no session", false);

    // The full pass on its own over the first store, against reading once the race month file and
    // the day's runner file of every race it rebuilds, and against reading every race and runner
    // file once.
    gDataDir = gExeDir + QStringLiteral("with session/");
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
    Upd_BB_All();
    const double passSecs = pass.wall();
    pass.print("Upd_BB_All", gBBRaceCnt, 0, "races");
    std::printf("Upd_BB_All: %.1f x reading per race, %.1f x reading each file once (%lld bytes read)\n",
                passSecs / perRaceSecs, passSecs / wholeSecs, bytes);

    // sdmkfin.sdt holds the time each setup ended.
    QFile::remove(gExeDir + QStringLiteral("with session/sdmkfin.sdt"));
    QFile::remove(gExeDir + QStringLiteral("no session/sdmkfin.sdt"));
    const QString diff = firstDifference(gExeDir + QStringLiteral("with session/"), gExeDir + QStringLiteral("no session/"));
    std::printf("stores with and without the session: %s\n",
                diff.isEmpty() ? "identical" : qPrintable(QStringLiteral("differ at ") + diff));
    return failed || !diff.isEmpty() ? 1 : 0;
}
