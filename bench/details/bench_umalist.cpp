// Horse list and breeder/owner list benchmark over a stored generated year: the UM walk of the
// ten birth years of ages 2 to 11 for the busiest trainer and the busiest owner, the breeder walk
// of the busiest breeder, and the loads of the breeder list and the owner list, each against cat
// of the files it reads and against reading them whole in this process (warm). The row building
// of the hits is timed apart (the same rows built from lines already in memory). Prints the best
// of five runs, the ratios, and the user and system CPU time of the measured run.
//
//   bench_umalist <folder>
//
// The feed (52 weeks of 2024, seed 1) and the store set up from it are kept in <folder> (jvfeed/,
// data/); a later run with the same folder reuses them.
#include "../bench_measure.h"
#include "../generated_store.h"

#include "details/uma_list.h"
#include "details/uma_list_walk.h"
#include "lists/org_list.h"
#include "platform/eventpump.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <cstdio>

namespace {

// The lines of the files whose field equals the code.
QList<QByteArray> hits(const QStringList& files, const Layout& l, const char* field, const QString& code)
{
    const Field f = l.field(QLatin1String(field));
    QList<QByteArray> out;
    for (const QString& path : files)
        forEachLine(readStoreFile(path), [&](const char* p, qsizetype len) {
            if (len >= f.pos + f.width && QByteArray(p + f.pos - 1, f.width).trimmed() == code.toLatin1())
                out << QByteArray(p, len);
            return true;
        });
    return out;
}

void report(const char* what, const QString& extra, const Timing& t, const Timing& rows, const Timing& c,
            const Timing& r)
{
    const double reading = t.wall - rows.wall;
    std::printf("%s (%s):\n  walk %.2f ms (user %.2f, system %.2f); row building %.2f ms, reading %.2f ms\n"
                "  cat %.2f ms (user %.2f, system %.2f): walk/cat %.2f, reading/cat %.2f; in-process read %.2f ms, "
                "reading/read %.2f\n",
                what, qPrintable(extra), t.wall * 1e3, t.cpu.user * 1e3, t.cpu.sys * 1e3, rows.wall * 1e3,
                reading * 1e3, c.wall * 1e3, c.cpu.user * 1e3, c.cpu.sys * 1e3, t.wall / c.wall, reading / c.wall,
                r.wall * 1e3, reading / r.wall);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_umalist <folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    gExeDir = folder;
    gDataDir = folder + QStringLiteral("data/");
    if (!QDir(gDataDir + QStringLiteral("SE")).exists())
        makeGeneratedStore(folder, 52);

    UmaListFilter filter;
    filter.year = 2024;
    filter.fromAge = 2;
    filter.toAge = 11;
    UmaListHooks hooks;
    hooks.goOn = [] {
        static eventpump::Throttled pump(20);
        pump.pump();
        return true;
    };

    QStringList umAll, umFiles, skFiles;
    Get_FileList(gDataDir + QStringLiteral("UM/"), umAll, QStringLiteral("*.*"), true);
    for (const QString& f : std::as_const(umAll))
        if (Is_UmaList_File(f, 2013, 2022))
            umFiles << f;
    for (int y = 2013; y <= 2022; ++y) {
        QStringList l;
        Get_FileList(gDataDir + QStringLiteral("SK/%1/").arg(y), l, QStringLiteral("*.sdtn"), false);
        skFiles << l;
    }
    std::printf("UM files of birth years 2013-2022: %lld (of %lld); SK files %lld\n", qint64(umFiles.size()),
                qint64(umAll.size()), qint64(skFiles.size()));
    const Timing catUm = measure([&] { cat(umFiles); }, true);
    const Timing readUm = measure([&] { readAll(umFiles); });

    for (auto [who, field, name] : {std::tuple{UmaListOwner::Chokyosi, "ChokyosiCode", "UM walk, busiest trainer"},
                                    std::tuple{UmaListOwner::Banusi, "BanusiCode", "UM walk, busiest owner"}}) {
        const QString code = busiest(umFiles, UM_Layout(), field);
        const QList<QByteArray> lines = hits(umFiles, UM_Layout(), field, code);
        qsizetype rows = 0;
        const Timing t = measure([&] { rows = Fill_UM_UmaList(who, code, filter, hooks).rows.size(); });
        const Timing b = measure([&] {
            for (const QByteArray& um : lines)
                Mk_UmaList_Row(QByteArray(), um, std::nullopt, 2024);
        });
        report(name, QStringLiteral("code %1, %2 rows").arg(code).arg(rows), t, b, catUm, readUm);
    }

    {
        const QString code = busiest(skFiles, SK_Layout(), "BreederCode");
        const QList<QByteArray> lines = hits(skFiles, SK_Layout(), "BreederCode", code);
        qsizetype rows = 0;
        const Timing t = measure([&] { rows = Fill_BR_UmaList(code, filter, hooks).rows.size(); });
        const Timing b = measure([&] {
            for (const QByteArray& sk : lines)
                Mk_UmaList_Row(sk, std::nullopt, 2024);
        });
        const Timing c = measure([&] { cat(skFiles); }, true);
        const Timing r = measure([&] { readAll(skFiles); });
        report("breeder walk, busiest breeder", QStringLiteral("code %1, %2 rows").arg(code).arg(rows), t, b, c, r);
    }

    for (auto [kind, dir, ext, name] :
         {std::tuple{OrgListKind::Breeder, "BR/", ".sdtn", "breeder list"},
          std::tuple{OrgListKind::Owner, "BN/", ".sdt", "owner list"}}) {
        QStringList all, files;
        Get_FileList(gDataDir + QLatin1String(dir), all, QString(), true);
        for (const QString& f : std::as_const(all))
            if (f.endsWith(QLatin1String(ext)))
                files << f;
        QList<QByteArray> lines;
        for (const QString& f : std::as_const(files))
            forEachLine(readStoreFile(f), [&](const char* p, qsizetype n) {
                lines << QByteArray(p, n);
                return true;
            });
        const OrgListOptions all2024{false, false, 2024};
        qsizetype rows = 0;
        const Timing t = measure([&] { rows = Load_OrgList(kind, all2024, [] { eventpump::pump(); }).size(); });
        QStringList row;
        const Timing b = measure([&] {
            for (const QByteArray& l : lines)
                Mk_OrgList_Row(kind, l, all2024, row);
        });
        const Timing c = measure([&] { cat(files); }, true);
        const Timing r = measure([&] { readAll(files); });
        report(name, QStringLiteral("%1 files, %2 rows").arg(files.size()).arg(rows), t, b, c, r);
    }
    return 0;
}
