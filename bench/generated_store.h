#pragma once
// A store set up from a generated feed as a user's first registration sets one up: the feed of
// the days from..to (seed 1, with the next weekend's race cards and real-time files when asked)
// written to folder/jvfeed/, then a setup into gDataDir. A feed already in folder/jvfeed/ (jvgen's
// own, say) is set up as it stands. Ends the program when the setup fails.
#include "generator.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "platform/jvlink_local.h"
#include "store/glb_dclr.h"
#include "store/globals.h"
#include "store/paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

// The benchmark's folder, ending in "/": the first argument, else (also for an empty one, given to
// pass a later argument) the temporary folder. Made, and set as the program's home and store folder.
inline QString benchFolder(int argc, char** argv, const QTemporaryDir& tmp)
{
    const QString arg = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString dir = !arg.isEmpty() ? QDir(arg).absolutePath() + u'/' : tmp.path() + u'/';
    QDir().mkpath(dir);
    qputenv("QUORVEL_HOME", dir.toLocal8Bit());
    gExeDir = dir;
    gDataDir = dir + QStringLiteral("data/");
    return dir;
}

inline void makeGeneratedStore(const QString& folder, const QDate& from, const QDate& to, bool nextWeekend = false)
{
    jvgen::Options o;
    o.out = folder + QStringLiteral("jvfeed/");
    o.from = from;
    o.to = to;
    o.seed = 1;
    o.nextWeekend = nextWeekend;
    QElapsedTimer t;
    t.start();
    if (!QDir(o.out).exists()) {
        const jvgen::FeedSummary feed = jvgen::generateFeed(o);
        std::printf("feed: %zu races, %lld records, written in %.1f s\n", feed.races.size(), feed.records,
                    t.nsecsElapsed() / 1e9);
    }

    makeRecordFolders(gDataDir);
    LocalJVLink jv(folder);
    jv.JVInit(QString());
    RegistMemView view;
    view.startDate = o.from;
    RegistRuns runs(jv, view);
    runs.beginRun(RegTab::Normal, 10);
    t.start();
    runs.Exc_DataSetup();
    std::printf("store set up in %.1f s\n", t.nsecsElapsed() / 1e9);
    if (!gErrDataSpec.isEmpty()) {
        std::fprintf(stderr, "setup failed in %s\n", qPrintable(gErrDataSpec));
        std::exit(1);
    }
}

// The weeks from 2024-01-01.
inline void makeGeneratedStore(const QString& folder, int weeks)
{
    makeGeneratedStore(folder, QDate(2024, 1, 1), QDate(2024, 1, 1).addDays(weeks * 7 - 1));
}

// The date (yyyyMMdd) with the most JRA races among the days kept, the later on a tie; empty when
// none is kept.
inline QString busiestRaceDay(const std::function<bool(const QString& date)>& keep)
{
    const auto field = [](const QByteArray& line, const char* name) {
        return QString::fromLatin1(Trm_Ansi_Both(Get_RA_FieldA(line, QString::fromLatin1(name))));
    };
    QHash<QString, int> races;
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("RA/"), files, QStringLiteral("*.*"), true);
    for (const QString& path : std::as_const(files)) {
        if (!path.endsWith(QStringLiteral("0.sdt")))
            continue;
        forEachLine(readStoreFile(path), [&](const char* p, qsizetype n) {
            const QByteArray line(p, n);
            ++races[field(line, "Year") + field(line, "MonthDay")];
            return true;
        });
    }
    QString best;
    for (auto it = races.cbegin(); it != races.cend(); ++it)
        if (keep(it.key())
            && (best.isEmpty() || it.value() > races.value(best)
                || (it.value() == races.value(best) && it.key() > best)))
            best = it.key();
    return best;
}
