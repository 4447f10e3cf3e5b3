// Runner lines: one year of 45,000 runner records (with their race and horse records first) into
// an empty store; every runner write also touches its race's month file, the sire result line and
// the horse's race index.
#include "bench_main.h"

#include "platform/numfmt.h"
#include "store/glb_dclr.h"

#include <cstdio>
#include <vector>

namespace bench_runner {

// 250 days of 12 races is 3,000 races; at 15 runners each, that is 45,000 runner records.
constexpr int kDays = 250;   // race days at one racecourse
constexpr int kRaces = 12;   // races a day
constexpr int kRunners = 15; // runners a race
// Runner i runs horse i * 7919 % 9000. 7919 shares no factor with 9000, so every 9,000 consecutive
// runners use each horse once, and each horse runs exactly five times.
constexpr int kHorses = 9000;

struct RaceKey {
    QByteArray monthDay, jyo, raceNum;
};

// Day d: 84 dates (7 a month), three racecourses a date.
RaceKey raceKey(int race)
{
    // Worked example, race 300: d = 25, date = 8, month = 2, day = 5, so MonthDay is "0205". JyoCD
    // is 25 % 3 + 1 + 3 * (2 % 3) = 8 and RaceNum is "01". JyoCD always falls in 1 to 9.
    const int d = race / kRaces;
    const int date = d / 3;
    const int month = date / 7 + 1;
    const int day = (date % 7) * 4 + 1;
    return {numfmt::zeroPadA(month, 2) + numfmt::zeroPadA(day, 2), numfmt::zeroPadA(d % 3 + 1 + 3 * (month % 3), 2),
            numfmt::zeroPadA(race % kRaces + 1, 2)};
}

// Horse h: born 2019 to 2022, 200 horses a horse-master file.
QByteArray kettoNum(int h)
{
    // Worked example, h = 8999: the year is 2019 + 3 = 2022 and h / 4 = 2249, giving "2022102249".
    // The four-digit part runs from 0000 to 2249 for each year.
    return QByteArray::number(2019 + h % 4) + "10" + numfmt::zeroPadA(h / 4, 4);
}

QByteArray raRecord(const RaceKey& k)
{
    RecordBuilder b(RA_Layout());
    b.set("DataKubun", "7").set("MakeDate", "20241231").set("Year", "2024").set("MonthDay", k.monthDay)
        .set("JyoCD", k.jyo).set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", k.raceNum)
        .set("Ryakusyo6", QStringLiteral("ベンチ特別")).set("Kyori", "1600").set("TrackCD", "11")
        .set("SyubetuCD", "13").set("JyokenCD5", "005");
    return b.bytes();
}

QByteArray umRecord(int h)
{
    RecordBuilder b(UM_Layout());
    b.set("DataKubun", "1").set("MakeDate", "20241231").set("KettoNum", kettoNum(h))
        .set("Bamei", QStringLiteral("ベンチホース")).set("SexCD", "1");
    for (int k = 1; k <= 14; ++k) {
        b.set(QStringLiteral("Ketto3InfoHansyokuNum%1").arg(k), QByteArray::number(1100000000 + k));
        b.set(QStringLiteral("Ketto3InfoBamei%1").arg(k), QStringLiteral("ベンチ祖先"));
    }
    return b.bytes();
}

QByteArray seRecord(const RaceKey& k, int runner, int horse, const char* makeDate)
{
    RecordBuilder b(SE_RecLayout());
    const QByteArray no = numfmt::zeroPadA(runner + 1, 2);
    b.set("DataKubun", "7").set("MakeDate", makeDate).set("Year", "2024").set("MonthDay", k.monthDay)
        .set("JyoCD", k.jyo).set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", k.raceNum)
        .set("Umaban", no).set("KettoNum", kettoNum(horse)).set("Bamei", QStringLiteral("ベンチホース"))
        .set("SexCD", "1").set("KakuteiJyuni", no).set("Time", "1345").set("Honsyokin", "1000");
    return b.bytes();
}

void run()
{
    const int races = kDays * kRaces;
    const int n = races * kRunners;
    std::vector<QByteArray> ra, um, se, se2;
    for (int r = 0; r < races; ++r)
        ra.push_back(raRecord(raceKey(r)));
    for (int h = 0; h < kHorses; ++h)
        um.push_back(umRecord(h));
    for (int i = 0; i < n; ++i) {
        // The product is computed in 64 bits; the largest, 44999 * 7919, is 356,347,081.
        const int horse = static_cast<int>(static_cast<qint64>(i) * 7919 % kHorses);
        se.push_back(seRecord(raceKey(i / kRunners), i % kRunners, horse, "20241231"));
        // Same race, runner and horse as the first set, with a later MakeDate, so the overwrite
        // phase writes every runner line again.
        se2.push_back(seRecord(raceKey(i / kRunners), i % kRunners, horse, "20250105"));
    }
    // The two bytes at offset 19 of a built record are passed as the racecourse code to the RA and
    // SE add calls.
    const auto jcd = [](const QByteArray& rec) { return QString::fromLatin1(rec.mid(19, 2)); };

    // The race and horse records are written before any runner record.
    bench::phase("RA write", races, [&](int i) {
        Set_RA_Rec(ra[i], ra[i].size(), gRARec);
        RGaiyoADD(jcd(ra[i]));
    });
    bench::phase("UM write", kHorses, [&](int i) {
        Set_UM_Rec(um[i], um[i].size(), gUMRec);
        UmamasADD();
    });
    bench::phase("SE write, empty (SD, .udx)", n, [&](int i) {
        Set_SE_Rec(se[i], se[i].size(), gSERec);
        RShosaADD(jcd(se[i]));
    });
    bench::phase("SE overwrite (SD, .udx)", n, [&](int i) {
        Set_SE_Rec(se2[i], se2[i].size(), gSERec);
        RShosaADD(jcd(se2[i]));
    });
    int found = 0;
    // Each horse ran five times, so a lookup that finds nothing for any of the 9,000 is reported
    // below.
    bench::phase("SE latest run of a horse", kHorses, [&](int h) {
        found += !Fnd_SE_RecLatest(QString::fromLatin1(kettoNum(h))).isEmpty();
    });
    if (found != kHorses)
        std::printf("  latest run found for only %d of %d horses\n", found, kHorses);
}

// Registers run() under this title with the benchmark runner.
const bench::Register year("runner lines: 45,000 runners of a year", [] { run(); });

} // namespace bench_runner
