// Horse search of the local graded race entry: on a store set up from a generated year, the full
// search (every race index file) and the simple search (every horse-name file) for the most
// common two-character name prefix, warm, against `cat` of the same files and a plain whole-file
// read in this process. Prints medians, ratios, user and system CPU time, and the machine's load.
//
//   bench_chigrd [folder [runs]]   (a temporary folder, also for an empty folder argument, and 20
//                                   runs by default)
//
// A folder that already holds a store is used as it is, so that repeated runs skip the generation
// and the setup.
#include "../app/bench_cpu.h"
#include "bench_timing.h"
#include "../generated_store.h"

#include "app/globals.h"
#include "platform/cp932.h"
#include "racecard/chigrd.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QStringList filesOf(const QString& folder, const QString& ext)
{
    QStringList all, out;
    Get_FileList(folder, all, QStringLiteral("*.*"), true);
    for (const QString& f : std::as_const(all))
        if (f.endsWith(ext))
            out << f;
    return out;
}

// The two-character prefix most horse names of the race indexes start with.
QString commonPrefix(const QStringList& udx)
{
    QHash<QByteArray, int> n;
    for (const QString& path : udx) {
        const StoreFileView v(path);
        forEachLine(v.data(), v.size(), 0, [&](const char* p, qsizetype len) {
            if (len > 15)
                ++n[QByteArray(p + 11, 4)];
            return true;
        });
    }
    QByteArray best;
    for (auto it = n.cbegin(); it != n.cend(); ++it)
        if (best.isEmpty() || it.value() > n.value(best))
            best = it.key();
    return cp932::decode(best);
}

// `cat` of the files, `runs` times: the median wall time of one run, and the CPU time cat itself
// spends per run (the process start included in neither's reading cost, but in the wall time).
struct CatTime {
    double wallMs = 0;
    double cpuMs = 0;
};
CatTime catFiles(int runs, const QStringList& files)
{
    auto children = [] {
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    };
    const double before = children();
    CatTime t;
    t.wallMs = medianMs(runs, [&] {
        QProcess cat;
        cat.setStandardOutputFile(QProcess::nullDevice());
        cat.start(QStringLiteral("cat"), files);
        cat.waitForFinished(-1);
    });
    t.cpuMs = (children() - before) / runs;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = benchFolder(argc, argv, tmp);
    const int runs = argc > 2 ? std::max(3, std::atoi(argv[2])) : 20;
    std::printf("load average at start: %s\n", qPrintable(loadAverage()));
    if (!QFileInfo::exists(gDataDir))
        makeGeneratedStore(dir, QDate(2024, 1, 1), QDate(2024, 12, 31));

    const QStringList udx = filesOf(gDataDir + QStringLiteral("UM/"), QStringLiteral(".udx"));
    const QStringList hy = filesOf(gDataDir + QStringLiteral("HY/"), QStringLiteral(".sdt"));
    qint64 udxBytes = 0, hyBytes = 0;
    for (const QString& f : udx)
        udxBytes += QFileInfo(f).size();
    for (const QString& f : hy)
        hyBytes += QFileInfo(f).size();
    const QString prefix = commonPrefix(udx);
    std::printf("race index files: %lld (%.1f MB); horse-name files: %lld (%.1f MB); prefix %s\n",
                (long long)udx.size(), udxBytes / 1e6, (long long)hy.size(), hyBytes / 1e6, qPrintable(prefix));

    struct Kind {
        const char* name;
        bool simple;
        const QStringList* files;
    };
    for (const Kind& k : {Kind{"full", false, &udx}, Kind{"simple", true, &hy}}) {
        ChiSearchResult r;
        Sch_Uma_List(prefix, k.simple, 0, 2025, 2025, r); // warm
        if (qEnvironmentVariableIsSet("BENCH_SEARCH_ONLY")) {
            for (int i = 0; i < runs; ++i)
                Sch_Uma_List(prefix, k.simple, 0, 2025, 2025, r);
            continue;
        }
        const Cpu c0 = Cpu::now();
        const double search = medianMs(runs, [&] {
            r.clear();
            Sch_Uma_List(prefix, k.simple, 0, 2025, 2025, r);
        });
        const Cpu c1 = Cpu::now();
        qint64 sink = 0;
        const double read = medianMs(runs, [&] {
            for (const QString& f : *k.files) {
                const StoreFileView v(f);
                sink += v.size();
            }
        });
        const Cpu c2 = Cpu::now();
        catFiles(1, *k.files); // warm
        const CatTime cat = catFiles(runs, *k.files);
        const double searchCpu = ((c1.user - c0.user) + (c1.sys - c0.sys)) * 1e3 / runs;
        const double readCpu = ((c2.user - c1.user) + (c2.sys - c1.sys)) * 1e3 / runs;
        std::printf("%s search: %lld horses, %.2f ms median, cpu %.2f ms per run (user %.2f s, system %.2f s over %d "
                    "runs)\n  plain read: %.2f ms median, cpu %.2f ms per run; cat: %.2f ms median wall, cat's own "
                    "cpu %.2f ms per run\n  ratio to cat (cpu) %.2f, to the plain read (wall) %.2f (%lld)\n",
                    k.name, (long long)r.lines().size(), search, searchCpu, c1.user - c0.user, c1.sys - c0.sys, runs,
                    read, readCpu, cat.wallMs, cat.cpuMs, searchCpu / cat.cpuMs, search / read, (long long)(sink & 1));
    }
    std::printf("load average at end: %s\n", qPrintable(loadAverage()));
    return 0;
}
