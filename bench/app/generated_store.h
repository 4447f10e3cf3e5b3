#pragma once
// A store set up from a generated feed, as a user's first registration does: the feed of `weeks`
// weeks from `from` (seed 1) is written to <folder>jvfeed/ and registered into gDataDir.
#include "generator.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "platform/jvlink_local.h"
#include "store/globals.h"
#include "store/paths.h"

#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

inline void makeGeneratedStore(const QString& folder, const QDate& from, int weeks)
{
    jvgen::Options o;
    o.out = folder + QStringLiteral("jvfeed/");
    o.from = from;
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
