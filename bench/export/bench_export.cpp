// Race card export benchmark: the PDF and the HTML file of an 18-runner race whose runners all
// have five past races, from a store set up from a generated feed, warm (after one export of
// each). The runners carry PC and user marks, ✓ and ❌ among them, which the PDF draws from the
// installed faces it embeds: the benchmark runs as a GUI application (offscreen unless
// QT_QPA_PLATFORM says otherwise), as only that finds them. Prints the time per file, the user and system CPU time, and the share of the store
// look-ups: the index formulas timed through a timing wrapper (their time is almost all their
// own file reads) and the export's direct look-ups timed by repeating them alone.
//
//   bench_export <folder> [weeks] [exports] [bbdcmp]   (default 52 weeks, 20 exports of each)
//
// With "bbdcmp" the track values of JRA races are computed from each race (gBbdCmp), so the
// formulas read the race's runner lines; otherwise they come from the stored track-condition
// values, which a generated store lacks.
//
// The feed and the store are kept in <folder> (jvfeed/, data/); a later run reuses them.
#include "../app/bench_cpu.h"
#include "../generated_store.h"
#include "../rating/timed_formulas.h"

#include "export/export_dclr.h"
#include "platform/stringgrid_model.h"
#include "racecard/handover.h"
#include "rating/rating_dclr.h"
#include "store/glb_dclr.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

QString field(const QByteArray& line, QByteArray (*get)(const QByteArray&, const QString&), const char* name)
{
    return Trm_SJIS_Both(Cnv_SJIS_Uni(get(line, QString::fromLatin1(name))));
}

// The marks of the card: the standard ones with ✓ and ❌, as 本体設定 may set them.
constexpr const char* kMarks[8] = {"◎", "○", "▲", "△", "✓", "❌", "＊", "注"};

struct Race {
    QString year, monthDay, jyo, raceNum;
    QByteArray ra;
    QList<QByteArray> runners; // in horse-number order
};

// The horse's runs before the date, newest first, as race keys (date, racecourse, race number).
QStringList pastKeys(const QString& ketto, const QString& date, int n)
{
    QStringList keys;
    const QString runs = Get_URDidx(ketto);
    for (qsizetype p = 0; p + 10 <= runs.size() && keys.size() < n; p += 10) {
        const QString e = runs.mid(p, 10);
        if (e.left(8) >= date)
            continue;
        const QByteArray se = Fnd_SE_RecByDayKetto(e.left(4), e.mid(4, 4), e.mid(8, 2), ketto);
        if (!se.isEmpty())
            keys << e + field(se, Get_SE_FieldA, "RaceNum");
    }
    return keys;
}

// The latest JRA race with final results, 18 runners and five past races for each of them.
bool findRace(Race& race)
{
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("RA/"), files, QString(), true);
    std::sort(files.begin(), files.end(), std::greater<>());
    for (const QString& path : std::as_const(files)) {
        if (!path.endsWith(QLatin1String("0.sdt")))
            continue;
        QList<QByteArray> lines;
        forEachLine(readStoreFile(path), [&](const char* p, qsizetype n) {
            lines.prepend(QByteArray(p, n));
            return true;
        });
        for (const QByteArray& ra : std::as_const(lines)) {
            if (field(ra, Get_RA_FieldA, "DataKubun") != u"7" || field(ra, Get_RA_FieldA, "SyussoTosu") != u"18")
                continue;
            Race r{field(ra, Get_RA_FieldA, "Year"), field(ra, Get_RA_FieldA, "MonthDay"),
                   field(ra, Get_RA_FieldA, "JyoCD"), field(ra, Get_RA_FieldA, "RaceNum"), ra, {}};
            std::map<QString, QByteArray> byNumber;
            forEachLine(readStoreFile(Mk_SE_Path(r.year, r.monthDay, r.jyo)), [&](const char* p, qsizetype n) {
                const QByteArray se(p, n);
                if (field(se, Get_SE_FieldA, "RaceNum") == r.raceNum)
                    byNumber[field(se, Get_SE_FieldA, "Umaban")] = se;
                return true;
            });
            bool ok = byNumber.size() == 18;
            for (const auto& [num, se] : byNumber) {
                ok = ok && pastKeys(field(se, Get_SE_FieldA, "KettoNum"), r.year + r.monthDay, 5).size() == 5;
                r.runners << se;
            }
            if (ok) {
                race = r;
                return true;
            }
        }
    }
    return false;
}

// The hand-over of a race card showing the race: header labels, runner grid, past-race keys.
void fillHandOver(const Race& race, StringGridModel& uma, StringGridModel& kako)
{
    const QString date = race.year + race.monthDay;
    const QString track = field(race.ra, Get_RA_FieldA, "TrackCD");
    const QString surface = Cnv_TrackCD_Short(track, QString()).startsWith(u'芝')   ? QStringLiteral("芝")
                            : Cnv_TrackCD_Short(track, QString()).startsWith(u'ダ') ? QStringLiteral("ダート")
                                                                                     : QStringLiteral("障害");
    const QString hasso = field(race.ra, Get_RA_FieldA, "HassoTime");
    gShuLblDate = date;
    gShuLblRaceNum = Cnv_JyoCD_Name(race.jyo) + race.raceNum + u'R';
    gShuLblRaceName = field(race.ra, Get_RA_FieldA, "Hondai");
    gShuLblHTime = hasso.left(2) + QStringLiteral("：") + hasso.mid(2, 2);
    gShuLblCrs = surface + QString::number(field(race.ra, Get_RA_FieldA, "Kyori").toInt()) + u'm';
    gShuLblBiko = Cnv_Class_Kyu(field(race.ra, Get_RA_FieldA, "SyubetuCD"), field(race.ra, Get_RA_FieldA, "JyokenCD5"),
                                date);

    uma.setColCount(47);
    uma.setRowCount(int(race.runners.size()) + 1);
    kako.setColCount(81);
    kako.setRowCount(int(race.runners.size()) + 1);
    int row = 0;
    for (const QByteArray& se : race.runners) {
        ++row;
        auto f = [&](const char* name) { return field(se, Get_SE_FieldA, name); };
        const QString ketto = f("KettoNum");
        const QString futan = f("Futan");
        const std::pair<int, QString> cells[] = {
            {0, f("Wakuban")}, {1, f("Umaban")}, {4, f("Bamei")}, {5, ketto},
            {6, Cnv_SexCD_Name(f("SexCD")) + QString::number(f("Barei").toInt())},
            {7, futan.left(2) + (futan.endsWith(u'0') ? QString() : u'.' + futan.right(1))},
            {9, f("KisyuRyakusyo")}, {13, f("ChokyosiRyakusyo")}, {14, f("ChokyosiCode")},
            {16, QString::number(f("Odds").toInt() / 10.0, 'f', 1)}, {18, f("BaTaijyu")},
            {19, f("ZogenFugo") + f("ZogenSa")}, {40, QStringLiteral("--")}, {41, QStringLiteral("***")},
            {42, QStringLiteral("--")},
            {2, QString::fromUtf8(kMarks[(row - 1) % 8])},
            {3, QString::fromUtf8(kMarks[(row + 3) % 8])}};
        for (const auto& [col, text] : cells)
            uma.setCells(col, row, text);
        const QStringList keys = pastKeys(ketto, date, 5);
        for (int k = 0; k < keys.size(); ++k)
            kako.setCells(39 - 2 * k, row, keys[k]);
    }
    gShuUmaList = &uma;
    gShuKako = &kako;
}

// The store look-ups the exports make directly (not through the formulas), made again alone; the
// time of each kind is added to `kinds`.
void directLookups(const RaceCardView& card, const Race& race, bool pdf, std::map<std::string, qint64>& kinds)
{
    QElapsedTimer t;
    auto timed = [&](const char* kind, auto fn) {
        t.start();
        const QByteArray line = fn();
        kinds[kind] += t.nsecsElapsed();
        return line;
    };
    if (pdf)
        timed("O2", [&] { return Fnd_O2_Rec(race.year, race.monthDay, race.jyo, race.raceNum); });
    for (int r = 1; r <= card.runnerCount(); ++r) {
        const QString ketto = card.uma(5, r);
        if (pdf) {
            const QByteArray se = timed("SE of the race", [&] {
                return Fnd_SE_Rec(race.year, race.monthDay, race.jyo, race.raceNum, ketto);
            });
            timed("CH", [&] { return Fnd_CH_Rec(field(se, Get_SE_FieldA, "ChokyosiCode")); });
            const QByteArray sk = timed("SK", [&] { return Fnd_SK_Rec(ketto); });
            for (const char* n : {"HansyokuNum1", "HansyokuNum2", "HansyokuNum5"})
                timed("HN", [&] { return Fnd_HN_Rec(field(sk, Get_SK_FieldA, n)); });
            timed("CK", [&] { return Fnd_CK_Rec(race.year, race.monthDay, race.jyo, race.raceNum, ketto); });
        }
        for (int i = 0; i < 5; ++i) {
            const QString k = card.kakoCell(31 + 2 * i, r);
            if (k.isEmpty())
                continue;
            timed("RA of past races", [&] { return Fnd_RA_Rec(k.left(4), k.mid(4, 4), k.mid(8, 2), k.mid(10, 2)); });
            timed("SE of past races",
                  [&] { return Fnd_SE_Rec(k.left(4), k.mid(4, 4), k.mid(8, 2), k.mid(10, 2), ketto); });
        }
    }
}

struct Result {
    double msPerFile = 0, userMs = 0, systemMs = 0, formulaMs = 0, lookupMs = 0;
    int formulaCalls = 0;
    std::map<std::string, qint64> kinds; // nanoseconds of all runs
    int runs = 0;
};

Result measure(void (*writer)(const ExportJob&, const QString&), const QString& path, int n, bool pdf,
               const Race& race)
{
    TimedFormulas timed;
    QStringList unwritten;
    ExportJob job{activeRaceCard(), exportRaceFields(activeRaceCard()), nullptr, QStringLiteral("2"), &timed,
                  &unwritten};
    writer(job, path); // warm
    if (!unwritten.isEmpty()) {
        // Timed without them, the file would not be the one the program writes.
        std::fprintf(stderr, "marks left out (no installed face draws them): %s\n", qPrintable(unwritten.join(u' ')));
        std::exit(1);
    }
    timed.nsecs = 0;
    timed.calls = 0;
    const Cpu c0 = Cpu::now();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        writer(job, path);
    Result r;
    r.msPerFile = t.nsecsElapsed() / 1e6 / n;
    const Cpu cpu = Cpu::now() - c0;
    r.userMs = cpu.user * 1000 / n;
    r.systemMs = cpu.sys * 1000 / n;
    r.formulaMs = timed.nsecs / 1e6 / n;
    r.formulaCalls = timed.calls / n;
    t.start();
    for (int i = 0; i < n; ++i)
        directLookups(job.card, race, pdf, r.kinds);
    r.lookupMs = t.nsecsElapsed() / 1e6 / n;
    r.runs = n;
    return r;
}

void report(const char* what, const Result& r, qint64 bytes)
{
    const double share = (r.formulaMs + r.lookupMs) / r.msPerFile * 100;
    std::printf("%s: %.1f ms per file (user %.1f ms, system %.1f ms), %lld bytes\n", what, r.msPerFile, r.userMs,
                r.systemMs, bytes);
    std::printf("  formulas %.1f ms (%d calls), direct look-ups %.1f ms: store look-ups %.0f %% of the time\n",
                r.formulaMs, r.formulaCalls, r.lookupMs, share);
    for (const auto& [kind, ns] : r.kinds)
        std::printf("    %-18s %6.1f ms\n", kind.c_str(), ns / 1e6 / r.runs);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_export <folder> [weeks] [exports] [bbdcmp]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const int weeks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 52;
    const int n = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    gExeDir = folder;
    gDataDir = folder + QStringLiteral("data/");
    if (!QDir(gDataDir + QStringLiteral("RA")).exists())
        makeGeneratedStore(folder, weeks);
    Load_CompIdx_Set();
    Set_StdTime_Tbls();
    gBbdCmp = argc > 4 && qstrcmp(argv[4], "bbdcmp") == 0;

    Race race;
    if (!findRace(race)) {
        std::fprintf(stderr, "no 18-runner race whose runners all have five past races\n");
        return 1;
    }
    StringGridModel uma, kako;
    fillHandOver(race, uma, kako);
    std::printf("race %s%s %s %sR, %d runners\n", qPrintable(race.year), qPrintable(race.monthDay),
                qPrintable(race.jyo), qPrintable(race.raceNum), activeRaceCard().runnerCount());

    const QString out = folder + QStringLiteral("out/");
    QDir().mkpath(out);
    const Result pdf = measure(Out_ShutubaPdf, out + QStringLiteral("card.pdf"), n, true, race);
    report("PDF", pdf, QFileInfo(out + QStringLiteral("card.pdf")).size());
    const Result htm = measure(Out_ShutubaHtm, out + QStringLiteral("card.html"), n, false, race);
    report("HTML", htm, QFileInfo(out + QStringLiteral("card.html")).size());
    return 0;
}
