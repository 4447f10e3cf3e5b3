// The exports' store look-ups: through a cache they find the lines the store's own look-ups find,
// reading each file once per cache.
#include "export/store_reads.h"
#include "export/past_run.h"
#include "export_store.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// Adds nothing to ExportStoreTest, whose helpers write the records these lookups read.
class StoreReadsTest : public ExportStoreTest {};

TEST_F(StoreReadsTest, FindTheStoresLinesAndReadEachFileOnce)
{
    // Two races of one day and course with a runner in each, a placing only for race 11's runner,
    // a trainer and a pedigree, so most lookups have both a found and a missing case.
    storeRace("20240526", "05", "11", {{"TrackCD", "11"}, {"Kyori", "2400"}});
    storeRace("20240526", "05", "12", {{"TrackCD", "24"}, {"Kyori", "1400"}});
    storeRunner("20240526", "05", "11", "2021100001", {});
    storeRunner("20240526", "05", "12", "2021100002", {});
    storePlacing("20240526", "05", "11", "2021100001", "000001000", "001002003004005006", "", "", "");
    storeTrainer("01001", "国枝", "1");
    storePedigree("2021100001", "サイアー", "ダム", nullptr);

    const QString y = QStringLiteral("2024"), md = QStringLiteral("0526"), jyo = QStringLiteral("05");
    const QString h1 = QStringLiteral("2021100001"), h2 = QStringLiteral("2021100002");
    // sire and damSire are taken from h1's stored breeding line, so the breeding-horse lookups use
    // numbers the store itself holds.
    const QString sire = lineField(Fnd_SK_Rec(h1), Get_SK_FieldA, "HansyokuNum1");
    const QString damSire = lineField(Fnd_SK_Rec(h1), Get_SK_FieldA, "HansyokuNum5");
    struct Lookup {
        const char* what;
        std::function<QByteArray()> cached;
        std::function<QByteArray()> store;
    };
    const QString r11 = QStringLiteral("11"), r12 = QStringLiteral("12"), r01 = QStringLiteral("01");
    // Each case pairs the cached read with the store's own look-up for the same key. The read
    // functions take no cache argument, so they go through the cache alive when they run.
    const Lookup lookups[] = {
        {"race", [&] { return readRaceLine(y, md, jyo, r12); }, [&] { return Fnd_RA_Rec(y, md, jyo, r12); }},
        {"race missing", [&] { return readRaceLine(y, md, jyo, r01); }, [&] { return Fnd_RA_Rec(y, md, jyo, r01); }},
        {"runner", [&] { return readRunnerLine(y, md, jyo, r12, h2); }, [&] { return Fnd_SE_Rec(y, md, jyo, r12, h2); }},
        {"runner of another race",
         [&] { return readRunnerLine(y, md, jyo, r11, h2); }, [&] { return Fnd_SE_Rec(y, md, jyo, r11, h2); }},
        {"placing", [&] { return readPlacingLine(y, md, jyo, r11, h1); }, [&] { return Fnd_CK_Rec(y, md, jyo, r11, h1); }},
        {"trainer", [&] { return readTrainerLine(QStringLiteral("01001")); },
         [&] { return Fnd_CH_Rec(QStringLiteral("01001")); }},
        {"trainer missing", [&] { return readTrainerLine(QStringLiteral("01002")); },
         [&] { return Fnd_CH_Rec(QStringLiteral("01002")); }},
        {"breeding", [&] { return readBreedingLine(h1); }, [&] { return Fnd_SK_Rec(h1); }},
        {"breeding horse", [&] { return readBreedingHorseLine(sire); }, [&] { return Fnd_HN_Rec(sire); }},
        {"breeding horse missing", [&] { return readBreedingHorseLine(damSire); }, [&] { return Fnd_HN_Rec(damSire); }},
        {"no breeding number", [&] { return readBreedingHorseLine(QString()); }, [&] { return Fnd_HN_Rec(QString()); }},
    };
    StoreReadCache cache;
    int found = 0;
    for (const Lookup& l : lookups) {
        const QByteArray expected = l.store();
        // Comparing with the store's answer covers missing lines as well; counting the found ones
        // checks that six cases really return a line rather than an empty match on both sides.
        found += !expected.isEmpty();
        EXPECT_EQ(l.cached(), expected) << l.what;
    }
    EXPECT_EQ(found, 6);

    // A line written into a file the cache has read is not seen until the next export.
    storeRunner("20240526", "05", "12", "2021100003", {});
    // Race 12's runner file was already read through cache in the runner cases, so the new line
    // stays unseen.
    EXPECT_TRUE(readRunnerLine(y, md, jyo, r12, QStringLiteral("2021100003")).isEmpty());
    StoreReadCache next;
    // With next built, the same call finds the line, so this read goes through the newer cache,
    // which reads the file afresh.
    EXPECT_FALSE(readRunnerLine(y, md, jyo, r12, QStringLiteral("2021100003")).isEmpty());
}

} // namespace
