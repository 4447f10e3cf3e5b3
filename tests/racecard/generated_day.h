#pragma once
// A race day of the generator registered into a test's store.
#include "card_fixture.h"
#include "grid_support.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "generator.h"
#include "platform/jvlink_local.h"

#include <functional>

// Generates the feed of one race day into folder/jvfeed/ and registers its final races and
// runners; with `mining` also the data-mining forecasts delivered the day before, with `odds`
// also the races' odds and payouts.
inline jvgen::FeedSummary registerGeneratedDay(const QString& folder, const QDate& day, int seed, bool mining = false,
                                               bool odds = false)
{
    jvgen::Options o;
    o.out = folder + QStringLiteral("jvfeed/");
    o.from = day;
    o.to = day;
    o.seed = std::uint64_t(seed);
    const jvgen::FeedSummary feed = jvgen::generateFeed(o);
    LocalJVLink jv(folder);
    jv.JVInit(QString());
    RegistMemView view;
    RegistRuns runs(jv, view);
    RecordFilter filter;
    filter.lower = day.addDays(-1).toString(QStringLiteral("yyyyMMdd")).toInt();
    const QString date = day.toString(QStringLiteral("yyyyMMdd"));
    struct Read {
        const char* kind; // RACE or MING
        QString from;
    };
    std::vector<Read> reads{{"RACE", date + QStringLiteral("000000")}};
    if (mining)
        reads.push_back({"MING", day.addDays(-1).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("000000")});
    for (const Read& r : reads) {
        int readcount = 0, downloadcount = 0, size = 110000;
        QString last, filename;
        if (jv.JVOpen(QString::fromLatin1(r.kind), r.from, 4, readcount, downloadcount, last) != 0)
            continue;
        QByteArray buff;
        const bool race = QLatin1String(r.kind) == QLatin1String("RACE");
        const auto wanted = [&] {
            if (buff.startsWith("HR") || (buff[0] == 'O' && buff[1] >= '1' && buff[1] <= '6'))
                return odds;
            return buff[2] == '7' && (buff.startsWith("RA") || buff.startsWith("SE"));
        };
        for (int rc; (rc = jv.JVRead(buff, size, filename)) != 0;)
            if (rc > 0 && (!race || wanted()))
                runs.dispatchRecord(buff, rc, filter, RegTab::Normal);
        jv.JVClose();
    }
    return feed;
}

// The first JRA race of the feed with final results, at least n runners and, when given, `also`;
// null when there is none.
inline const jvgen::FeedSummary::RaceEntry*
jraRace(const jvgen::FeedSummary& feed, int n,
        const std::function<bool(const jvgen::FeedSummary::RaceEntry&)>& also = {})
{
    for (const auto& r : feed.races)
        if (r.dataKubun == '7' && r.umaban.size() >= n && r.jyo.toInt() >= 1 && r.jyo.toInt() <= 10
            && (!also || also(r)))
            return &r;
    return nullptr;
}
