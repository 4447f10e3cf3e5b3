// Ride list and person list benchmark over a stored generated year: the ride-list scan of the
// busiest jockey and of the busiest trainer over the whole year (every runner file of the twelve
// month folders, with events pumped at most every 20 ms as the window does), and the loads of the
// jockey list and the trainer list, each against cat of the files it reads and against reading
// them whole in this process (warm: every phase runs once before it is measured). Prints the best
// of five runs, the ratios, and the user and system CPU time of the measured run. (cat maps and
// unmaps a buffer per file, which is slow on these machines.)
//
//   bench_lists <folder>
//
// The feed (52 weeks of 2024, seed 1) and the store set up from it are kept in <folder> (jvfeed/,
// data/); a later run with the same folder reuses them.
#include "../bench_measure.h"
#include "../generated_store.h"

#include "details/person_list.h"
#include "details/ride_list.h"
#include "platform/eventpump.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <functional>

namespace {

void report(const char* what, const Timing& t, const Timing& c, const Timing& r, const QString& extra)
{
    std::printf("%s (%s):\n  %.1f ms (user %.1f ms, system %.1f ms); cat %.1f ms (user %.1f, system %.1f), ratio %.2f; "
                "reading in process %.1f ms, ratio %.2f\n",
                what, qPrintable(extra), t.wall * 1e3, t.cpu.user * 1e3, t.cpu.sys * 1e3, c.wall * 1e3,
                c.cpu.user * 1e3, c.cpu.sys * 1e3, t.wall / c.wall, r.wall * 1e3, t.wall / r.wall);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_lists <folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    gExeDir = folder;
    gDataDir = folder + QStringLiteral("data/");
    if (!QDir(gDataDir + QStringLiteral("SE")).exists())
        makeGeneratedStore(folder, 52);

    QStringList seFiles, ksFiles, chFiles;
    Get_FileList(gDataDir + QStringLiteral("SE/2024/"), seFiles, QString(), true);
    seFiles = seFiles.filter(QRegularExpression(QStringLiteral("\\.sdt$")));
    Get_FileList(gDataDir + QStringLiteral("KS/"), ksFiles, QString(), true);
    Get_FileList(gDataDir + QStringLiteral("CH/"), chFiles, QString(), true);
    qint64 seBytes = 0;
    for (const QString& f : std::as_const(seFiles))
        seBytes += QFileInfo(f).size();
    std::printf("runner files of 2024: %lld, %.1f MB; KS files %lld, CH files %lld\n", qint64(seFiles.size()),
                seBytes / 1e6, qint64(ksFiles.size()), qint64(chFiles.size()));

    const Timing catSe = measure([&] { cat(seFiles); }, true);
    const Timing readSe = measure([&] { readAll(seFiles); });
    for (auto [person, field, name] : {std::tuple{RcListPerson::Kisyu, "KisyuCode", "ride list, busiest jockey"},
                                       std::tuple{RcListPerson::Chokyosi, "ChokyosiCode", "ride list, busiest trainer"}}) {
        const RcListFilter f = Mk_RcList_Filter(person, busiest(seFiles, SE_Layout(), field), 20240101, 20241231,
                                                QStringLiteral("全場"), QStringLiteral("全距離"), true, true);
        eventpump::Throttled pump(20);
        RcListHooks hooks;
        hooks.goOn = [&] {
            pump.pump();
            return true;
        };
        qsizetype rows = 0;
        const Timing t = measure([&] { rows = Pick_RcList(f, hooks).rows.size(); });
        report(name, t, catSe, readSe, QStringLiteral("code %1, %2 rows").arg(f.code).arg(rows));
    }

    const PersonListFilter all = Mk_PersonList_Filter(1, QStringLiteral("全場"), true, true, true, true, true, true,
                                                      QString(), 2024);
    for (auto [kind, files, name] : {std::tuple{PersonListKind::Kisyu, &ksFiles, "jockey list"},
                                     std::tuple{PersonListKind::Chokyosi, &chFiles, "trainer list"}}) {
        PersonListHooks hooks;
        hooks.fileDone = [](int) { eventpump::pump(); };
        qsizetype rows = 0;
        const Timing t = measure([&] { rows = Load_PersonList(kind, all, hooks).rows.size(); });
        const Timing c = measure([&] { cat(*files); }, true);
        const Timing r = measure([&] { readAll(*files); });
        report(name, t, c, r, QStringLiteral("%1 rows").arg(rows));
    }
    return 0;
}
