// Results by condition ("成績取得") benchmark: on a store set up from a generated year, the card of
// the last 18-runner race of the year (its runners with the longest histories) counts its
// runners' earlier runs. Prints the warm median of the button's whole run in the window and of
// the counting alone with and without the run cache, the ratio to a plain whole-file read of the
// store files the run opens, user and system CPU time, and the machine's load.
//
//   bench_jkn [folder [weeks [runs]]]   (a temporary folder, 52 weeks, 20 warm runs by default)
//
// A folder that already holds a store is used as it is (the race card benchmark's store will do).
#include "../app/bench_cpu.h"
#include "../generated_store.h"
#include "bench_timing.h"
#include "card_files.h"

#include "app/app_dclr.h"

#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "racecard/racecard_dclr.h"
#include "store/runcache.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// The results-by-condition grid as the card's sub tab holds it: the runners' KettoNum, jockey
// short name and code, and the headings that carry the race's conditions.
void fillSubList(StringGridModel& g, const RaceKey& k)
{
    const QByteArray ra = Fnd_RA_Rec(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    auto raField = [&](const char* n) { return Cnv_SJIS_Uni(Trm_Ansi_Both(Get_RA_FieldA(ra, QString::fromLatin1(n)))); };
    const int track = numfmt::strToIntDef(raField("TrackCD"), 0);
    const QString surface = track <= 22 ? QStringLiteral("芝") : track <= 29 ? QStringLiteral("ダ") : QStringLiteral("障");
    const QString turn = (track >= 11 && track <= 16) || track == 23 ? QStringLiteral("左回り") : QStringLiteral("右回り");
    g.setColCount(20);
    g.setRowCount(1);
    g.setCells(16, 0, surface + raField("Kyori") + u'm');
    g.setCells(18, 0, surface + turn);
    for (int u = 1; u <= 18; ++u) {
        const QByteArray se = Fnd_SE_RecByUmaban(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, numfmt::zeroPad(u, 2));
        auto f = [&](const char* n) { return Cnv_SJIS_Uni(Trm_Ansi_Both(Get_SE_FieldA(se, QString::fromLatin1(n)))); };
        g.setRowCount(u + 1);
        g.setCells(5, u, f("KettoNum"));
        g.setCells(9, u, f("KisyuRyakusyo"));
        g.setCells(10, u, f("KisyuCode"));
    }
}

void countAll(StringGridModel& g, const RaceKey& k)
{
    const JknConditions c = Jkn_Conditions(g);
    for (int r = 1; r < g.RowCount(); ++r)
        Dsp_JknSeiseki_Row(g, r, k, c);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageBoxInterceptor boxes;
    QTemporaryDir tmp;
    const QString dir = benchFolder(argc, argv, tmp);
    const int weeks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 52;
    const int runs = argc > 3 ? std::max(3, std::atoi(argv[3])) : 20;
    gFileDir = dir + QStringLiteral("file/");
    std::printf("load average at start: %s\n", qPrintable(loadAverage()));

    const QDate from(2024, 1, 1), to = from.addDays(weeks * 7 - 1);
    if (!QFileInfo::exists(gDataDir))
        makeGeneratedStore(dir, from, to);
    auto jv = std::make_unique<LocalJVLink>(dir);
    jv->JVInit(QString());
    const RaceKey race = last18RunnerRace(from, to);
    if (race.isEmpty()) {
        std::printf("no 18-runner race stored\n");
        return 1;
    }
    StringGridModel sub;
    fillSubList(sub, race);
    int indexed = 0;
    for (int r = 1; r < sub.RowCount(); ++r)
        indexed += int(Get_URDidx(sub.Cells(5, r)).size() / 10);
    std::printf("race %s: 18 runners, %d indexed runs (conditions %s / %s)\n", qPrintable(race.text()), indexed,
                qPrintable(sub.Cells(16, 0)), qPrintable(sub.Cells(18, 0)));

    // The button in the card window, its grid filled as the sub tab fills it.
    TfrTop top(std::move(jv));
    top.resize(1280, 960);
    top.show();
    gOpnShuRcList = 1;
    gOpnRaceDate = race.Year + race.MonthDay;
    gOpnJyoCD = race.JyoCD;
    gOpnRaceNum = race.RaceNum;
    TfrMain* card = Opn_Race_Card(&top);
    fillSubList(card->stgSubList2->model(), race);
    card->btnGetJkn->click(); // cold
    const Cpu c0 = Cpu::now();
    const double button = medianMs(runs, [&] { card->btnGetJkn->click(); });
    const Cpu cpu = Cpu::now() - c0;

    // The counting alone, with the run cache and with every lookup going to its file.
    const double cached = medianMs(runs, [&] {
        const StoreRunCache cache;
        countAll(sub, race);
    });
    const double uncached = medianMs(std::max(3, runs / 4), [&] { countAll(sub, race); });
    qint64 filesRead = 0;
    const QList<QByteArray> files = storeFilesOpenedBy([&] {
        const StoreRunCache cache;
        countAll(sub, race);
        filesRead = cache.filesRead();
    });
    qint64 bytes = 0;
    const double plain = medianMs(runs, [&] { bytes = readWhole(files); });

    std::printf("warm median over %d runs: the button %.1f ms (cpu user %.2f s, sys %.2f s for %d runs)\n", runs,
                button, cpu.user, cpu.sys, runs);
    std::printf("counting alone: %.1f ms with the run cache (%lld files read), %.1f ms without\n", cached,
                (long long)filesRead, uncached);
    std::printf("plain read of the %lld store files the run opens (%lld bytes): %.2f ms; button / plain read %.1f, "
                "counting / plain read %.1f\n",
                (long long)files.size(), (long long)bytes, plain, button / plain, cached / plain);
    std::printf("load average at end: %s\n", qPrintable(loadAverage()));
    for (const ShownMessage& m : boxes.shown())
        std::printf("box: %s\n", qPrintable(m.text));
    return 0;
}
