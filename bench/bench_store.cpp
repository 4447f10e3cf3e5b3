// Store write and lookup throughput on an empty store in a temporary folder.
// Usage: bench_store [records]   (prints records per second for each phase)
#include "platform/numfmt.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Runs body for each index from 0 to n-1 under one wall-clock timer, so each phase's time includes
// its body's own key and string building; the printed rate is n divided by those seconds.
void phase(const char* name, int n, const std::function<void(int)>& body)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        body(i);
    const double s = t.nsecsElapsed() / 1e9;
    std::printf("%-34s %8d in %7.3f s  %10.0f /s\n", name, n, s, n / s);
}

// Race i of the year: 12 months, days spread over the month, 20 racecourse codes, 12 races.
struct RaceKey {
    QByteArray month, day, jyo, race;
};
// Splits i as a mixed-radix number: month changes fastest, then day over 28, course over 20, race
// over 12, so keys are distinct up to 80640 and repeat after that. For example, i = 400 gives
// month 05, day 06, course 02, race 01.
RaceKey raceKey(int i)
{
    const int month = i % 12 + 1;
    const int day = (i / 12) % 28 + 1;
    const int jyo = (i / (12 * 28)) % 20 + 1;
    const int race = (i / (12 * 28 * 20)) % 12 + 1;
    return {numfmt::zeroPadA(month, 2), numfmt::zeroPadA(day, 2), numfmt::zeroPadA(jyo, 2), numfmt::zeroPadA(race, 2)};
}

// Both record sets come from this with the same keys and differ only in MakeDate, so the second
// phase writes over every key of the first.
QByteArray raRecord(const RaceKey& k, const char* makeDate)
{
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", "7").set("MakeDate", makeDate).set("Year", "2024").set("MonthDay", k.month + k.day)
        .set("JyoCD", k.jyo).set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", k.race)
        .set("Hondai", QStringLiteral("ベンチマーク特別")).set("Kyori", "1600");
    return b.bytes();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 50000;
    QTemporaryDir dir;
    gDataDir = dir.path() + QStringLiteral("/data/");
    makeRecordFolders(gDataDir);

    // All records are built before any timing, so the write phases time only the store calls.
    std::vector<QByteArray> recs, recs2;
    recs.reserve(n);
    recs2.reserve(n);
    for (int i = 0; i < n; ++i) {
        recs.push_back(raRecord(raceKey(i), "20240101"));
        recs2.push_back(raRecord(raceKey(i), "20240201"));
    }
    phase("RA write, empty store", n, [&](int i) {
        Set_RA_Rec(recs[i], recs[i].size(), gRARec);
        RGaiyoADD(QString::fromLatin1(raceKey(i).jyo));
    });
    phase("RA overwrite", n, [&](int i) {
        Set_RA_Rec(recs2[i], recs2[i].size(), gRARec);
        RGaiyoADD(QString::fromLatin1(raceKey(i).jyo));
    });
    int found = 0;
    // Looks each key up again; the exit status is 1 unless every one of the n lookups returns a
    // record.
    phase("RA lookup", n, [&](int i) {
        const RaceKey k = raceKey(i);
        found += !Fnd_RA_Rec("2024", QString::fromLatin1(k.month + k.day), QString::fromLatin1(k.jyo),
                             QString::fromLatin1(k.race)).isEmpty();
    });
    std::printf("found %d of %d\n", found, n);
    return found == n ? 0 : 1;
}
