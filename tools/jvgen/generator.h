#pragma once
// Writes a synthetic JV-Data feed for a period into a feed folder that the local JV-Link stand-in
// serves: the data specs' files, then optionally the next race weekend's entries, race cards and
// real-time files.
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace jvgen {

struct Options {
    QString out;
    QDate from, to;
    std::uint64_t seed = 1;
    bool nextWeekend = false;
    // The older format: BLOD, DIFF, SNAP and HOSE in place of BLDN, DIFN, SNPN and HOSN, and UM,
    // BR, HN, SK, HS and CK in their older layouts; the same seed makes the same world.
    bool older = false;
    // The share of the usual numbers of horses in training and of mares: tests use a small world
    // (fields are filled with newcomers where it runs short).
    double scale = 1.0;
};

// What the feed holds, for checks: every race with its final results, its runners and whether
// payouts and odds were delivered; the masters delivered.
struct FeedSummary {
    struct RaceEntry {
        QString year, monthDay, jyo, raceNum;
        char dataKubun = '7';
        QStringList umaban;  // runners, two digits each
        QStringList kettoNum;
        bool payout = false; // HR and O1-O6 delivered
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
