// User marks: a day of one racecourse (12 races of 18 runners) stored, then the user's mark of
// every runner saved in turn, as the mark window saves it (the data folder anchored as the start
// anchors it).
#include "bench_main.h"

#include "platform/numfmt.h"
#include "store/glb_dclr.h"
#include "store/progress.h"
#include "store/useryoso.h"

#include <cstdio>

namespace bench_usermark {

constexpr int kRaces = 12;
constexpr int kRunners = 18;
constexpr int kRounds = 10;

QByteArray seRecord(int race, int runner)
{
    RecordBuilder b(SE_RecLayout());
    b.set("DataKubun", "7").set("MakeDate", "20241231").set("Year", "2024").set("MonthDay", "0602")
        .set("JyoCD", "05").set("Kaiji", "01").set("Nichiji", "01").set("RaceNum", numfmt::zeroPadA(race + 1, 2))
        .set("Umaban", numfmt::zeroPadA(runner + 1, 2)).set("KettoNum", "20201" + numfmt::zeroPadA(race * 100 + runner, 5))
        .set("Bamei", QStringLiteral("ベンチホース%1").arg(runner + 1));
    return b.bytes();
}

void run()
{
    for (int r = 0; r < kRaces; ++r)
        for (int u = 0; u < kRunners; ++u) {
            const QByteArray rec = seRecord(r, u);
            Set_SE_Rec(rec, rec.size(), gSERec);
            RShosaADD(QStringLiteral("05"));
        }
    storeprogress::anchor(gDataDir);
    const int n = kRaces * kRunners * kRounds;
    bench::phase("user mark save", n, [](int i) {
        const int runner = i % (kRaces * kRunners);
        Upd_SE_UserYoso_Line(QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"),
                             QString::fromLatin1(numfmt::zeroPadA(runner / kRunners + 1, 2)),
                             QString::fromLatin1(numfmt::zeroPadA(runner % kRunners + 1, 2)),
                             QStringLiteral("ベンチホース%1").arg(runner % kRunners + 1),
                             QStringLiteral("_%1").arg(i % 8 + 1));
    });
    storeprogress::anchor(QString());
    // The last round's marks are the ones stored.
    int stored = 0;
    for (int i = n - kRaces * kRunners; i < n; ++i) {
        const int runner = i % (kRaces * kRunners);
        const QByteArray line = Fnd_SE_RecByUmaban(QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"),
                                                   QString::fromLatin1(numfmt::zeroPadA(runner / kRunners + 1, 2)),
                                                   QString::fromLatin1(numfmt::zeroPadA(runner % kRunners + 1, 2)));
        stored += Get_SE_FieldA(line, QStringLiteral("UserYoso")) == "_" + QByteArray::number(i % 8 + 1);
    }
    if (stored != kRaces * kRunners)
        std::printf("  only %d of %d marks stored\n", stored, kRaces * kRunners);
}

const bench::Register day("user marks: every runner of a day's file, 10 rounds", [] { run(); });

} // namespace bench_usermark
