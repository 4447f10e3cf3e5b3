// Browse list benchmark over a stored generated year: the race search over the whole year with
// every box ticked (every race file of the year and the runner files of the races found) and the
// graded race list of the year with all three kinds, each against reading the same files whole in
// this process and against cat of them (warm: each phase runs once before it is measured; best of
// five). Then the WIN5 list's load of the year and its mark run over every row with the rating
// engine. Prints wall times, ratios and the user and system CPU time of the measured runs.
//
//   bench_browse <folder>
//
// The feed (52 weeks of 2024, seed 1) and the store set up from it are kept in <folder> (jvfeed/,
// data/); a later run with the same folder reuses them.
#include "../bench_measure.h"
#include "../generated_store.h"

#include "lists/grc_list.h"
#include "lists/race_search.h"
#include "lists/wf_list.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <cstdio>
#include <functional>

namespace {

void catAll(const QStringList& files)
{
    QProcess::execute(QStringLiteral("sh"),
                      QStringList{QStringLiteral("-c"), QStringLiteral("cat \"$@\" > /dev/null"), QStringLiteral("cat")}
                          + files);
}

qint64 bytesOf(const QStringList& files)
{
    qint64 n = 0;
    for (const QString& f : files)
        n += QFileInfo(f).size();
    return n;
}

void report(const char* what, const QStringList& files, const Timing& run, const Timing& read, const Timing& cat)
{
    std::printf("%s: %lld files, %.1f MB\n", what, qint64(files.size()), bytesOf(files) / 1e6);
    std::printf("  run %.1f ms (cpu user %.3f s, sys %.3f s); read whole %.1f ms; cat %.1f ms (cpu user %.3f s, sys "
                "%.3f s)\n",
                run.wall * 1e3, run.cpu.user, run.cpu.sys, read.wall * 1e3, cat.wall * 1e3, cat.cpu.user, cat.cpu.sys);
    std::printf("  ratio to read whole %.2f, ratio to cat %.2f\n", run.wall / read.wall, run.wall / cat.wall);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_browse <folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    gExeDir = folder; // the setup writes its keys into the settings file there
    gDataDir = folder + QStringLiteral("data/");
    if (!QFileInfo::exists(gDataDir + QStringLiteral("RA/2024")))
        makeGeneratedStore(folder, 52);

    // Race search.
    const RceSchConds all = RceSchConds::everything(20240101, 20241231);
    const std::vector<RaFile> raFiles = Mk_RA_FileList(2024, 2024);
    std::vector<QStringList> rows;
    const Timing search = measure([&] { rows = Exe_RceSch_Scan(all, raFiles, [](int) { return true; }); });
    QStringList searchFiles;
    for (const RaFile& f : raFiles)
        searchFiles << f.path;
    QSet<QString> days;
    for (const QStringList& r : rows)
        days.insert(Mk_SE_Path(r[0].left(4), r[0].mid(4, 4), r[2]));
    for (const QString& d : std::as_const(days))
        if (QFileInfo::exists(d))
            searchFiles << d;
    std::printf("race search: %zu races found\n", rows.size());
    report("race search", searchFiles, search, measure([&] { readAll(searchFiles); }),
           measure([&] { catAll(searchFiles); }, true));

    // Graded race list.
    const GrcKinds kinds{true, true, true};
    std::vector<QStringList> graded;
    const Timing grc = measure([&] { graded = Ld_GrcList_Rows(QStringLiteral("2024"), kinds, [] { return true; }); });
    QStringList grcFiles;
    Get_FileList(gDataDir + QStringLiteral("RA/2024/"), grcFiles, QStringLiteral("*.sdt"), false);
    std::printf("graded list: %zu races\n", graded.size());
    report("graded list", grcFiles, grc, measure([&] { readAll(grcFiles); }), measure([&] { catAll(grcFiles); }, true));

    // WIN5 list: the load and one mark run over every row.
    std::vector<QStringList> wf;
    const Timing load = measure([&] { wf = Ld_WFList_Rows(QStringLiteral("2024")); });
    std::printf("WIN5 load: %zu rows, %.1f ms (cpu user %.3f s, sys %.3f s)\n", wf.size(), load.wall * 1e3, load.cpu.user,
                load.cpu.sys);
    const Cpu c0 = Cpu::now();
    QElapsedTimer t;
    t.start();
    int marked = 0;
    int races = 0;
    {
        const StoreRunCache cache;
        WFMarkRun run;
        for (const QStringList& r : wf)
            if (!run.rowMarks(r[3], {r[16], r[18], r[20], r[22], r[24]}).marks.isEmpty())
                ++marked;
        races = run.racesRated();
    }
    const double markMs = t.nsecsElapsed() / 1e6;
    const Cpu mc = Cpu::now() - c0;
    std::printf("WIN5 mark run: %zu rows (%d with marks), %d races rated, %.1f ms (%.1f ms a race; cpu user %.3f s, "
                "sys %.3f s)\n",
                wf.size(), marked, races, markMs, races ? markMs / races : 0.0, mc.user, mc.sys);
    return 0;
}
