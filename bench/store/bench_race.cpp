// Race details: 50,000 races of one year into an empty store, overwritten, then looked up.
#include "bench_main.h"

#include "platform/numfmt.h"
#include "store/glb_dclr.h"

#include <cstdio>
#include <vector>

namespace bench_race {

// Race i of the year: 12 months, days spread over the month, 20 racecourse codes, 12 races.
struct RaceKey {
    QByteArray month, day, jyo, race;
};
// Decodes i with month changing fastest: i = 5000 gives month 09, day 25, racecourse 15, race 01.
// Keys repeat only after 12 × 28 × 20 × 12 = 80,640 values of i, so the 50,000 races are distinct.
RaceKey raceKey(int i)
{
    const int month = i % 12 + 1;
    const int day = (i / 12) % 28 + 1;
    const int jyo = (i / (12 * 28)) % 20 + 1;
    const int race = (i / (12 * 28 * 20)) % 12 + 1;
    return {numfmt::zeroPadA(month, 2), numfmt::zeroPadA(day, 2), numfmt::zeroPadA(jyo, 2), numfmt::zeroPadA(race, 2)};
}

QByteArray raRecord(const RaceKey& k, const char* makeDate)
{
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", "7").set("MakeDate", makeDate).set("Year", "2024").set("MonthDay", k.month + k.day)
        .set("JyoCD", k.jyo).set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", k.race)
        .set("Hondai", QStringLiteral("ベンチマーク特別")).set("Kyori", "1600");
    return b.bytes();
}

void run(int n)
{
    // Both sets are built before timing. recs2 differs only in MakeDate, so the overwrite phase
    // rewrites the same keys.
    std::vector<QByteArray> recs, recs2;
    for (int i = 0; i < n; ++i) {
        recs.push_back(raRecord(raceKey(i), "20240101"));
        recs2.push_back(raRecord(raceKey(i), "20240201"));
    }
    bench::phase("RA write, empty store", n, [&](int i) {
        Set_RA_Rec(recs[i], recs[i].size(), gRARec);
        // raceKey is recomputed inside the timed step, so its cost is part of the measured rate.
        RGaiyoADD(QString::fromLatin1(raceKey(i).jyo));
    });
    bench::phase("RA overwrite", n, [&](int i) {
        Set_RA_Rec(recs2[i], recs2[i].size(), gRARec);
        RGaiyoADD(QString::fromLatin1(raceKey(i).jyo));
    });
    int found = 0;
    bench::phase("RA lookup", n, [&](int i) {
        const RaceKey k = raceKey(i);
        found += !Fnd_RA_Rec("2024", QString::fromLatin1(k.month + k.day), QString::fromLatin1(k.jyo),
                             QString::fromLatin1(k.race)).isEmpty();
    });
    // found reaches n only if every lookup hits.
    if (found != n)
        std::printf("  lookup found only %d of %d\n", found, n);
}

const bench::Register big("race details: 50,000 races (24 month files)", [] { run(50000); });
const bench::Register year("race details: 3,500 races (a JRA year)", [] { run(3500); });

} // namespace bench_race
