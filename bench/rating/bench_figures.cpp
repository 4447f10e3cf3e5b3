// Speed-figure benchmark over a stored generated year: the track values of every central race
// with final results (what the full track-condition rebuild computes) and the whole-race class
// figure of every runner of those races. Prints races and runs per second, the ratio to reading
// the same files per call and to cat over the race and runner files, and user and system CPU time.
//
//   bench_figures <folder> [weeks]   (default 52)
//
// The feed and the store are kept in <folder> (jvfeed/, data/); a later run with the same folder
// reuses them. Only the final results of races and runners are registered: the figures read no
// other record.
#include "generator.h"

#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "platform/jvlink_local.h"
#include "rating/rating_dclr.h"
#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

double seconds(const timeval& t)
{
    return double(t.tv_sec) + t.tv_usec / 1e6;
}

// Wall, user and system time of one phase (of this process, or of its children).
class Phase {
public:
    explicit Phase(int who = RUSAGE_SELF) : m_who(who)
    {
        getrusage(m_who, &m_start);
        m_wall.start();
    }
    double wall() const { return m_wall.nsecsElapsed() / 1e9; }
    void report(const char* what, qint64 count, const char* unit) const
    {
        rusage now;
        getrusage(m_who, &now);
        const double w = wall();
        std::printf("%-34s %8lld %s in %7.2f s, %9.0f %s/s (user %.2f s, system %.2f s)\n", what, count, unit, w,
                    count / w, unit, seconds(now.ru_utime) - seconds(m_start.ru_utime),
                    seconds(now.ru_stime) - seconds(m_start.ru_stime));
    }

private:
    int m_who;
    rusage m_start;
    QElapsedTimer m_wall;
};

struct Race {
    QString year, monthDay, jyo, raceNum, courseKey;
};

struct Run {
    QString year, monthDay, jyo, raceNum, courseKey, time, nyusen, timeDiff, futan, trackCD, syubetu, joken, grade,
        kigo, name;
};

QString field(const QByteArray& line, QByteArray (*get)(const QByteArray&, const QString&), const char* name)
{
    return Trm_SJIS_Both(Cnv_SJIS_Uni(get(line, QString::fromLatin1(name))));
}

// Generates the feed and registers the final results of its races and runners.
void makeStore(const QString& folder, int weeks)
{
    jvgen::Options o;
    o.out = folder + QStringLiteral("jvfeed/");
    o.from = QDate(2024, 1, 1);
    o.to = o.from.addDays(weeks * 7 - 1);
    o.seed = 1;
    Phase gen;
    const jvgen::FeedSummary feed = jvgen::generateFeed(o);
    gen.report("feed written", qint64(feed.races.size()), "races");

    makeRecordFolders(gDataDir);
    LocalJVLink jv(folder);
    jv.JVInit(QString());
    RegistMemView view;
    RegistRuns runs(jv, view);
    int readcount = 0, downloadcount = 0, size = 110000;
    QString last, filename;
    if (jv.JVOpen(QStringLiteral("RACE"), QStringLiteral("20240101000000"), 4, readcount, downloadcount, last) != 0) {
        std::fprintf(stderr, "cannot open the feed\n");
        std::exit(1);
    }
    RecordFilter filter;
    filter.lower = 20240101;
    QByteArray buff;
    qint64 stored = 0;
    Phase reg;
    for (int rc; (rc = jv.JVRead(buff, size, filename)) != 0;) {
        if (rc > 0 && buff[2] == '7' && (buff.startsWith("RA") || buff.startsWith("SE")))
            stored += runs.dispatchRecord(buff, rc, filter, RegTab::Normal) == Dispatched::Stored;
    }
    jv.JVClose();
    reg.report("final results registered", stored, "records");
}

// Every central race with final results, as the full rebuild finds them, and their runners.
void listRaces(std::vector<Race>& races, std::vector<Run>& runs)
{
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("RA/"), files, QString(), true);
    for (const QString& path : std::as_const(files)) {
        if (!path.endsWith(QLatin1String("0.sdt")))
            continue;
        forEachLine(readStoreFile(path), [&](const char* p, qsizetype n) {
            const QByteArray line(p, n);
            if (field(line, Get_RA_FieldA, "DataKubun") != u"7")
                return true;
            races.push_back({field(line, Get_RA_FieldA, "Year"), field(line, Get_RA_FieldA, "MonthDay"),
                             field(line, Get_RA_FieldA, "JyoCD"), field(line, Get_RA_FieldA, "RaceNum"),
                             Cnv_TrackCD_Short(field(line, Get_RA_FieldA, "TrackCD"),
                                               field(line, Get_RA_FieldA, "Kyori"))});
            return true;
        });
    }
    for (const Race& r : races) {
        forEachLine(readStoreFile(Mk_SE_Path(r.year, r.monthDay, r.jyo)), [&](const char* p, qsizetype n) {
            const QByteArray line(p, n);
            if (field(line, Get_SE_FieldA, "RaceNum") != r.raceNum)
                return true;
            auto f = [&](const char* name) { return field(line, Get_SE_FieldA, name); };
            runs.push_back({r.year, r.monthDay, r.jyo, r.raceNum, r.courseKey, f("Time"), f("NyusenJyuni"),
                            f("TimeDiff"), f("Futan"), f("TrackCD"), f("SyubetuCD"), f("JyokenCD5"), f("GradeCD"),
                            f("KigoCD"), f("Ryakusyo6")});
            return true;
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_figures <folder> [weeks]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const int weeks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 52;
    gExeDir = folder;
    gDataDir = folder + QStringLiteral("data/");
    if (!QDir(gDataDir + QStringLiteral("RA")).exists())
        makeStore(folder, weeks);

    Set_StdTime_Tbls();
    gDistIdx = true;
    std::vector<Race> races;
    std::vector<Run> runs;
    listRaces(races, runs);

    qint64 bytes = 0;
    Phase readRaces;
    for (const Race& r : races) {
        bytes += readStoreFile(Mk_RA_Path(r.year, r.monthDay, r.jyo)).size();
        bytes += readStoreFile(Mk_SE_Path(r.year, r.monthDay, r.jyo)).size();
    }
    readRaces.report("read race and runner file per race", qint64(races.size()), "races");
    const double readRacesSecs = readRaces.wall();

    int missing = 0; // flat races without both values
    Phase baba;
    for (const Race& r : races) {
        const QString v = Calc_Baba_Race(r.year, r.monthDay, r.jyo, r.raceNum, r.courseKey);
        missing += !r.courseKey.startsWith(u'障') && v.left(8).contains(u'*');
    }
    baba.report("Calc_Baba_Race", qint64(races.size()), "races");
    const double babaSecs = baba.wall();

    Phase readRuns;
    for (const Run& r : runs)
        bytes += readStoreFile(Mk_SE_Path(r.year, r.monthDay, r.jyo)).size();
    readRuns.report("read runner file per run", qint64(runs.size()), "runs");
    const double readRunsSecs = readRuns.wall();

    int dashes = 0;
    Phase cls;
    for (const Run& r : runs) {
        dashes += Calc_RwIdx_Cls(r.year, r.monthDay, r.jyo, r.raceNum, r.courseKey, r.time, r.nyusen, r.timeDiff,
                                 r.futan, r.trackCD, r.syubetu, r.joken, r.grade, r.kigo, r.name)
                      .startsWith(u'-');
    }
    cls.report("Calc_RwIdx_Cls", qint64(runs.size()), "runs");
    const double clsSecs = cls.wall();

    QProcess sh;
    sh.setWorkingDirectory(gDataDir);
    Phase cat(RUSAGE_CHILDREN);
    sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("find RA SE -type f -print0 | xargs -0 cat > /dev/null")});
    sh.waitForFinished(-1);
    cat.report("cat of every race and runner file", 1, "passes");

    std::printf("races %zu (flat races without both values: %d), runs %zu (figures '--' or negative: %d), "
                "%.0f MB read\n", races.size(), missing, runs.size(), dashes, bytes / 1e6);
    std::printf("Calc_Baba_Race: %.2f times reading its two files per race, %.1f times cat\n", babaSecs / readRacesSecs,
                babaSecs / cat.wall());
    std::printf("Calc_RwIdx_Cls: %.2f times reading its runner file per run, %.1f times cat\n",
                clsSecs / readRunsSecs, clsSecs / cat.wall());
    return 0;
}
