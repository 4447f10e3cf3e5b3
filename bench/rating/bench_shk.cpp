// Prediction totals benchmark: the run logic without a window over a stored generated year, with
// the window's default conditions over the whole year, once with the computer's marks ("CPU") and
// once with the user's marks ("USR", written into the stored runner lines by a helper first).
// Prints per run the seconds, races per second, user and system CPU, the store files opened
// against the distinct files the run reads, and the ratio to reading those files once and to cat.
//
//   bench_shk <folder> [weeks]   (default 52)
//
// The feed and the store are kept in <folder> (jvfeed/, data/); a later run with the same folder
// reuses them.
#include "../app/bench_cpu.h"
#include "../generated_store.h"
#include "../shk_grids.h"

#include "platform/numfmt.h"
#include "rating/rating_dclr.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Wall time, CPU time, store files opened and page faults (memory touched for the first time) over
// one phase.
class Phase {
public:
    Phase() : m_cpu(Cpu::now()), m_opened(storeFilesOpened()), m_faults(minorFaults()) { m_clock.start(); }
    double wall() const { return m_clock.nsecsElapsed() / 1e9; }
    void print(const char* name, qint64 races, double readSecs, double catSecs) const
    {
        const Cpu cpu = Cpu::now() - m_cpu;
        std::printf("%-10s %7.2f s  %7.0f races/s  %6.2f x reading  %6.2f x cat  user %6.2f s  sys %5.2f s  "
                    "%6lld files opened  %7ld page faults\n",
                    name, wall(), races / wall(), wall() / readSecs, wall() / catSecs, cpu.user, cpu.sys,
                    storeFilesOpened() - m_opened, minorFaults() - m_faults);
    }

private:
    Cpu m_cpu;
    qint64 m_opened;
    long m_faults;
    QElapsedTimer m_clock;
};

// The user's marks: in every race the first eight runners by popularity get marks 1 to 8.
void writeUserMarks()
{
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("SE/"), files, QString(), true);
    const Layout& l = SE_Layout();
    const Field ninki = l.field(QStringLiteral("Ninki"));
    const Field userYoso = l.field(QStringLiteral("UserYoso"));
    for (const QString& path : std::as_const(files))
        if (path.endsWith(QLatin1String(".sdt")))
            patchStoreLines(path, l.lineLen(), [&](const char* stored, QByteArray& line) {
            const int n = numfmt::strToIntDef(Trm_Ansi_Both(QByteArray(stored + ninki.pos - 1, ninki.width)), 0);
            line = QByteArray(stored, l.lineLen());
            line.replace(userYoso.pos - 1, userYoso.width, n >= 1 && n <= 8 ? "_" + QByteArray::number(n) : "  ");
            LinePatch p;
            p.write = true;
            return p;
        });
}

// The distinct store files a run reads: the race files listed, the runner files of the races kept
// and the payout files of their months.
QStringList runFiles(const StringGridModel& races)
{
    QSet<QString> files(gShkRAFiles.begin(), gShkRAFiles.end());
    for (int r = 1; r < races.RowCount(); ++r) {
        const QString date = races.Cells(0, r);
        files.insert(Mk_SE_Path(date.left(4), date.mid(4, 4), races.Cells(2, r)));
        files.insert(Mk_HR_Path(date.left(4), date.mid(4, 4)));
    }
    QStringList out(files.begin(), files.end());
    out.sort();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_shk <folder> [weeks]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const int weeks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 52;
    gExeDir = folder;
    gFileDir = folder + QStringLiteral("file/");
    gDataDir = folder + QStringLiteral("data/");
    for (int k = 1; k <= 8; ++k)
        gYsMark[k] = standardMark(k);
    if (!QDir(gDataDir + QStringLiteral("RA")).exists())
        makeGeneratedStore(folder, weeks);
    writeUserMarks();
    Set_StdTime_Tbls();

    ShkGridModels m;
    const ShkGridSet& grids = m.grids;
    ShkConditions c;
    c.dtpFromDate = QDate(2024, 1, 1);
    c.dtpToDate = QDate(2024, 12, 31);

    // Warm the page cache, then the two baselines over the files a run reads.
    c.YosoMode = QStringLiteral("USR");
    runShkTotals(c, grids);
    const QStringList files = runFiles(grids[ShkGrid::Race]);
    qint64 bytes = 0;
    QElapsedTimer t;
    t.start();
    for (const QString& f : files)
        bytes += readStoreFile(f).size();
    const double readSecs = t.nsecsElapsed() / 1e9;
    QFile list(folder + QStringLiteral("runfiles.txt"));
    if (list.open(QIODevice::WriteOnly))
        list.write(QFile::encodeName(files.join(u'\0')));
    list.close();
    QProcess sh;
    t.restart();
    sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xargs -0 -a \"$0\" cat > /dev/null"), list.fileName()});
    sh.waitForFinished(-1);
    const double catSecs = t.nsecsElapsed() / 1e9;
    std::printf("%lld distinct files, %.1f MB: read once %.3f s, cat %.3f s\n", qint64(files.size()), bytes / 1e6,
                readSecs, catSecs);

    for (const char* mode : {"CPU", "USR"}) {
        c.YosoMode = QString::fromLatin1(mode);
        const Phase phase;
        const ShkRunOutcome out = runShkTotals(c, grids);
        phase.print(mode, out.raceCount, readSecs, catSecs);
        const ShkSummary s = shkSummary(out.raceCount);
        std::printf("           races %s, with tickets %s, hits %s, return %s %%\n", qPrintable(s.stxtRaceCnt),
                    qPrintable(s.stxtYosoCnt), qPrintable(s.stxtHitNum), qPrintable(s.stxtRcvRate));
    }
    return 0;
}
