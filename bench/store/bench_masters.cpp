// Masters and placing counts: jockeys by code and by short name, breeding horses with the
// English-name list, and placing-count lines built against stored race lines.
#include "bench_main.h"

#include "platform/numfmt.h"
#include "store/glb_dclr.h"

#include <cstdio>
#include <tuple>

namespace {

QByteArray code(int i, int width)
{
    return numfmt::zeroPadA(i, width);
}

// n jockeys are written, rewritten with a later MakeDate and found by code. Then names of them are
// found by short name, counting down from the last, so with n = 3000 and names = 200 the names
// sought are 騎手2999 down to 騎手2800.
void jockeys(int n, int names)
{
    auto rec = [](int i, const char* makeDate) {
        RecordBuilder b(KS_Layout());
        b.set("DataKubun", "1").set("MakeDate", makeDate).set("KisyuCode", code(i, 5))
            .set("KisyuRyakusyo", QStringLiteral("騎手%1").arg(i));
        return b.bytes();
    };
    auto store = [](const QByteArray& r) {
        Set_KS_Rec(r, r.size(), gKSRec);
        KshMasADD(QString::fromLatin1(r.mid(11, 5)));
    };
    bench::phase("KS write, empty store", n, [&](int i) { store(rec(i, "20240101")); });
    // Same codes again, so this phase writes onto lines already stored.
    bench::phase("KS overwrite", n, [&](int i) { store(rec(i, "20240201")); });
    int found = 0;
    bench::phase("KS lookup by code", n, [&](int i) { found += !Fnd_KS_Rec(QString::fromLatin1(code(i, 5))).isEmpty(); });
    bench::phase("KS lookup by short name (whole folder)", names,
                 [&](int i) { found += !Fnd_KS_RecByName(QStringLiteral("騎手%1").arg(n - 1 - i)).isEmpty(); });
    // Each hit adds one, so every lookup succeeding gives n + names, which is 3200 for the
    // registered case.
    if (found != n + names)
        std::printf("  found only %d of %d\n", found, n + names);
}

void breedingHorses(int n, int lists)
{
    auto rec = [](int i) {
        RecordBuilder b(HN_Layout());
        // HansyokuNum grows by 7 per line, so all n are distinct. BameiEng repeats every 5,000
        // lines, so with n = 100,000 each name is on 20 lines.
        b.set("DataKubun", "1").set("MakeDate", "20240101").set("HansyokuNum", code(1000000000 + i * 7, 10))
            .set("BameiEng", "Horse " + QByteArray::number(i % 5000)).set("HansyokuFNum", code(i, 10));
        return b.bytes();
    };
    bench::phase("HN write, empty store", n, [&](int i) {
        const QByteArray r = rec(i);
        Set_HN_Rec(r, r.size(), gHNRec);
        HanMasADD();
    });
    qsizetype total = 0;
    // List i asks for the name Horse i, which the writes gave to lines i, i + 5000 and so on.
    bench::phase("HN English-name list (every line)", lists,
                 [&](int i) { total += Get_HN_NumList(QStringLiteral("Horse %1").arg(i)).size(); });
    if (total == 0)
        std::printf("  the lists found nothing\n");
}

void placingCounts(int n)
{
    // 12 races at each of 10 racecourses on 3 days of each month (300 races in a month file);
    // runners spread over the races.
    auto key = [](int i) {
        // Decodes i into its race: i = 1500 gives race 1, racecourse 6, month 1, day 2. While i is
        // below 3600, i / 1440 stays below 3, so each i gives a distinct key.
        const int race = i % 12 + 1, jyo = i / 12 % 10 + 1, month = i / 120 % 12 + 1, day = i / 1440 % 3 + 1;
        return std::tuple(code(month, 2) + code(day, 2), code(jyo, 2), code(race, 2));
    };
    // Race lines are stored first so that each CK write finds its race line.
    for (int i = 0; i < 3600; ++i) {
        const auto [monthDay, jyo, race] = key(i);
        RecordBuilder b(RA_Layout());
        b.set("DataKubun", "7").set("MakeDate", "20240101").set("Year", "2024").set("MonthDay", monthDay)
            .set("JyoCD", jyo).set("RaceNum", race).set("TrackCD", i % 2 ? "11" : "24").set("Kyori", "1600");
        Set_RA_Rec(b.bytes(), b.bytes().size(), gRARec);
        RGaiyoADD(QString::fromLatin1(jyo));
    }
    bench::phase("CK write (race line looked up)", n, [&](int i) {
        // i % 3600 deals runners over the races in turn. Since 50,000 = 13 × 3600 + 3200, the
        // first 3,200 races get 14 runners and the rest get 13, each runner with its own KettoNum.
        const auto [monthDay, jyo, race] = key(i % 3600);
        RecordBuilder b(CK_RecLayout());
        b.set("DataKubun", "7").set("MakeDate", "20240101").set("Year", "2024").set("MonthDay", monthDay)
            .set("JyoCD", jyo).set("RaceNum", race).set("KettoNum", code(2020000000 + i, 10));
        Set_CK_Rec(b.bytes(), b.bytes().size(), gCKRec);
        ChaDosADD(QString::fromLatin1(jyo));
    });
    int found = 0;
    bench::phase("CK lookup", n, [&](int i) {
        // The same i rebuilds the write's key and KettoNum, so every lookup should find its line.
        const auto [monthDay, jyo, race] = key(i % 3600);
        found += !Fnd_CK_Rec("2024", QString::fromLatin1(monthDay), QString::fromLatin1(jyo),
                             QString::fromLatin1(race), QString::fromLatin1(code(2020000000 + i, 10))).isEmpty();
    });
    if (found != n)
        std::printf("  lookup found only %d of %d\n", found, n);
}

const bench::Register ks("jockeys: 3,000 written, overwritten, found by code and by name",
                         [] { jockeys(3000, 200); });
const bench::Register hn("breeding horses: 100,000 lines and 50 English-name lists",
                         [] { breedingHorses(100000, 50); });
const bench::Register ck("placing counts: 50,000 runners of 3,600 races", [] { placingCounts(50000); });

} // namespace
