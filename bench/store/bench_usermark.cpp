// User marks: a day of one racecourse (12 races of 18 runners) stored, then the user's mark of
// every runner saved in turn, as the mark window saves it (the data folder anchored as the start
// anchors it). Rounds whose syncs reach the disk and rounds whose syncs are answered at once
// (the save as it was before it synced each mark) take turns, and the two are compared: wall and
// CPU time, and the syncs asked for.
#include "../app/bench_cpu.h"
#include "../sync_count.h"
#include "bench_main.h"

#include "platform/numfmt.h"
#include "store/glb_dclr.h"
#include "store/progress.h"
#include "store/useryoso.h"

#include <QElapsedTimer>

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
    const int day = kRaces * kRunners;
    const int n = day * kRounds * 2;
    struct Way {
        const char* name;
        double wall = 0;
        Cpu cpu;
        long syncs = 0;
    } ways[2] = {{"synced"}, {"syncs answered at once"}};
    for (int round = 0; round < kRounds * 2; ++round) {
        Way& way = ways[round % 2];
        synccount::g_skip = round % 2 == 1;
        const synccount::Syncs syncs = synccount::Syncs::now();
        const Cpu cpu = Cpu::now();
        QElapsedTimer clock;
        clock.start();
        for (int i = round * day; i < (round + 1) * day; ++i) {
            const int runner = i % day;
            Upd_SE_UserYoso_Line(QStringLiteral("2024"), QStringLiteral("0602"), QStringLiteral("05"),
                                 QString::fromLatin1(numfmt::zeroPadA(runner / kRunners + 1, 2)),
                                 QString::fromLatin1(numfmt::zeroPadA(runner % kRunners + 1, 2)),
                                 QStringLiteral("ベンチホース%1").arg(runner % kRunners + 1),
                                 QStringLiteral("_%1").arg(i % 8 + 1));
        }
        way.wall += clock.nsecsElapsed() / 1e9;
        const Cpu used = Cpu::now() - cpu;
        way.cpu = {way.cpu.user + used.user, way.cpu.sys + used.sys};
        const synccount::Syncs made = synccount::Syncs::now() - syncs;
        way.syncs += made.calls[0] + made.calls[1] + made.calls[2];
    }
    synccount::g_skip = false;
    storeprogress::anchor(QString());
    for (const Way& way : ways)
        std::printf("  user mark save, %-22s %6d in %7.3f s  %8.0f /s  user %.3f s  sys %.3f s  %ld syncs asked\n", way.name,
                    n / 2, way.wall, n / 2 / way.wall, way.cpu.user, way.cpu.sys, way.syncs);
    std::printf("  synced / answered at once: wall %.2f x, CPU %.2f x\n", ways[0].wall / ways[1].wall,
                (ways[0].cpu.user + ways[0].cpu.sys) / (ways[1].cpu.user + ways[1].cpu.sys));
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

const bench::Register day("user marks: every runner of a day's file, 10 rounds each way", [] { run(); });

} // namespace bench_usermark
