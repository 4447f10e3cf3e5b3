#pragma once
// A store set up from a generated feed as the registration window sets one up: the feed of `weeks`
// weeks from 2024-01-01 (seed 1) written to folder/jvfeed/, then a setup into gDataDir.
#include "generator.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "platform/jvlink_local.h"
#include "store/globals.h"
#include "store/paths.h"

#include <QElapsedTimer>

#include <cstdio>

inline void makeGeneratedStore(const QString& folder, int weeks)
{
    jvgen::Options o;
    o.out = folder + QStringLiteral("jvfeed/");
    o.from = QDate(2024, 1, 1);
    o.to = o.from.addDays(weeks * 7 - 1);
    o.seed = 1;
    QElapsedTimer t;
    t.start();
    const jvgen::FeedSummary feed = jvgen::generateFeed(o);
    std::printf("feed: %d weeks, %zu races, written in %.1f s\n", weeks, feed.races.size(), t.nsecsElapsed() / 1e9);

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
}
