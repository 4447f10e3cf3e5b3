// Odds: the O1 to O6 records of one race day (3 racecourses, 36 races of 18 runners, every entry
// filled) into an empty store, then 10,000 trifecta entries looked up on the stored lines.
#include "bench_main.h"

#include "platform/numfmt.h"
#include "store/glb_dclr.h"

#include <cstdio>
#include <random>
#include <vector>

namespace {

// Horses per race; combos marks horse h as bit h of an int, which 18 fits.
constexpr int kRunners = 18;

QByteArray two(int n)
{
    return numfmt::zeroPadA(n, 2);
}

// Combinations of `size` horse numbers, in ascending order or as every ordering.
void combos(int size, bool ordered, std::vector<QByteArray>& out, QByteArray key = {}, int from = 1, int used = 0)
{
    if (size == 0) {
        out.push_back(key);
        return;
    }
    // Ordered keys restart at horse 1 and skip only horses already used; unordered ones start
    // after the last horse picked, so each set appears once, in ascending order. With 18 runners
    // this gives 18, 153, 153, 306, 816 and 4,896 keys for O1 to O6.
    for (int h = ordered ? 1 : from; h <= kRunners; ++h) {
        if (used & (1 << h))
            continue;
        // Each horse adds its two digits, so a trifecta key reads like 010203.
        combos(size - 1, ordered, out, key + two(h), h + 1, used | (1 << h));
    }
}

using Writer = WriteResult (*)(const QString&, const QString&, const QString&, const QString&);

struct OddsType {
    const Layout& (*layout)();
    const char* block;
    int size;     // horses in a combination
    bool ordered; // every ordering (exacta, trifecta) or ascending only
    bool (*set)(const QByteArray&);
    Writer write;
};

// Fills entry k of block with the k-th key followed by k + 1, zero-padded to the rest of the
// field's width, so every entry of the record is filled.
QByteArray record(const Layout& l, const char* block, const std::vector<QByteArray>& keys, const QByteArray& jyo, int race)
{
    RecordBuilder b(l);
    b.set("DataKubun", "4").set("MakeDate", "20241103").set("Year", "2024").set("MonthDay", "1103").set("JyoCD", jyo)
        .set("Kaiji", "05").set("Nichiji", "02").set("RaceNum", two(race)).set("HappyoTime", "11031540")
        .set("TorokuTosu", "18").set("SyussoTosu", "18");
    const int width = l.field(QString::fromLatin1(block)).width;
    for (int k = 0; k < int(keys.size()); ++k)
        b.set(block, keys[k] + numfmt::zeroPadA(k + 1, width - keys[k].size()), k);
    return b.bytes();
}

void run()
{
    const QString yr = QStringLiteral("2024"), md = QStringLiteral("1103");
    struct Race {
        QString jc, rn;
        std::vector<QByteArray> recs; // O1 .. O6
    };
    const std::vector<OddsType> types = {
        {O1_Layout, "OddsTansyo", 1, false, [](const QByteArray& r) { return Set_O1_Rec(r, r.size(), gO1Rec); }, OdTanHukADD},
        {O2_Layout, "OddsUmaren", 2, false, [](const QByteArray& r) { return Set_O2_Rec(r, r.size(), gO2Rec); }, OdUrenADD},
        {O3_Layout, "OddsWide", 2, false, [](const QByteArray& r) { return Set_O3_Rec(r, r.size(), gO3Rec); }, OdWideADD},
        {O4_Layout, "OddsUmatan", 2, true, [](const QByteArray& r) { return Set_O4_Rec(r, r.size(), gO4Rec); }, OdUtanADD},
        {O5_Layout, "OddsSanren", 3, false, [](const QByteArray& r) { return Set_O5_Rec(r, r.size(), gO5Rec); }, OdSanrenADD},
        {O6_Layout, "OddsSantan", 3, true, [](const QByteArray& r) { return Set_O6_Rec(r, r.size(), gO6Rec); }, OdSantanADD},
    };
    // Built once and shared by every race.
    std::vector<std::vector<QByteArray>> keys(types.size());
    for (size_t t = 0; t < types.size(); ++t)
        combos(types[t].size, types[t].ordered, keys[t]);

    std::vector<Race> races;
    // 3 racecourses × 12 races give the 36 races. All records are built here, so the timed phase
    // covers only storing them.
    for (const char* jyo : {"05", "08", "09"})
        for (int num = 1; num <= 12; ++num) {
            Race r{QString::fromLatin1(jyo), QString::fromLatin1(two(num)), {}};
            for (size_t t = 0; t < types.size(); ++t)
                r.recs.push_back(record(types[t].layout(), types[t].block, keys[t], jyo, num));
            races.push_back(std::move(r));
        }

    // One step stores all six records of a race, so the rate is races per second.
    bench::phase("O1-O6 write, races of one day", int(races.size()), [&](int i) {
        for (size_t t = 0; t < types.size(); ++t) {
            types[t].set(races[i].recs[t]);
            types[t].write(yr, md, races[i].jc, races[i].rn);
        }
    });

    // Kept from the race lookup for the entry lookups.
    std::vector<QByteArray> lines(races.size());
    bench::phase("O6 race lookup", int(races.size()), [&](int i) {
        lines[i] = Fnd_O6_Rec(yr, md, races[i].jc, races[i].rn);
    });

    // Random trifectas of the races; one in ten holds a horse that does not run (a full scan).
    std::mt19937 rng(42);
    std::vector<std::pair<int, QString>> wanted;
    const std::vector<QByteArray>& trifectas = keys[5];
    for (int i = 0; i < 10000; ++i) {
        // The seed is fixed, so every run asks for the same entries.
        const int race = int(rng() % races.size());
        QByteArray k = trifectas[rng() % trifectas.size()];
        // Bytes 4 and 5 hold the third horse, and 19 is above kRunners, so no stored entry has it.
        // i % 10 == 0 holds for 1,000 of the 10,000, leaving the 9,000 expected hits.
        if (i % 10 == 0)
            k.replace(4, 2, "19");
        wanted.emplace_back(race, QString::fromLatin1(k));
    }
    int found = 0;
    const QString block = QStringLiteral("OddsSantan");
    bench::phase("O6 trifecta entry lookup", int(wanted.size()), [&](int i) {
        found += !Get_O6_FieldA(lines[wanted[i].first], block, wanted[i].second).isEmpty();
    });
    if (found != 9000)
        std::printf("  entry lookup found %d of 9000\n", found);
}

const bench::Register day("odds: one race day, 36 races, then 10,000 trifecta entries", run);

} // namespace
