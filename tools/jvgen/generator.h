#pragma once
// Writes a synthetic JV-Data feed for a period into a feed folder that the local JV-Link stand-in
// serves: the data specs' files, then optionally the coming race days' entries, race cards and
// real-time files. The end of the last day stands for the moment the feed is handed over: no file
// of the data specs is stamped later (a card due later comes out then, training not yet done is
// left out); the real-time files keep their race-day stamps, which the stand-in serves by clock.
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace jvgen {

struct Options {
    QString out;
    QDate from, to;
    std::uint64_t seed = 1;
    bool nextWeekend = false; // the next weekend, or the Sunday after a period ending on a Saturday
    // The older format: BLOD, DIFF, SNAP and HOSE in place of BLDN, DIFN, SNPN and HOSN, and UM,
    // BR, HN, SK, HS and CK in their older layouts; the same seed makes the same world.
    bool older = false;
    // The share of the usual numbers of horses in training and of mares: tests use a small world
    // (fields are filled with newcomers where it runs short).
    double scale = 1.0;
    // The races before `from` that the careers of the horses racing from `from` on were run in:
    // the results (races, runners and payouts, no odds) of every race day from historyStart(from),
    // so that a store set up from that day holds their whole careers.
    bool history = false;
    // The history's first day when valid (a short history for tests), else historyStart(from).
    QDate historyFrom;
    // Called once each day of the history and the period is written: the days done of them all.
    std::function<void(int done, int total)> progress;
};

// The first day of the history before a feed starting on `from`: 1 May five years before, when
// the oldest horses that may still race in `from`'s year (they retire in the year they turn
// eight) were yearlings to come in as the year's two-year-olds in June.
QDate historyStart(const QDate& from);

// What the feed holds, for checks: every race with its final results, its runners and whether
// payouts and odds were delivered; the masters delivered.
struct FeedSummary {
    struct RaceEntry {
        QString year, monthDay, jyo, raceNum;
        char dataKubun = '7';
        QStringList umaban;  // runners, two digits each
        QStringList kettoNum;
        bool payout = false; // HR and O1-O6 delivered (the history has HR only)
    };
    std::vector<RaceEntry> races;
    QStringList horses, jockeys, trainers, owners, breeders;
    QStringList foals; // foals delivered without a racehorse record
    qint64 bytes = 0;
    int files = 0;
    qint64 records = 0;
};

// The feed folder must be missing or empty.
FeedSummary generateFeed(const Options& options);

} // namespace jvgen
