// Conversion benchmark: the file part of the conversion of an older store (every ".sdt" file of
// the six changed kinds read, rewritten as a current file, deleted) against copying the same
// files (read whole, written whole). Prints MB/s of both, their ratio and the CPU time of each.
//
//   bench_dataconv <work folder> [weeks]   (default 52)
//
// The work folder keeps the generated older feed (feed/) and the older store made from it through
// the older writers (older/) between runs; each run copies the older files into run/, converts
// them there and removes run/ at the end.
#include "bench_cpu.h"
#include "generator.h"

#include "app/dataconv.h"
#include "app/dataconv_memview.h"
#include "app/regist_state.h"
#include "platform/jvlink_local.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kKinds[] = {"BR", "HN", "HS", "SD", "SK", "UM"};

// The older files of the six kinds under a store folder, relative to it.
QStringList olderFiles(const QString& store)
{
    QStringList out;
    for (const char* kind : kKinds) {
        QDirIterator it(store + QLatin1String(kind), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.endsWith(QLatin1String(".sdt")))
                out << f.mid(store.size());
        }
    }
    return out;
}

// The older store of a generated older feed, through the conversion's update with the older
// writers (only the data specs the six kinds come from).
bool makeOlderStore(const QString& work, int weeks)
{
    gExeDir = work + QStringLiteral("older/");
    gDataDir = gExeDir + QStringLiteral("data/");
    makeRecordFolders(gDataDir);
    if (!QFileInfo::exists(work + QStringLiteral("feed"))) {
        jvgen::Options o;
        o.out = work + QStringLiteral("feed/");
        o.from = QDate(2024, 1, 1);
        o.to = o.from.addDays(weeks * 7 - 1);
        o.seed = 1;
        o.older = true;
        const jvgen::FeedSummary feed = jvgen::generateFeed(o);
        std::printf("older feed: %d weeks, %zu races, %lld records, %.1f MB\n", weeks, feed.races.size(), feed.records,
                    feed.bytes / 1e6);
    }
    QFile ini(gExeDir + QStringLiteral("quorvel.ini"));
    QFile jvini(gExeDir + QStringLiteral("jvlink.ini"));
    if (!ini.open(QIODevice::WriteOnly) || !jvini.open(QIODevice::WriteOnly))
        return false;
    ini.write("[UMA_DB]\r\n");
    jvini.write("[JVLINK]\nfeed=" + (work + QStringLiteral("feed/")).toUtf8() + "\n");
    ini.close();
    jvini.close();
    for (const char* spec : {"BLOD", "DIFF", "RACE", "HOSE"})
        Wrt_Ini_Str(QStringLiteral("UMA_DB"), QLatin1String(spec) + QStringLiteral("_ltime"), QStringLiteral("19860101000000"));

    LocalJVLink jv(gExeDir);
    jv.JVInit(QString());
    DataConvMemView view;
    DataConv conv(jv, view);
    QElapsedTimer t;
    t.start();
    for (const char* spec : {"BLOD", "DIFF", "RACE", "HOSE"})
        conv.Get_JVData_Conv(QLatin1String(spec));
    std::printf("older store made in %.1f s\n", t.nsecsElapsed() / 1e9);
    for (const QString& m : view.messages)
        std::printf("  box: %s\n", qPrintable(m));
    return !conv.failed();
}

bool copyFile(const QString& from, const QString& to, QByteArray& buffer)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    buffer.resize(in.size());
    if (in.read(buffer.data(), buffer.size()) != buffer.size())
        return false;
    QFile out(to);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) && out.write(buffer) == buffer.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_dataconv <work folder> [weeks]\n");
        return 2;
    }
    QString work = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const int weeks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 52;
    const QString older = work + QStringLiteral("older/data/");
    if (olderFiles(older).isEmpty() && !makeOlderStore(work, weeks))
        return 1;
    const QStringList files = olderFiles(older);

    // Warm the page cache, so that both phases read from memory.
    qint64 bytes = 0;
    QByteArray buffer;
    for (const QString& f : files) {
        QFile in(older + f);
        if (in.open(QIODevice::ReadOnly))
            bytes += in.readAll().size();
    }

    // Copying: every older file into the run folder (which the conversion then works on).
    const QString run = work + QStringLiteral("run/data/");
    QDir(work + QStringLiteral("run")).removeRecursively();
    for (const QString& f : files)
        QDir().mkpath(QFileInfo(run + f).path());
    Cpu c0 = Cpu::now();
    QElapsedTimer t;
    t.start();
    for (const QString& f : files) {
        if (!copyFile(older + f, run + f, buffer)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(f));
            return 1;
        }
    }
    const double copySecs = t.nsecsElapsed() / 1e9;
    const Cpu copyCpu = Cpu::now() - c0;

    // The conversion's file part over the copies.
    gExeDir = work + QStringLiteral("run/");
    gDataDir = run;
    DataConvMemView view;
    LocalJVLink unused(gExeDir);
    DataConv conv(unused, view);
    c0 = Cpu::now();
    t.start();
    for (const char* kind : kKinds)
        conv.Cnv_OldFiles(QLatin1String(kind));
    const double convSecs = t.nsecsElapsed() / 1e9;
    const Cpu convCpu = Cpu::now() - c0;
    const int left = sum_all_tgt_file();

    std::printf("%lld older files, %.1f MB\n", qint64(files.size()), bytes / 1e6);
    std::printf("copy:       %6.2f s  %7.1f MB/s  user %.2f s  sys %.2f s\n", copySecs, bytes / 1e6 / copySecs,
                copyCpu.user, copyCpu.sys);
    std::printf("conversion: %6.2f s  %7.1f MB/s  user %.2f s  sys %.2f s  (%.2f times the copy)\n", convSecs,
                bytes / 1e6 / convSecs, convCpu.user, convCpu.sys, convSecs / copySecs);
    for (const QString& m : view.messages)
        std::printf("  box: %s\n", qPrintable(m));
    QDir(work + QStringLiteral("run")).removeRecursively();
    return conv.failed() || left != 0 ? 1 : 0;
}
