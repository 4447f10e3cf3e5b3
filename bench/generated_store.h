#pragma once
// A store set up from a generated feed as a user's first registration sets one up: the feed of
// the days from..to (seed 1, with the next weekend's race cards and real-time files when asked)
// written to folder/jvfeed/, then a setup into gDataDir. Ends the
// program when the setup fails.
#include "generator.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "platform/jvlink_local.h"
#include "store/globals.h"
#include "store/paths.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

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
    const jvgen::FeedSummary feed = jvgen::generateFeed(o);
    std::printf("feed: %zu races, %lld records, written in %.1f s\n", feed.races.size(), feed.records,
                t.nsecsElapsed() / 1e9);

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
