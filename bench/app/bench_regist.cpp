// Registration benchmark: a setup through the read loop and the record dispatch (in-memory
// view, local stand-in) over a generated feed of a year, against the time of merely reading the
// same feed files. Prints records per second, the ratio of the two times, the time per data spec
// and the peak memory of each phase.
//
//   bench_regist [weeks]   (default 52)
#include "generator.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_datakinds.h"
#include "app/regist_state.h"
#include "platform/jvlink_local.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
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
    gDataDir = gExeDir + QStringLiteral("data/");
    makeRecordFolders(gDataDir);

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
    const PeakGrowth readMemory;
    t.start();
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
    const double readSecs = t.nsecsElapsed() / 1e9;
    std::printf("read only: %lld records in %.2f s, %.0f records/s (memory +%.1f MiB)\n", read, readSecs,
                read / readSecs, readMemory.mib());

    // The setup: read loop, dispatch, copy routines and store writers.
    LocalJVLink jv(home.path());
    jv.JVInit(QString());
    BenchView view;
    view.startDate = QDate(2024, 1, 1);
    RegistRuns runs(jv, view);
    runs.beginRun(RegTab::Normal, 10);
    const PeakGrowth setupMemory;
    view.clock.start();
    runs.Exc_DataSetup();
    const double setupSecs = view.clock.nsecsElapsed() / 1e9;
    const double setupGrowth = setupMemory.mib();
    view.marks.push_back({QString(), view.clock.nsecsElapsed()});
    for (size_t i = 0; i + 1 < view.marks.size(); ++i) {
        std::printf("  %-24s %7.2f s\n", qPrintable(view.marks[i].first),
                    (view.marks[i + 1].second - view.marks[i].second) / 1e9);
    }
    for (const RegistMemView::Message& m : view.messages)
        std::printf("  box: %s\n", qPrintable(m.text));
    std::printf("setup: %lld records in %.2f s, %.0f records/s, %.1f times the reading alone (memory +%.1f MiB)\n",
                read, setupSecs, read / setupSecs, setupSecs / readSecs, setupGrowth);
    return gErrDataSpec.isEmpty() ? 0 : 1;
}
