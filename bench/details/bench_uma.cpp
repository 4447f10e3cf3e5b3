// Horse window benchmark: the profile, the race history with its index formulas and the
// condition statistics of a horse with 50 past runs, on a store set up from a generated feed,
// warm (after one opening). Prints the time of each part per opening, user and system CPU time,
// the formulas' share of the history, and the ratios against reading the files the history
// reads (whole, into memory) and against `cat` of them.
//
//   bench_uma <folder> [openings]   (default 20 openings)
//
// The feed (26 weeks from 2024-01-01, seed 1) and the store are kept in <folder> (jvfeed/,
// data/); a later run reuses them. Generated horses run about a dozen times a year, so the horse
// of the latest race is entered into races of other days through the store's writers until it has
// 50 runs.
#include "../app/bench_cpu.h"
#include "../generated_store.h"
#include "../rating/timed_formulas.h"

#include "app/babadata.h"
#include "app/globals.h"
#include "details/details_dclr.h"
#include "rating/rating_dclr.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRuns = 50;

struct RaceKey {
    QString date, jyo, raceNum;
};

// Every central race with final results, oldest first.
QList<RaceKey> centralRaces()
{
    QList<RaceKey> races;
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("RA/"), files, QString(), true);
    for (const QString& path : std::as_const(files)) {
        if (!path.endsWith(QLatin1String("0.sdt")))
            continue;
        forEachLine(readStoreFile(path), [&](const char* p, qsizetype n) {
            const QByteArray ra(p, n);
            if (lineField(ra, Get_RA_FieldA, "DataKubun") == u"7")
                races.append({lineField(ra, Get_RA_FieldA, "Year") + lineField(ra, Get_RA_FieldA, "MonthDay"),
                              lineField(ra, Get_RA_FieldA, "JyoCD"), lineField(ra, Get_RA_FieldA, "RaceNum")});
            return true;
        });
    }
    std::stable_sort(races.begin(), races.end(), [](const RaceKey& a, const RaceKey& b) { return a.date < b.date; });
    return races;
}

// The runner lines of a race, in file order.
QList<QByteArray> runnersOf(const RaceKey& r)
{
    QList<QByteArray> out;
    forEachLine(readStoreFile(Mk_SE_Path(r.date.left(4), r.date.mid(4, 4), r.jyo)), [&](const char* p, qsizetype n) {
        const QByteArray se(p, n);
        if (lineField(se, Get_SE_FieldA, "RaceNum") == r.raceNum)
            out.append(se);
        return true;
    });
    return out;
}

// Enters the horse into races of days it did not run, as a runner like one of each race's own,
// until its race index holds kRuns runs. Returns the horse's number.
QString horseWithFiftyRuns(const QList<RaceKey>& races)
{
    const QList<QByteArray> last = runnersOf(races.last());
    const QByteArray horse = Trm_Ansi_Both(Get_SE_FieldA(last.first(), QStringLiteral("KettoNum")));
    const QByteArray name = Trm_Ansi_Both(Get_SE_FieldA(last.first(), QStringLiteral("Bamei")));
    const QString ketto = QString::fromLatin1(horse);
    QSet<QString> days;
    const auto countRuns = [&] {
        const QString runs = Get_URDidx(ketto);
        days.clear();
        for (qsizetype p = 0; p + 8 <= runs.size(); p += 10)
            days.insert(runs.mid(p, 8));
        return int(days.size());
    };
    static const char* copied[] = {"Barei", "TozaiCD", "ChokyosiCode", "ChokyosiRyakusyo", "BanusiCode", "BanusiName",
                                   "Futan", "KisyuCode", "KisyuRyakusyo", "BaTaijyu", "ZogenFugo", "ZogenSa",
                                   "IJyoCD", "NyusenJyuni", "KakuteiJyuni", "Time", "TimeDiff", "Jyuni1c", "Jyuni2c",
                                   "Jyuni3c", "Jyuni4c", "HaronTimeL3", "Ninki", "SexCD", "KeiroCD", "Wakuban"};
    int k = 0;
    for (const RaceKey& r : races) {
        if (countRuns() >= kRuns)
            break;
        if (days.contains(r.date))
            continue;
        const QList<QByteArray> runners = runnersOf(r);
        if (runners.isEmpty())
            continue;
        const QByteArray& like = runners[k++ % runners.size()];
        RecordBuilder b(SE_RecLayout());
        b.set("DataKubun", "7").set("MakeDate", r.date.toLatin1()).set("Year", r.date.left(4).toLatin1())
            .set("MonthDay", r.date.mid(4, 4).toLatin1()).set("JyoCD", r.jyo.toLatin1())
            .set("RaceNum", r.raceNum.toLatin1()).set("KettoNum", horse).set("Bamei", name).set("Umaban", "19");
        for (const char* f : copied)
            b.set(QString::fromLatin1(f), Trm_Ansi_Both(Get_SE_FieldA(like, QString::fromLatin1(f))));
        for (const char* f : {"Kaiji", "Nichiji"})
            b.set(QString::fromLatin1(f), Trm_Ansi_Both(Get_RA_FieldA(Fnd_RA_Rec(r.date.left(4), r.date.mid(4, 4),
                                                                                 r.jyo, r.raceNum),
                                                                      QString::fromLatin1(f))));
        if (!Set_SE_Rec(b.bytes(), int(b.bytes().size()), gSERec) || !written(RShosaADD(r.jyo))) {
            std::fprintf(stderr, "could not store a run on %s\n", qPrintable(r.date));
            std::exit(1);
        }
    }
    return ketto;
}

struct Parts {
    double profile = 0, history = 0, statistics = 0, formulas = 0, training = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_uma <folder> [openings]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const int n = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    gExeDir = folder;
    gDataDir = folder + QStringLiteral("data/");
    if (!QDir(gDataDir + QStringLiteral("RA")).exists())
        makeGeneratedStore(folder, 26);
    QStringList trackFiles;
    Get_FileList(gDataDir + QStringLiteral("BB/"), trackFiles, QString(), true);
    if (trackFiles.isEmpty())
        Upd_BB_All();
    Set_StdTime_Tbls();

    const QList<RaceKey> races = centralRaces();
    if (races.isEmpty()) {
        std::fprintf(stderr, "no central race with final results in %s\n", qPrintable(gDataDir));
        return 1;
    }
    const QString ketto = horseWithFiftyRuns(races);
    UmaOpening o;
    o.mode = QStringLiteral("結果");
    o.KettoNum = ketto;
    o.Bamei = lineField(Fnd_UM_Rec(ketto), Get_UM_FieldA, "Bamei");
    std::printf("horse %s, %d runs in its race index\n", qPrintable(ketto), int(Get_URDidx(ketto).size() + 2) / 10);

    TimedFormulas formulas;
    RirekiResult h;
    const auto openOnce = [&](Parts& t) {
        QElapsedTimer w;
        w.start();
        const UmaProfile p = Dsp_Uma_Profile(o, QDate(2024, 7, 1));
        t.profile += w.nsecsElapsed() / 1e6;
        w.start();
        formulas.nsecs = 0;
        Load_CompIdx_Set();
        h = Mk_Race_Rireki(formulas, ketto, QString(), o.openJyoCD, o.sameDistKey);
        t.history += w.nsecsElapsed() / 1e6;
        t.formulas += formulas.nsecs / 1e6;
        w.start();
        const UmaChakuLabels l = Dsp_Chaku_Cnt(h.counts, Cnv_JyoCD_Name(o.openJyoCD), o.sameDistKey);
        t.statistics += w.nsecsElapsed() / 1e6;
        // The two training tabs' first fetch: the month before the opening day.
        w.start();
        qsizetype trainingRows = 0;
        const TrainingRange range = Training_First_Range(o.mode, QString(), QDate(2024, 7, 1));
        for (TrainingKind kind : {TrainingKind::Slope, TrainingKind::Wood}) {
            const QStringList files = Training_Month_Files(kind, range.from, range.to);
            std::vector<QStringList> rows =
                Rd_Uma_Training(kind, files, ketto, o.Bamei, range.from.toString(QStringLiteral("yyyyMMdd")).toInt(),
                                range.to.toString(QStringLiteral("yyyyMMdd")).toInt());
            Del_HC_Dup(rows);
            trainingRows += qsizetype(rows.size());
        }
        t.training += w.nsecsElapsed() / 1e6;
        return p.lbl_seirei.size() + l.counts[0].size() + trainingRows;
    };
    Parts warm;
    openOnce(warm);
    std::printf("history: %lld rows, %d formula calls per opening\n", qint64(h.rows.size()), formulas.calls);

    Parts t;
    const Cpu before = Cpu::now();
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < n; ++i)
        openOnce(t);
    const double total = all.nsecsElapsed() / 1e6 / n;
    const Cpu used = Cpu::now() - before;

    // The files the history reads (each run's runner file and race file), read whole, and by cat.
    QStringList files;
    const QString runs = Get_URDidx(ketto);
    for (qsizetype p = 0; p + 10 <= runs.size(); p += 10) {
        const QString e = runs.mid(p, 10);
        files << Mk_SE_Path(e.left(4), e.mid(4, 4), e.mid(8, 2)) << Mk_RA_Path(e.left(4), e.mid(4, 4), e.mid(8, 2));
    }
    files.removeDuplicates();
    QElapsedTimer r;
    r.start();
    qint64 bytes = 0;
    for (int i = 0; i < n; ++i)
        for (const QString& f : std::as_const(files))
            bytes += readStoreFile(f).size();
    const double read = r.nsecsElapsed() / 1e6 / n;
    const QStringList catArgs = QStringList{QStringLiteral("-c"), QStringLiteral("cat \"$@\" > /dev/null"),
                                            QStringLiteral("cat")} + files;
    r.start();
    for (int i = 0; i < n; ++i)
        QProcess::execute(QStringLiteral("sh"), catArgs);
    const double cat = r.nsecsElapsed() / 1e6 / n;

    std::printf("per opening (mean of %d, warm): profile %.2f ms, history %.2f ms (formulas %.2f ms), "
                "statistics %.3f ms, training tabs %.2f ms, together %.2f ms\n",
                n, t.profile / n, t.history / n, t.formulas / n, t.statistics / n, t.training / n, total);
    std::printf("CPU over the %d openings: user %.3f s, system %.3f s\n", n, used.user, used.sys);
    std::printf("files the history reads: %lld, %.1f KB; read whole %.2f ms, cat %.2f ms\n", qint64(files.size()),
                bytes / 1024.0 / n, read, cat);
    std::printf("history / reading its files %.1f, history / cat %.2f\n", (t.history / n) / read,
                (t.history / n) / cat);

    // The pedigree and siblings tabs: the 30 boxes, then the dam's foals (the whole HN read for
    // the dam's other numbers, the SK folders of her foaling years) with a row each.
    const auto tabs = [&](double& pedigree, double& siblings) {
        QElapsedTimer w;
        w.start();
        const KettoBoxes b = Set_Ketto_Uma(ketto);
        pedigree += w.nsecsElapsed() / 1e6;
        w.start();
        const auto foals = Get_Foal_Lines(b.ha_num, b.box[2].byr, ketto, 2024);
        int rows = 0;
        for (const QByteArray& l : foals.value_or(QList<QByteArray>()))
            rows += Mk_UmaList_Row(l, std::nullopt, 2024).size() > 0;
        siblings += w.nsecsElapsed() / 1e6;
        return rows;
    };
    double ped = 0, sib = 0;
    const int siblingRows = tabs(ped, sib);
    ped = sib = 0;
    const Cpu tabsBefore = Cpu::now();
    for (int i = 0; i < n; ++i)
        tabs(ped, sib);
    const Cpu tabsUsed = Cpu::now() - tabsBefore;
    const KettoBoxes b = Set_Ketto_Uma(ketto);
    int navy = 0;
    for (int k = 1; k <= kKettoBoxes; ++k)
        navy += b.box[k].navy;
    // What the siblings list reads: every HN file, and the SK folders of the dam's years.
    QStringList sibFiles;
    Get_FileList(gDataDir + QStringLiteral("HN/"), sibFiles, QString(), true);
    const int damBorn = b.box[2].byr.toInt();
    int skFolders = 0;
    for (int y = damBorn + 3; damBorn > 0 && y <= 2024 && skFolders < 35; ++y, ++skFolders) {
        QStringList sk;
        Get_FileList(gDataDir + QStringLiteral("SK/%1/").arg(y), sk, QStringLiteral("*.sdtn"), false);
        sibFiles << sk;
    }
    r.start();
    qint64 sibBytes = 0;
    for (int i = 0; i < n; ++i)
        for (const QString& f : std::as_const(sibFiles))
            sibBytes += readStoreFile(f).size();
    const double sibRead = r.nsecsElapsed() / 1e6 / n;
    r.start();
    for (int i = 0; i < n; ++i)
        QProcess::execute(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), QStringLiteral("cat \"$@\" > /dev/null"),
                                                             QStringLiteral("cat")} + sibFiles);
    const double sibCat = r.nsecsElapsed() / 1e6 / n;
    std::printf("pedigree tab %.2f ms (%d navy names); siblings tab %.2f ms (%d rows, dam born %d, %d SK folders)\n",
                ped / n, navy, sib / n, siblingRows, damBorn, skFolders);
    std::printf("whole window per opening: %.2f ms; CPU of the two tabs over %d openings: user %.3f s, system %.3f s\n",
                total + (ped + sib) / n, n, tabsUsed.user, tabsUsed.sys);
    std::printf("files the siblings read at most: %lld, %.1f KB; read whole %.2f ms, cat %.2f ms; siblings / cat %.2f, "
                "siblings / reading %.2f\n",
                qint64(sibFiles.size()), sibBytes / 1024.0 / n, sibRead, sibCat, (sib / n) / sibCat,
                (sib / n) / sibRead);

    // The files the training tabs read, read whole and by cat.
    QStringList trainingFiles;
    for (TrainingKind kind : {TrainingKind::Slope, TrainingKind::Wood})
        trainingFiles << Training_Month_Files(kind, QDate(2024, 6, 1), QDate(2024, 7, 1));
    r.start();
    qint64 trainingBytes = 0;
    for (int i = 0; i < n; ++i)
        for (const QString& f : std::as_const(trainingFiles))
            trainingBytes += readStoreFile(f).size();
    const double trainingRead = r.nsecsElapsed() / 1e6 / n;
    r.start();
    for (int i = 0; i < n; ++i)
        QProcess::execute(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), QStringLiteral("cat \"$@\" > /dev/null"),
                                                            QStringLiteral("cat")} + trainingFiles);
    const double trainingCat = r.nsecsElapsed() / 1e6 / n;
    std::printf("files the training tabs read: %lld, %.1f KB; read whole %.2f ms, cat %.2f ms; tabs / reading %.2f, "
                "tabs / cat %.2f\n",
                qint64(trainingFiles.size()), trainingBytes / 1024.0 / n, trainingRead, trainingCat,
                (t.training / n) / trainingRead, (t.training / n) / trainingCat);
    return 0;
}
