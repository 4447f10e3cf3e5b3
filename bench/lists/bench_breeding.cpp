// Breeding-data searches over a stored generated year: the horse search with its start values
// (ten birth years of horse files and the trainer kana table from every trainer file), the
// offspring search over every offspring folder, and the market price window's year list over
// every sale line. The reading part of each is set against reading the same files whole in this
// process and against cat of them (warm; best of five); the fill passes and the row building of
// the hits are timed apart. Prints wall times, ratios and user and system CPU time.
//
//   bench_breeding <folder>
//
// The feed (52 weeks of 2024, seed 1) and the store set up from it are kept in <folder> (jvfeed/,
// data/); a later run with the same folder reuses them.
#include "../bench_measure.h"
#include "../generated_store.h"

#include "lists/sales_list.h"
#include "lists/skd_search.h"
#include "lists/uma_search.h"
#include "platform/stringgrid_model.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <memory>

namespace {

constexpr int kThisYear = 2024;

qint64 bytesOf(const QStringList& files)
{
    qint64 n = 0;
    for (const QString& f : files)
        n += QFileInfo(f).size();
    return n;
}

void report(const char* what, const QStringList& files, const Timing& run)
{
    const Timing read = measure([&] { readAll(files); });
    const Timing catted = measure([&] { cat(files); }, true);
    std::printf("%s: %lld files, %.1f MB\n", what, qint64(files.size()), bytesOf(files) / 1e6);
    std::printf("  run %.1f ms (cpu user %.3f s, sys %.3f s); read whole %.1f ms; cat %.1f ms (cpu user %.3f s, sys "
                "%.3f s)\n",
                run.wall * 1e3, run.cpu.user, run.cpu.sys, read.wall * 1e3, catted.wall * 1e3, catted.cpu.user, catted.cpu.sys);
    std::printf("  ratio to read whole %.2f, ratio to cat %.2f\n", run.wall / read.wall, run.wall / catted.wall);
}

void apart(const char* what, const Timing& t)
{
    std::printf("  %s %.1f ms (cpu user %.3f s, sys %.3f s)\n", what, t.wall * 1e3, t.cpu.user, t.cpu.sys);
}

StringGridModel* gridOf(int cols)
{
    auto* g = new StringGridModel;
    g->setColCount(cols);
    g->setFixedRows(1);
    return g;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_breeding <folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    gExeDir = folder;
    gDataDir = folder + QStringLiteral("data/");
    if (!QFileInfo::exists(gDataDir + QStringLiteral("RA/2024")))
        makeGeneratedStore(folder, 52);

    // Horse search, start values: the kana table, then ten birth years of horse files.
    QStringList chFiles;
    Get_FileList(gDataDir + QStringLiteral("CH/"), chFiles, QStringLiteral("*.sdt"), false);
    ChoKanaTable kana;
    const Timing kanaLoad = measure([&] { kana.Ld_ChoKanaTbl(); });
    report("trainer kana table", chFiles, kanaLoad);
    const UmaSchConds start;
    const QStringList umFiles = Mk_UM_FileList(start.fromAge, start.toAge, kThisYear);
    UmaSchConds none = start;
    none.sexes.clear(); // every line read and tested, none kept
    const Timing umRead =
        measure([&] { Exe_UmaSch_Scan(none, kThisYear, kana, umFiles, [](int) { return true; }); });
    std::vector<QStringList> hits;
    const Timing umAll = measure([&] { hits = Exe_UmaSch_Scan(start, kThisYear, kana, umFiles, [](int) { return true; }); });
    std::printf("horse search: %zu horses found\n", hits.size());
    report("horse search, reading and filters", umFiles, umRead);
    apart("whole search", umAll);
    apart("row building of the hits (whole search less reading)", {umAll.wall - umRead.wall, umAll.cpu - umRead.cpu});

    // Offspring search over every offspring folder.
    SkdSchConds everyAge;
    everyAge.fromAge = 0;
    everyAge.toAge = 50;
    const QStringList skFiles = Mk_SK_FileList(everyAge.fromAge, everyAge.toAge, kThisYear);
    std::vector<QStringList> foals;
    const Timing skScan = measure([&] {
        foals.clear();
        for (const QString& f : skFiles)
            Add_SK_Hits(f, everyAge, kThisYear, foals);
    });
    std::printf("offspring search: %zu foals\n", foals.size());
    report("offspring search, scan", skFiles, skScan);
    SkdTables skdTables;
    int found = 0;
    const Timing skAll = measure([&] {
        std::unique_ptr<StringGridModel> g(gridOf(kSkdSchCols));
        found = Run_SkdSch(*g, everyAge, kThisYear, skdTables, [] {}, [] { return true; });
    });
    apart("whole search", skAll);
    apart("fill passes, filter and sort (whole search less scan)", {skAll.wall - skScan.wall, skAll.cpu - skScan.cpu});
    std::printf("  %d rows listed\n", found);

    // Market price list: the year list over every sale line, then the newest year's load.
    QStringList hsFiles;
    Get_FileList(gDataDir + QStringLiteral("HS/"), hsFiles, QStringLiteral("*.sdtn"), false);
    QStringList years;
    const Timing yearList = measure([&] { years = Set_YearList(); });
    std::printf("market prices: years %s\n", qPrintable(years.join(u' ')));
    report("market price year list", hsFiles, yearList);
    if (!years.isEmpty()) {
        SalesTables salesTables;
        int rows = 0;
        const Timing load = measure([&] {
            std::unique_ptr<StringGridModel> g(gridOf(kSalesCols));
            rows = Ld_SalesList(*g, years.last(), kAllSales, salesTables, kThisYear, [] {});
        });
        std::printf("  load of %s: %d rows\n", qPrintable(years.last()), rows);
        apart("load with its passes", load);
    }
    return 0;
}
