// Sire benchmark over a stored generated year: the sire window's offspring scan of ten birth
// years (ages 2 to 11) for the sire with the most offspring, and one year of sire results from the
// sire result lines (SD) and from the runner lines (SE, with the horse files of the runners). Each
// scan's reading is set against cat of the files it reads and against reading them whole in this
// process (warm: each phase runs once before it is measured). Prints the best of five runs with
// its user and system CPU time.
//
//   bench_sire <folder>
//
// The feed (52 weeks of 2024, seed 1) and the store set up from it are kept in <folder> (jvfeed/,
// data/); a later run with the same folder reuses them.
#include "../bench_measure.h"
#include "../generated_store.h"

#include "details/sanku_sire.h"
#include "details/uma_list.h"
#include "lists/sb_list.h"
#include "platform/eventpump.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>

#include <cstdio>
#include <functional>

namespace {

void report(const char* what, const Timing& t, const Timing& c, const Timing& r, const QString& extra)
{
    std::printf("%s (%s):\n  %.1f ms (user %.1f ms, system %.1f ms); cat %.1f ms, ratio %.2f; reading in process "
                "%.1f ms, ratio %.2f\n",
                what, qPrintable(extra), t.wall * 1e3, t.cpu.user * 1e3, t.cpu.sys * 1e3, c.wall * 1e3, t.wall / c.wall,
                r.wall * 1e3, t.wall / r.wall);
}

qint64 bytesOf(const QStringList& files)
{
    qint64 n = 0;
    for (const QString& f : files)
        n += StoreFileView(f).size();
    return n;
}

// A pump at most every 20 ms, as the windows' runs pump.
bool pump()
{
    static QElapsedTimer since;
    if (!since.isValid() || since.elapsed() >= 20) {
        eventpump::pump();
        since.start();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sire <folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    gExeDir = folder;
    gDataDir = folder + QStringLiteral("data/");
    if (!QDir(gDataDir + QStringLiteral("RA")).exists())
        makeGeneratedStore(folder, 52);

    // The sire scan: ages 2 to 11 in 2024, the sire with the most offspring in those years.
    const QList<int> years = Sire_Scan_Years(2024, 2, 11);
    QStringList skFiles;
    QHash<QByteArray, int> foals;
    const Field sireField = SK_Layout().field(QStringLiteral("HansyokuNum1"));
    for (int y : years) {
        QStringList files;
        Get_FileList(gDataDir + QStringLiteral("SK/%1/").arg(y), files, QStringLiteral("*.sdtn"), false);
        skFiles << files;
        for (const QString& f : std::as_const(files))
            forEachLine(readStoreFile(f), [&](const char* p, qsizetype) {
                ++foals[QByteArray(p + sireField.pos - 1, sireField.width).trimmed()];
                return true;
            });
    }
    QByteArray sire;
    for (auto it = foals.cbegin(); it != foals.cend(); ++it)
        if (!it.key().isEmpty() && (sire.isEmpty() || it.value() > foals[sire]))
            sire = it.key();
    const QString num = QString::fromLatin1(sire);
    SireLines lines;
    const Timing collect = measure([&] { lines = Collect_Sire_Lines(num, years, pump); });
    int rows = 0;
    const Timing build = measure([&] {
        rows = 0;
        for (const QByteArray& l : std::as_const(lines.lines))
            rows += Mk_UmaList_Row(l, QStringLiteral("sire"), 2024).size() > 0 && pump();
    });
    const Timing catSk = measure([&] { cat(skFiles); }, true);
    const Timing readSk = measure([&] { readAll(skFiles); });
    report("sire scan, collecting", collect, catSk, readSk,
           QStringLiteral("sire %1, %2 SK files of %3 birth years, %4 MB, %5 offspring")
               .arg(num)
               .arg(skFiles.size())
               .arg(years.size())
               .arg(bytesOf(skFiles) / 1048576.0, 0, 'f', 1)
               .arg(lines.lines.size()));
    std::printf("sire scan, building %d rows: %.1f ms (user %.1f ms, system %.1f ms), %.2f ms a row\n", rows,
                build.wall * 1e3, build.cpu.user * 1e3, build.cpu.sys * 1e3, build.wall * 1e3 / qMax(1, rows));

    // Sire results of 2024 from each source.
    SbListChoice c;
    c.year = QStringLiteral("2024");
    const QString marker = gDataDir + QStringLiteral("sdmkfin.sdt");
    for (bool sd : {true, false}) {
        if (sd) {
            QFile f(marker);
            f.open(QIODevice::WriteOnly);
        } else {
            QFile::remove(marker);
        }
        bool fromSD = false;
        const QStringList files = SbList_Files(c.year, fromSD);
        QStringList read;
        for (const QString& f : files)
            if (!f.contains(QLatin1String("A.sdt")))
                read << f;
        // From runner lines the run also reads the horse file of each runner.
        const qsizetype runnerFiles = read.size();
        if (!fromSD) {
            QSet<QString> horseFiles;
            const Field kubun = SE_Layout().field(QStringLiteral("DataKubun"));
            const Field ketto = SE_Layout().field(QStringLiteral("KettoNum"));
            for (qsizetype i = 0; i < runnerFiles; ++i)
                forEachLine(readStoreFile(read[i]), [&](const char* p, qsizetype) {
                    if (p[kubun.pos - 1] == '7')
                        horseFiles.insert(Mk_UM_Path(QString::fromLatin1(p + ketto.pos - 1, ketto.width), QStringLiteral("sdtn")));
                    return true;
                });
            read += QStringList(horseFiles.begin(), horseFiles.end());
        }
        SbListResult res;
        const Timing t = measure([&] { res = Mk_SbList_Count(c, files, fromSD, [](int) { return pump(); }); });
        QString note = QStringLiteral("%1 files, %2 MB, %3 sires")
                           .arg(read.size())
                           .arg(bytesOf(read) / 1048576.0, 0, 'f', 1)
                           .arg(res.sires.size());
        if (!fromSD)
            note += QStringLiteral(" (%1 runner files and the %2 horse files of their runners)")
                        .arg(runnerFiles)
                        .arg(read.size() - runnerFiles);
        report(fromSD ? "sire results 2024 from SD lines" : "sire results 2024 from SE lines", t,
               measure([&] { cat(read); }, true), measure([&] { readAll(read); }), note);
    }
    QFile f(marker);
    f.open(QIODevice::WriteOnly);
    return 0;
}
