// Past-performance rows and newcomer support data over a stored generated two-year feed: the
// rows of every runner of every central race of the second year (as the race card builds them,
// with its cell texts), without the run cache, with a cache per race (a race driver) and with one
// cache for the whole year (a totals run), then the support-data build of that year. Prints
// runners per second, mean and slowest milliseconds per race, store files opened per race, user
// and system CPU time, and checks that the three passes give the same rows. Then the race driver
// (Mk_Race_Yoso, one run cache per race as the race card holds) over the same races and the year's
// local races, run twice: races per second, mean and slowest milliseconds per race and per
// 18-runner race, and per kind of race (central, open, obstacle, local, newcomer), the second run
// warm.
//
//   bench_kako <folder>
//
// The feed (2023-01-01 to 2024-12-31, seed 1) and the store set up from it are kept in <folder>
// (jvfeed/, data/); a later run with the same folder reuses them. The rows read the stored track
// values (bbdcmp off); a store without track-condition files gets them from the full rebuild.

#include "../app/bench_cpu.h"
#include "../generated_store.h"

#include "app/babadata.h"
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "app/settings.h"
#include "platform/jvlink_local.h"
#include "rating/figure_inputs.h"
#include "rating/rating_dclr.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// Wall, user and system time of one phase.
class Phase {
public:
    Phase() : m_start(Cpu::now()) { m_wall.start(); }
    double wall() const { return m_wall.nsecsElapsed() / 1e9; }
    QString cpu() const
    {
        const Cpu used = Cpu::now() - m_start;
        return QStringLiteral("user %1 s, system %2 s").arg(used.user, 0, 'f', 2).arg(used.sys, 0, 'f', 2);
    }

private:
    Cpu m_start;
    QElapsedTimer m_wall;
};

struct Runner {
    QString umaban, kettoNum;
};

struct Race {
    QString year, monthDay, jyo, raceNum, courseKey, grade, joken, syubetu;
    std::vector<Runner> runners;
    QString going, jyuryo, kigo, name;
};

QString field(const QByteArray& line, QByteArray (*get)(const QByteArray&, const QString&), const char* name)
{
    return Trm_SJIS_Both(Cnv_SJIS_Uni(get(line, QString::fromLatin1(name))));
}

// Every race of 2024 in the race files of the mask with final results (DataKubun `final`), its
// runners in horse-number order.
std::vector<Race> listRaces(const QString& mask = QStringLiteral("*0.sdt"), const char* final = "7")
{
    std::vector<Race> races;
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("RA/2024/"), files, mask, false);
    for (const QString& path : std::as_const(files)) {
        forEachLine(readStoreFile(path), [&](const char* p, qsizetype n) {
            const QByteArray line(p, n);
            if (field(line, Get_RA_FieldA, "DataKubun") != QLatin1String(final))
                return true;
            Race r;
            r.year = field(line, Get_RA_FieldA, "Year");
            r.monthDay = field(line, Get_RA_FieldA, "MonthDay");
            r.jyo = field(line, Get_RA_FieldA, "JyoCD");
            r.raceNum = field(line, Get_RA_FieldA, "RaceNum");
            r.courseKey = Cnv_TrackCD_Short(field(line, Get_RA_FieldA, "TrackCD"), field(line, Get_RA_FieldA, "Kyori"));
            r.grade = field(line, Get_RA_FieldA, "GradeCD");
            r.joken = field(line, Get_RA_FieldA, "JyokenCD5");
            r.syubetu = field(line, Get_RA_FieldA, "SyubetuCD");
            const bool turf = r.courseKey.startsWith(u'芝');
            r.going = Cnv_BabaCD_Name(field(line, Get_RA_FieldA, turf ? "SibaBabaCD" : "DirtBabaCD"));
            r.jyuryo = field(line, Get_RA_FieldA, "JyuryoCD");
            r.kigo = field(line, Get_RA_FieldA, "KigoCD");
            r.name = field(line, Get_RA_FieldA, "Ryakusyo6");
            races.push_back(r);
            return true;
        });
    }
    for (Race& r : races) {
        forEachLine(readStoreFile(Mk_SE_Path(r.year, r.monthDay, r.jyo)), [&](const char* p, qsizetype n) {
            const QByteArray line(p, n);
            if (field(line, Get_SE_FieldA, "RaceNum") == r.raceNum)
                r.runners.push_back({field(line, Get_SE_FieldA, "Umaban"), field(line, Get_SE_FieldA, "KettoNum")});
            return true;
        });
        std::stable_sort(r.runners.begin(), r.runners.end(),
                         [](const Runner& a, const Runner& b) { return a.umaban < b.umaban; });
    }
    return races;
}

struct PassResult {
    QByteArray digest; // of every row, aggregate and cell text
    qint64 runners = 0;
    qint64 opens = 0;
    double meanMs = 0, slowestMs = 0, wall = 0;
    qint64 jraRows = 0, numericJraRows = 0;
    qint64 heldBytes = 0; // by the cache at the end of the pass (the largest cache of a race)
    QString cpu;
};

enum class CacheUse { None, PerRace, WholeYear };

PassResult ratePass(const std::vector<Race>& races, CacheUse use)
{
    PassResult res;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    std::optional<StoreRunCache> yearCache;
    const qint64 opensBefore = storeFilesOpened();
    Phase phase;
    if (use == CacheUse::WholeYear)
        yearCache.emplace();
    double totalMs = 0;
    for (const Race& r : races) {
        QElapsedTimer t;
        t.start();
        std::optional<StoreRunCache> raceCache;
        if (use == CacheUse::PerRace)
            raceCache.emplace();
        Init_Race_Arrays(QStringLiteral("frmMain"), int(r.runners.size()));
        for (size_t i = 0; i < r.runners.size(); ++i) {
            Mk_Kako_Idx(QStringLiteral("frmMain"), r.year, r.monthDay, int(i + 1), r.grade, r.joken, r.syubetu,
                        r.courseKey, r.runners[i].kettoNum, r.raceNum, r.jyo);
            for (const QString& row : std::as_const(gKakoIdx)) {
                hash.addData(row.toUtf8());
                if (row.isEmpty() || !isCentral(Get_KakoIdx_Field(row, QStringLiteral("JyoCD"))))
                    continue;
                ++res.jraRows;
                bool numeric = false;
                Get_KakoIdx_Field(row, QStringLiteral("SgIdx")).trimmed().toInt(&numeric);
                res.numericJraRows += numeric;
            }
            hash.addData(QByteArray::number(gMaxSgIdx) + ' ' + QByteArray::number(gAvgJyuni4c) + ' '
                         + QByteArray::number(gAvgPaceTime));
        }
        for (const QList<QStringList>* cells : {&gCardKakoKey, &gCardKakoTxt1, &gCardKakoTxt2, &gCardKakoTxt3})
            for (const QStringList& slot : *cells)
                hash.addData(slot.join(u'|').toUtf8());
        if (raceCache)
            res.heldBytes = std::max(res.heldBytes, raceCache->bytesHeld());
        const double ms = t.nsecsElapsed() / 1e6;
        totalMs += ms;
        res.slowestMs = std::max(res.slowestMs, ms);
        res.runners += qint64(r.runners.size());
    }
    if (yearCache)
        res.heldBytes = yearCache->bytesHeld();
    yearCache.reset();
    res.wall = phase.wall();
    res.cpu = phase.cpu();
    res.opens = storeFilesOpened() - opensBefore;
    res.meanMs = totalMs / double(races.size());
    res.digest = hash.result().toHex();
    return res;
}

void report(const char* what, const PassResult& p, size_t races)
{
    std::printf("%-26s %6lld runners in %6.2f s, %6.0f runners/s, %6.2f ms per race (slowest %6.1f ms), "
                "%6.1f files opened per race, cache %.1f MB (%s)\n",
                what, p.runners, p.wall, p.runners / p.wall, p.meanMs, p.slowestMs, double(p.opens) / races,
                p.heldBytes / 1e6, qPrintable(p.cpu));
}

const char* routineName(EvalRoutine k)
{
    switch (k) {
    case EvalRoutine::Chu:
        return "central";
    case EvalRoutine::Open:
        return "open";
    case EvalRoutine::Sho:
        return "obstacle";
    case EvalRoutine::Chi:
        return "local";
    case EvalRoutine::Shinba:
        return "newcomer";
    case EvalRoutine::None:
        break;
    }
    return "none";
}

// The race driver over every race: races per second, mean and slowest ms per race and per
// 18-runner race, then per kind of race (the evaluation routine it calls) the races, how many the
// driver rated (more than four runners) and marked, mean and slowest ms per race, and the time of the
// evaluation and marks alone (run again on the filled work set, outside the times above; the CPU
// time includes it).
void driverPass(const char* what, const std::vector<Race>& races)
{
    struct KindTimes {
        qint64 races = 0, rated = 0, marked = 0;
        double totalMs = 0, slowestMs = 0, evalMs = 0;
    };
    std::map<EvalRoutine, KindTimes> kinds;
    const qint64 opensBefore = storeFilesOpened();
    Phase phase;
    double totalMs = 0, slowestMs = 0, total18 = 0, slowest18 = 0, evalMs = 0;
    qint64 races18 = 0, marked = 0;
    for (const Race& r : races) {
        QElapsedTimer t;
        t.start();
        Mk_Race_Yoso(QStringLiteral("frWinF"), r.year, r.monthDay, r.jyo, r.raceNum, r.courseKey, r.going, r.joken,
                     r.grade, r.jyuryo, r.syubetu, r.kigo, r.name);
        const double ms = t.nsecsElapsed() / 1e6;
        totalMs += ms;
        slowestMs = std::max(slowestMs, ms);
        if (gWorkScore.size() == 18) {
            ++races18;
            total18 += ms;
            slowest18 = std::max(slowest18, ms);
        }
        KindTimes& kind = kinds[evalRoutineOf(r.jyo, r.courseKey, r.joken)];
        ++kind.races;
        kind.totalMs += ms;
        kind.slowestMs = std::max(kind.slowestMs, ms);
        if (gWorkScore.size() > 4) {
            ++kind.rated;
            t.start();
            Eval_Runners(QStringLiteral("frWinF"), r.year, r.monthDay, r.jyo, r.raceNum, r.courseKey, r.going,
                         r.grade, r.joken, r.syubetu, r.kigo, r.jyuryo, r.name);
            Set_PC_Marks(QStringLiteral("frWinF"), r.year, r.monthDay, r.jyo, r.raceNum, r.courseKey, r.going,
                         r.grade, r.joken, r.syubetu, r.kigo, int(gWorkScore.size()));
            const double e = t.nsecsElapsed() / 1e6;
            kind.evalMs += e;
            evalMs += e;
        }
        const bool hasMarks =
            std::any_of(gWorkCols[0].begin(), gWorkCols[0].end(), [](const QString& m) { return !m.isEmpty(); });
        marked += hasMarks;
        kind.marked += hasMarks;
    }
    const double wall = phase.wall() - evalMs / 1000;
    std::printf("%-26s %6zu races in %6.2f s, %6.0f races/s, %6.2f ms per race (slowest %6.1f ms); %lld 18-runner "
                "races %6.2f ms (slowest %6.1f ms); %6.1f files opened per race; %lld marked (%s)\n",
                what, races.size(), wall, double(races.size()) / wall, totalMs / double(races.size()), slowestMs,
                races18, total18 / double(std::max<qint64>(races18, 1)), slowest18,
                double(storeFilesOpened() - opensBefore) / double(races.size()), marked, qPrintable(phase.cpu()));
    for (const auto& [k, t] : kinds)
        std::printf("  %-9s %5lld races, %5lld rated, %5lld marked: %6.2f ms per race (slowest %6.1f ms); evaluation "
                    "and marks alone %.3f ms per rated race\n",
                    routineName(k), t.races, t.rated, t.marked, t.totalMs / double(t.races), t.slowestMs,
                    t.evalMs / double(std::max<qint64>(t.rated, 1)));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_kako <folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    gExeDir = folder;
    gDataDir = folder + QStringLiteral("data/");
    gFileDir = folder + QStringLiteral("file/");
    if (!QDir(gDataDir + QStringLiteral("RA/2024")).exists())
        makeGeneratedStore(folder, QDate(2023, 1, 1), QDate(2024, 12, 31));

    Set_StdTime_Tbls();
    gDistIdx = true;
    QStringList trackFiles;
    Get_FileList(gDataDir + QStringLiteral("BB/"), trackFiles, QString(), true);
    if (trackFiles.isEmpty()) {
        Phase rebuild;
        Upd_BB_All();
        std::printf("track-condition rebuild: %.1f s (%s)\n", rebuild.wall(), qPrintable(rebuild.cpu()));
    }
    gBbdCmp = false;
    gCmpChuIdx = false;
    gCmpChiIdx = false;
    const std::vector<Race> races = listRaces();
    std::printf("central races of 2024 with final results: %zu\n", races.size());

    const PassResult plain = ratePass(races, CacheUse::None);
    report("without the run cache", plain, races.size());
    const PassResult perRace = ratePass(races, CacheUse::PerRace);
    report("cache per race", perRace, races.size());
    const PassResult year = ratePass(races, CacheUse::WholeYear);
    report("one cache for the year", year, races.size());
    std::printf("speed-up: %.2f per race, %.2f for the year; rows identical: %s\n", plain.wall / perRace.wall,
                plain.wall / year.wall,
                plain.digest == perRace.digest && plain.digest == year.digest ? "yes" : "NO");
    std::printf("rows of JRA runs: %lld, with a numeric SgIdx: %lld (%.1f%%)\n", plain.jraRows, plain.numericJraRows,
                100.0 * double(plain.numericJraRows) / double(std::max<qint64>(plain.jraRows, 1)));

    // The driver reads the default settings file, as a fresh installation has it; newcomer races
    // read last year's support data, and the local races of the year are rated too.
    if (!QFileInfo::exists(gExeDir + QStringLiteral("quorvel.ini")))
        Mk_Default_Ini();
    if (!QFileInfo::exists(gFileDir + QStringLiteral("shbdat/2023sbks.txt"))) {
        Phase support;
        QString error;
        if (Mk_Shbdat_Year(2023, nullptr, &error) != ShbdatOutcome::Written)
            std::fprintf(stderr, "support data of 2023 not written: %s\n", qPrintable(error));
        std::printf("Mk_Shbdat_Year(2023): %.2f s (%s)\n", support.wall(), qPrintable(support.cpu()));
    }
    std::vector<Race> everyRace = races;
    const std::vector<Race> local = listRaces(QStringLiteral("*A.sdt"), "A");
    everyRace.insert(everyRace.end(), local.begin(), local.end());
    driverPass("race driver, first run", everyRace);
    driverPass("race driver, warm", everyRace);

    const qint64 opensBefore = storeFilesOpened();
    Phase build;
    QString error;
    const ShbdatOutcome outcome = Mk_Shbdat_Year(2024, nullptr, &error);
    std::printf("Mk_Shbdat_Year(2024): %.2f s, %lld files opened (%s)%s%s\n", build.wall(), storeFilesOpened() - opensBefore,
                qPrintable(build.cpu()), outcome == ShbdatOutcome::Written ? "" : " FAILED: ",
                qPrintable(error));
    for (const char* name : {"sbks", "sbum", "sbbs"}) {
        const QString path = gFileDir + QStringLiteral("shbdat/2024%1.txt").arg(QLatin1String(name));
        std::printf("  %s: %lld bytes\n", qPrintable(path), qint64(QFileInfo(path).size()));
    }
    return plain.digest == perRace.digest && plain.digest == year.digest ? 0 : 1;
}
