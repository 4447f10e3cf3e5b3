// Race card benchmark: on a store set up from a generated year, the card of an 18-runner race
// late in the year, created offscreen and loaded once cold, then again warm. Prints the warm
// median of a whole opening (creation and load) while another card is open and as the only card,
// of a reload (the cards keep their store files while the store is unchanged) and of a reload
// after a change of the store (every file read again), their split into the store reads, the
// rating engine and the grid fill, the files a warm reload opens and its reads at a place (a
// line read where it stands), the ratio to a plain read of the lines the card shows (each line
// read at its place: the race's line, its runners' lines, their horse and jockey lines, and the
// runner and race lines of the past runs shown) and to a plain whole-file read of the files a
// reload after a change opens, user and system CPU time, and the machine's load.
//
//   bench_card [folder [weeks [runs]]]   (a temporary folder, 52 weeks, 30 warm runs by default)
//
// A folder that already holds a store is used as it is, so that repeated runs skip the generation
// and the setup.
#include "../app/bench_cpu.h"
#include "../generated_store.h"
#include "bench_timing.h"
#include "card_files.h"

#include "app/app_dclr.h"
#include "platform/jvlink_local.h"
#include "platform/numfmt.h"
#include "platform/stringgrid_model.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"
#include "racecard/racecard_dclr.h"
#include "rating/rating_dclr.h"
#include "store/glb_dclr.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

void setOpening(const RaceKey& k)
{
    gOpnShuRcList = 1;
    gOpnRaceDate = k.Year + k.MonthDay;
    gOpnJyoCD = k.JyoCD;
    gOpnRaceNum = k.RaceNum;
}

// The store files kept between loads, as the card keeps them.
const StoreCacheKeep& keptFiles()
{
    static const StoreCacheKeep keep;
    return keep;
}

// The store reads of the runner grids outside the rating engine: the race's status, the day's
// runner file and the jockeys; and those of the rest of the card: the header's month file, the
// status again and the odds state.
void runnerReads(const RaceKey& k, const QStringList& jockeys)
{
    const StoreRunCache cache(keptFiles());
    Get_RA_DataKubun(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    Chk_Race_Stop(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    const RunFileBytes runners(Mk_SE_Path(k.Year, k.MonthDay, k.JyoCD));
    for (const QString& j : jockeys)
        Fnd_KS_Rec(j);
}

void cardReads(const RaceKey& k)
{
    const StoreRunCache cache(keptFiles());
    Fnd_Race_Lines(k, false);
    Get_RA_DataKubun(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    Chk_Odds_Fin(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
}

// The rating engine's part of a load, as the runner grids drive it.
void engine(const RaceKey& k, const RunnerLoadArgs& a, const QStringList& kettoNums, const StringGridModel& uma)
{
    const StoreRunCache cache(keptFiles());
    const int n = int(kettoNums.size());
    const QString course = Crs_Course_Key(a.crs), going = WeBa_Going_Key(a.weba);
    Load_CompIdx_Set();
    Init_Race_Arrays(QStringLiteral("frmMain"), n);
    for (int i = 0; i < n; ++i)
        Mk_Kako_Idx(QStringLiteral("frmMain"), k.Year, k.MonthDay, i + 1, a.GradeCD, a.JyokenCD5, a.SyubetuCD, course,
                    kettoNums[i], k.RaceNum, k.JyoCD);
    Load_CompIdx_Set();
    Set_ArrSbDsp(uma, n);
    Eval_Runners(QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, k.RaceNum, course, going, a.GradeCD,
                 a.JyokenCD5, a.SyubetuCD, a.KigoCD, a.JyuryoCD, a.Ryakusyo6);
    Set_PC_Marks(QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, k.RaceNum, course, going, a.GradeCD,
                 a.JyokenCD5, a.SyubetuCD, a.KigoCD, n);
}

// The sub tabs and the index tab of a load, without the window, into grids of the card's design.
void subTabs(const SubTabRace& race, const StringGridModel& uma, const StringGridModel& kako)
{
    StringGridModel grids[8];
    const CardGrid design[] = {CardGrid::SubList1, CardGrid::SubList2, CardGrid::SubList3, CardGrid::SubList4,
                               CardGrid::SubList5, CardGrid::IdxList,  CardGrid::Cancel,   CardGrid::Change};
    for (int i = 0; i < 8; ++i)
        grids[i].setColCount(int(Card_Grid_Layout(design[i], false, gKakoMode).cols.size()));
    const StoreRunCache cache(keptFiles());
    Fill_Ketto_List(grids[0], uma);
    Fill_Joken_List(grids[1], uma, race);
    Fill_Chokyo_List(grids[2], uma, grids[0], race);
    Fill_Banusi_List(grids[3], uma, race);
    Fill_Mining_List(grids[4], uma, kako, race);
    Fill_Change_Lists(grids[6], grids[7], Mk_Change_Info(uma, race));
    Fill_IdxList(grids[5], uma, race.crs, Idx_Run_Count(2), QStringLiteral("1"));
}

// A stored line: its file and its place there.
struct LineAt {
    QByteArray path;
    qint64 off = 0;
    int len = 0;
};

// Where the first line of `key` stands in its file; nothing for a missing line.
void addLine(QList<LineAt>& out, const QString& path, const Layout& l, std::initializer_list<const char*> fields,
             std::initializer_list<QString> key)
{
    const QByteArray bytes = readStoreFile(path);
    const KeyFields f = fieldsOf(l, fields);
    const QByteArray k = joinKey(key);
    forEachLine(bytes.constData(), bytes.size(), l.lineLen(), [&](const char* p, qsizetype n) {
        if (!keyEquals(p, n, f, k))
            return true;
        out << LineAt{QFile::encodeName(path), p - bytes.constData(), l.lineLen()};
        return false;
    });
}

// The lines the card shows of the race: its race line, each runner's runner, horse and jockey
// lines, and the runner and race lines of the runner's past runs that the card shows (the latest
// stored runs before the race, as the past-runs grid takes them).
QList<LineAt> shownLines(const RaceKey& k, const QStringList& kettoNums, const QStringList& jockeys)
{
    QList<LineAt> out;
    addLine(out, Mk_RA_Path(k.Year, k.MonthDay, k.JyoCD), RA_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"},
            {k.Year, k.MonthDay, k.JyoCD, k.RaceNum});
    const qint64 today = (k.Year + k.MonthDay).toLongLong();
    for (int i = 0; i < kettoNums.size(); ++i) {
        const QString& ketto = kettoNums[i];
        addLine(out, Mk_SE_Path(k.Year, k.MonthDay, k.JyoCD), SE_Layout(),
                {"Year", "MonthDay", "JyoCD", "RaceNum", "KettoNum"}, {k.Year, k.MonthDay, k.JyoCD, k.RaceNum, ketto});
        addLine(out, Mk_UM_Path(ketto, QStringLiteral("sdtn")), UM_Layout(), {"KettoNum"}, {ketto});
        addLine(out, Mk_KS_Path(jockeys.value(i)), KS_Layout(), {"KisyuCode"}, {jockeys.value(i)});
        const QString runs = Get_URDidx(ketto);
        int shown = 0;
        for (qsizetype at = 0; at + 10 <= runs.size() && shown < kKakoSlots; at += 10) {
            const QString y = runs.mid(at, 4), md = runs.mid(at + 4, 4), jyo = runs.mid(at + 8, 2);
            if ((y + md).toLongLong() >= today)
                continue;
            const QByteArray se = Fnd_SE_RecByDayKetto(y, md, jyo, ketto);
            const QByteArray kubun = Get_SE_FieldA(se, QStringLiteral("DataKubun")).trimmed();
            if (kubun != "7" && kubun != "A" && kubun != "B")
                continue;
            const QString raceNum = QString::fromLatin1(Get_SE_FieldA(se, QStringLiteral("RaceNum")));
            addLine(out, Mk_SE_Path(y, md, jyo), SE_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum", "KettoNum"},
                    {y, md, jyo, raceNum, ketto});
            addLine(out, Mk_RA_Path(y, md, jyo), RA_Layout(), {"Year", "MonthDay", "JyoCD", "RaceNum"},
                    {y, md, jyo, raceNum});
            ++shown;
        }
    }
    return out;
}

// Reads each line at its place: open, one positioned read, close.
qint64 readLines(const QList<LineAt>& lines)
{
    static QByteArray buf;
    qint64 bytes = 0;
    for (const LineAt& l : lines) {
        buf.resize(std::max<qsizetype>(buf.size(), l.len));
        const int fd = ::open(l.path.constData(), O_RDONLY | O_CLOEXEC);
        bytes += pread(fd, buf.data(), size_t(l.len), l.off);
        ::close(fd);
    }
    return bytes;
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
    const int runs = argc > 3 ? std::max(3, std::atoi(argv[3])) : 30;
    gFileDir = dir + QStringLiteral("file/");
    std::printf("load average at start: %s\n", qPrintable(loadAverage()));

    const QDate from(2024, 1, 1), to = from.addDays(weeks * 7 - 1);
    if (!QFileInfo::exists(gDataDir))
        makeGeneratedStore(dir, from, to);
    auto jv = std::make_unique<LocalJVLink>(dir);
    jv->JVInit(QString());
    Set_StdTime_Tbls();

    // The last 18-runner JRA race of the stored year.
    const RaceKey race = last18RunnerRace(from, to);
    if (race.isEmpty()) {
        std::printf("no 18-runner race stored\n");
        return 1;
    }

    TfrTop top(std::move(jv));
    top.resize(1280, 960);
    top.show();
    gKakoMode = 2;

    // Cold: the first card, its files not yet read by this process.
    QElapsedTimer t;
    t.start();
    setOpening(race);
    TfrMain* card = Opn_Race_Card(&top);
    const double cold = t.nsecsElapsed() / 1e6;
    QStringList jockeys;
    int pastRuns = 0;
    for (int r = 1; r < card->stgUmaList->RowCount(); ++r) {
        jockeys << card->stgUmaList->Cells(10, r);
        for (int k = 51; k <= 60; ++k)
            pastRuns += card->stgUmaList->Cells(k, r).isEmpty() ? 0 : 1;
    }
    std::printf("race %s: %s %s, %d runners, %d past runs\n", qPrintable(race.text()),
                qPrintable(card->lbl_RaceNum->text()), qPrintable(card->lbl_RaceName->text()),
                card->stgUmaList->RowCount() - 1, pastRuns);
    const auto openAndClose = [&] {
        setOpening(race);
        TfrMain* c = Opn_Race_Card(&top);
        c->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // Warm: whole openings while the first card stays open (the cards share their store files),
    // then reloads of one card; and openings of the only card (it reads its files).
    const Cpu c0 = Cpu::now();
    const Timed opening = medianTimed(runs, openAndClose);
    const Timed reload = medianTimed(runs, [&] { card->Upd_Shutuba(); });
    const Cpu cpu = Cpu::now() - c0;
    card->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const Timed onlyCard = medianTimed(runs, openAndClose);
    setOpening(race);
    card = Opn_Race_Card(&top);
    // After a real-time update, say: the store changed, so the reload reads its files again.
    const Timed changed = medianTimed(runs, [&] {
        noteStoreChange();
        card->Upd_Shutuba();
    });

    // The split: the runner grids without the window, the rating engine alone, the store reads.
    StringGridModel uma, kako;
    uma.setColCount(kCardGridCols);
    kako.setColCount(kCardGridCols);
    RunnerLoadArgs a;
    a.key = race;
    a.mode = gKakoMode;
    a.crs = card->lbl_Crs->text();
    a.weba = card->lbl_WeBa->text();
    const QByteArray ra = Fnd_Race_Lines(race, false).first;
    auto field = [&](const char* name) { return Get_RA_Field(Cnv_SJIS_Uni(ra), QString::fromLatin1(name)).trimmed(); };
    a.JyokenCD5 = field("JyokenCD5");
    a.GradeCD = field("GradeCD");
    a.JyuryoCD = field("JyuryoCD");
    a.SyubetuCD = field("SyubetuCD");
    a.KigoCD = field("KigoCD");
    a.Ryakusyo6 = field("Ryakusyo6");
    QStringList kettoNums;
    for (int r = 1; r < card->stgUmaList->RowCount(); ++r)
        kettoNums << card->stgUmaList->Cells(5, r);
    const Timed grids = medianTimed(runs, [&] {
        const StoreRunCache cache(keptFiles());
        Load_Runner_Grids(uma, kako, a);
    });
    const Timed rating = medianTimed(runs, [&] { engine(race, a, kettoNums, uma); });
    const Timed readsOfGrids = medianTimed(runs, [&] { runnerReads(race, jockeys); });
    const Timed readsOfCard = medianTimed(runs, [&] { cardReads(race); });
    const SubTabRace subRace{race, card->lbl_Crs->text(), card->lbl_h_time->text()};
    const Timed tabs = medianTimed(runs, [&] { subTabs(subRace, card->stgUmaList->model(), card->stgKako->model()); });

    // The files a warm reload opens (none while the store is unchanged), the lines the card shows
    // read at their places, and the files a reload after a change opens read whole once each.
    const qsizetype warmFiles = storeFilesOpenedBy([&] { card->Upd_Shutuba(); }).size();
    const qint64 warmReads = cardfiles::gPlacedReads;
    const QList<LineAt> lines = shownLines(race, kettoNums, jockeys);
    qint64 lineBytes = 0;
    const Timed plainLines = medianTimed(runs, [&] { lineBytes = readLines(lines); });
    const QList<QByteArray> files = storeFilesOpenedBy([&] {
        noteStoreChange();
        card->Upd_Shutuba();
    });
    qint64 bytes = 0;
    const double plain = medianMs(runs, [&] { bytes = readWhole(files); });

    std::printf("cold opening %.1f ms\n", cold);
    std::printf("warm median over %d runs: opening %.1f ms, reload %.1f ms (cpu user %.2f s, sys %.2f s for %d "
                "openings and %d reloads)\n",
                runs, opening.wall, reload.wall, cpu.user, cpu.sys, runs, runs);
    std::printf("opening as the only card %.1f ms (CPU %.1f ms)\n", onlyCard.wall, onlyCard.cpu);
    std::printf("reload after a store change %.1f ms (CPU %.1f ms)\n", changed.wall, changed.cpu);
    std::printf("split of a reload: store reads %.2f ms (runner grids %.2f, header and status %.2f), rating engine "
                "%.1f ms, grid fill %.1f ms, sub tabs and index tab %.1f ms, the window's part %.1f ms (runner grids "
                "alone %.1f ms)\n",
                readsOfGrids.wall + readsOfCard.wall, readsOfGrids.wall, readsOfCard.wall, rating.wall,
                grids.wall - rating.wall - readsOfGrids.wall, tabs.wall,
                reload.wall - grids.wall - readsOfCard.wall - tabs.wall, grids.wall);
    std::printf("the same in this thread's CPU time: opening %.1f ms, reload %.1f ms, store reads %.2f ms, rating "
                "engine %.1f ms, grid fill %.1f ms, sub tabs and index tab %.1f ms, the window's part %.1f ms\n",
                opening.cpu, reload.cpu, readsOfGrids.cpu + readsOfCard.cpu, rating.cpu,
                grids.cpu - rating.cpu - readsOfGrids.cpu, tabs.cpu,
                reload.cpu - grids.cpu - readsOfCard.cpu - tabs.cpu);
    std::printf("files a warm reload opens: %lld, reads at a place it makes: %lld\n", (long long)warmFiles,
                (long long)warmReads);
    std::printf("plain read of the %lld lines the card shows (%lld bytes, each line read at its place): %.2f ms "
                "(CPU %.2f ms); reload / plain read %.1f\n",
                (long long)lines.size(), (long long)lineBytes, plainLines.wall, plainLines.cpu,
                reload.wall / plainLines.wall);
    std::printf("plain read of the %lld files a reload after a change opens (%lld bytes): %.2f ms; reload after a "
                "change / plain read %.1f\n",
                (long long)files.size(), (long long)bytes, plain, changed.wall / plain);
    std::printf("load average at end: %s\n", qPrintable(loadAverage()));
    for (const ShownMessage& m : boxes.shown())
        std::printf("box: %s\n", qPrintable(m.text));
    return 0;
}
