// Race-day runs of the race list on a store set up from a generated year with its next weekend:
//  - the batch marks of the year's busiest Sunday (every race rated and written to the horse-mark
//    files), the first run and the median of further runs, against a plain whole-file read of the
//    day's race and runner files;
//  - the race-day fetch of the next weekend's Sunday through the local stand-in (the evening of
//    the day: every real-time file delivered), against a plain read of the feed files of that day.
// Prints the times, the time per race, user and system CPU time and the machine's load.
//
//   bench_raceday [folder [runs]]   (a temporary folder and 5 runs by default)
//
// A folder that already holds a store is used as it is for the batch marks; the fetch changes the
// store, so it is measured only on a fresh store.
#include "../app/bench_cpu.h"
#include "bench_timing.h"
#include "../generated_store.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "platform/numfmt.h"
#include "platform/ui/msgbox.h"
#include "racecard/raceday.h"
#include "racecard/raceday_top.h"
#include "racecard/racelist_load.h"
#include "store/glb_dclr.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const QDate kTo(2024, 12, 22);      // the stored year ends on a Sunday
const QDate kNextSunday(2024, 12, 29);

class NoView : public RaceDayRunView {
public:
    void Run_Start() override {}
    void Run_End() override {}
    void Lock_Others() override {}
    void Set_Progress(int) override {}
    void Pump() override {}
};

QList<RaceDayRow> rowsOf(const QString& date)
{
    QList<RaceDayRow> rows;
    for (const QStringList& r : Load_RaceList_Day(date).races)
        rows.append({r[2].trimmed(), r[3].trimmed(), r[7].trimmed(), r[9].trimmed()});
    return rows;
}

// Reads the files whole once; returns their bytes.
qint64 readFiles(const QStringList& files)
{
    qint64 n = 0;
    for (const QString& f : files) {
        const StoreFileView v(f);
        n += v.size();
    }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageBoxInterceptor boxes;
    QTemporaryDir tmp;
    const QString dir = benchFolder(argc, argv, tmp);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    gMkFld = dir + QStringLiteral("mark/");
    QDir().mkpath(gMkFld);
    for (int m = 1; m <= 8; ++m)
        gYsMark[m] = QString::number(m);
    std::printf("load average at start: %s\n", qPrintable(loadAverage()));
    const bool fresh = !QFileInfo::exists(gDataDir);
    if (fresh)
        makeGeneratedStore(dir, QDate(2024, 1, 1), kTo, true);

    // The batch marks of the busiest Sunday.
    const QString date = busiestRaceDay([](const QString& d) {
        const QDate date = QDate::fromString(d, QStringLiteral("yyyyMMdd"));
        return date.dayOfWeek() == 7 && date <= kTo;
    });
    const QList<RaceDayRow> rows = rowsOf(date);
    int rated = 0;
    QStringList files{Mk_RA_Path(date.left(4), date.mid(4), QStringLiteral("01"))};
    QStringList courses;
    for (const RaceDayRow& r : rows) {
        const int k = numfmt::strToIntDef(Get_RA_DataKubun(date.left(4), date.mid(4), r.JyoCD, r.RaceNum), 0);
        rated += k >= 2 && k <= 7;
        if (!courses.contains(r.JyoCD)) {
            courses << r.JyoCD;
            files << Mk_SE_Path(date.left(4), date.mid(4), r.JyoCD);
        }
    }
    std::printf("batch marks of %s: %lld races (%d rated) at %lld racecourses\n", qPrintable(date),
                (long long)rows.size(), rated, (long long)courses.size());
    NoView view;
    const Cpu c0 = Cpu::now();
    QElapsedTimer t;
    t.start();
    if (!Exc_TGMark(view, date, rows))
        return 1;
    const double first = t.nsecsElapsed() / 1e6;
    const Cpu c1 = Cpu::now();
    const double warm = medianMs(runs, [&] { Exc_TGMark(view, date, rows); });
    const Cpu c2 = Cpu::now();
    qint64 sink = readFiles(files);
    const double read = medianMs(std::max(runs, 20), [&] { sink += readFiles(files); });
    std::printf("first run: %.1f ms (%.2f ms per race; cpu user %.2f s, system %.2f s)\n", first, first / rated,
                c1.user - c0.user, c1.sys - c0.sys);
    std::printf("median of %d further runs: %.1f ms (%.2f ms per race; cpu user %.2f s, system %.2f s in all)\n",
                runs, warm, warm / rated, c2.user - c1.user, c2.sys - c1.sys);
    std::printf("plain read of the day's race and runner files: %.3f ms; ratio %.0f\n", read, warm / read);

    if (!fresh) {
        std::printf("the fetch is measured on a fresh store only\nload average at end: %s (%lld)\n",
                    qPrintable(loadAverage()), (long long)(sink & 1));
        return 0;
    }

    // The race-day fetch of the next Sunday through the stand-in.
    const QString day = kNextSunday.toString(QStringLiteral("yyyyMMdd"));
    const appclock::FixedNow evening(QDateTime(kNextSunday, QTime(23, 0)));
    TfrTop top(std::make_unique<LocalJVLink>(dir));
    top.JVLink1->JVInit(QString());
    TopRaceDayFeed feed(top);
    TopRaceCards cards(top);
    const QList<RaceDayRow> dayRows = rowsOf(day);
    QStringList feedFiles;
    for (QDirIterator it(dir + QStringLiteral("jvfeed/"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        if (f.contains(QStringLiteral("/0B")) && f.section(u'/', -1).contains(u'_' + day))
            feedFiles << f;
    }
    const Cpu f0 = Cpu::now();
    t.start();
    Exc_RcDataGet(feed, cards, view, day, dayRows, true, true, true);
    const double fetch = t.nsecsElapsed() / 1e6;
    const Cpu f1 = Cpu::now();
    int finished = 0;
    for (const RaceDayRow& r : dayRows)
        finished += Chk_RaceRes(day.left(4), day.mid(4), r.JyoCD, r.RaceNum);
    const qint64 feedBytes = readFiles(feedFiles);
    const double feedRead = medianMs(20, [&] { sink += readFiles(feedFiles); });
    std::printf("fetch of %s: %lld races (%d with results after it), %lld boxes shown: %.1f ms (%.2f ms per race; "
                "cpu user %.2f s, system %.2f s)\n",
                qPrintable(day), (long long)dayRows.size(), finished, (long long)boxes.shown().size(), fetch,
                fetch / std::max<qsizetype>(dayRows.size(), 1), f1.user - f0.user, f1.sys - f0.sys);
    std::printf("plain read of the day's %lld feed files (%.1f MB): %.2f ms; ratio %.0f\n", (long long)feedFiles.size(),
                feedBytes / 1048576.0, feedRead, fetch / feedRead);
    std::printf("load average at end: %s (%lld)\n", qPrintable(loadAverage()), (long long)(sink & 1));
    return 0;
}
