// What grows with the length of a store's history, over stores that already exist (a setup of a
// jvgen feed with its history, and of the same days without it): the prediction totals of a year
// with the computer's marks, the WIN5 list's mark run of that year, the first race card opened in
// a process, and the memory a process keeps after its lists close. Every figure is taken in
// processes of their own (this program started again), the stores in turn, after one untimed run
// per store that brings its files into the page cache. Prints per store the min and median of the
// runs (CPU user + sys of the measured step) and, with two stores, the ratio of the first to the
// second by medians.
//
//   bench_scale <folder> [<folder2>] [options]   each folder holds a store in data/
//     --from yyyymmdd --to yyyymmdd   the totals' period (default: the year up to the newest day
//                                     with final JRA results); the WIN5 year is that of --to
//     --runs N                        measured runs per figure and store (default 5, at least 3)
//     --only totals|win5|card|lists   one figure
//     --dump FILE                     writes what the totals of the first store give (per race
//                                     each runner's scores, marks and past rows, then the CSV of
//                                     every tab) to FILE, to compare two builds; with --only win5
//                                     the WIN5 rows' marks instead
//
// A demo store: `jvgen --out F --from ... --to ... --seed 1 --next-weekend` (the feed with its
// history; `--no-history` without), then `bench_regist --feed F --start <its first day> --keep
// <folder>/data --only setup --no-plain`. The program's own demo store, build/quorvel-home/
// after its setup, serves as a folder as it is.
#include "../app/bench_cpu.h"
#include "../race_pick.h"
#include "../shk_grids.h"

#include "app/app_dclr.h"
#include "lists/lists_dclr.h"
#include "main/program_windows.h"
#include "platform/jvlink_local.h"
#include "platform/numfmt.h"
#include "platform/ui/fonts.h"
#include "platform/ui/japanese.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/style.h"
#include "racecard/racecard_dclr.h"
#include "racecard/racekey.h"
#include "rating/rating_dclr.h"
#include "rating/ui/shk_csv.h"
#include "store/glb_dclr.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Args {
    QStringList folders;
    QDate from, to;
    int runs = 5;
    QString only;
    QString child; // the figure this process measures, once
    QString dump;
};

Args parseArgs(const QStringList& a)
{
    Args r;
    for (qsizetype i = 1; i < a.size(); ++i) {
        const QString& s = a[i];
        const QString next = i + 1 < a.size() ? a[i + 1] : QString();
        const auto date = [&] { return QDate::fromString(next, QStringLiteral("yyyyMMdd")); };
        if (s == u"--from")
            r.from = date(), ++i;
        else if (s == u"--to")
            r.to = date(), ++i;
        else if (s == u"--runs")
            r.runs = std::max(3, next.toInt()), ++i;
        else if (s == u"--only")
            r.only = next, ++i;
        else if (s == u"--child")
            r.child = next, ++i;
        else if (s == u"--dump")
            r.dump = next, ++i;
        else
            r.folders << QDir(s).absolutePath() + u'/';
    }
    return r;
}

void useFolder(const QString& folder)
{
    qputenv("QUORVEL_HOME", folder.toLocal8Bit());
    gExeDir = folder;
    gDataDir = folder + QStringLiteral("data/");
    gFileDir = folder + QStringLiteral("file/");
    for (int k = 1; k <= 8; ++k)
        gYsMark[k] = standardMark(k);
    Set_StdTime_Tbls();
}

// The newest day with a final JRA race in the store.
QDate newestResultDay()
{
    QStringList files;
    Get_FileList(gDataDir + QStringLiteral("RA/"), files, QString(), true);
    QString best;
    const Field date = RA_Layout().field(QStringLiteral("Year"));
    for (auto it = files.crbegin(); it != files.crend() && best.isEmpty(); ++it) {
        if (!it->endsWith(QLatin1String("0.sdt")))
            continue;
        forEachLine(readStoreFile(*it), [&](const char* p, qsizetype n) {
            const QByteArray line(p, n);
            if (Get_RA_FieldA(line, QStringLiteral("DataKubun")) == "7") {
                const QString d = QString::fromLatin1(QByteArray(p + date.pos - 1, 8));
                best = std::max(best, d);
            }
            return true;
        });
    }
    return QDate::fromString(best, QStringLiteral("yyyyMMdd"));
}

// Memory of the process in MiB from /proc/self/status ("VmRSS:" now, "VmHWM:" the peak).
double statusMiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double cpuSecs(const Cpu& c)
{
    return c.user + c.sys;
}

// ---- the figures, each measured once in a process of its own; each prints "result" and its values ----

// What the totals give of a race, for the dump: the work set.
void dumpRace(QTextStream& out, const QString& key)
{
    const RaceArrays& a = raceArrays(QStringLiteral("frmShkMain"));
    out << "race " << key << '\n';
    for (int i = 0; i < a.KettoNum.size(); ++i) {
        out << a.KettoNum[i] << ' ' << a.Score.value(i) << ' ' << a.BestIdx.value(i);
        for (const QList<int>& k : a.Key)
            out << ' ' << k.value(i);
        for (const QStringList& c : a.Cols)
            out << '|' << c.value(i);
        out << '\n';
    }
}

int totals(const Args& args)
{
    ShkConditions c;
    c.dtpFromDate = args.from;
    c.dtpToDate = args.to;
    c.YosoMode = QStringLiteral("CPU");
    ShkGridModels m;
    QFile file(args.dump);
    QTextStream out(&file);
    ShkRunHooks hooks;
    if (!args.dump.isEmpty()) {
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        c.TgtMrk = true;
        hooks.writeMarks = [&](const QString& yr, const QString& md, const QString& jc, const QString& rn,
                               const QString&, const QString&, const QString&, const QString&, QStringList*) {
            dumpRace(out, yr + md + jc + rn);
        };
    }
    const qint64 opened = storeFilesOpened();
    const Cpu c0 = Cpu::now();
    const ShkRunOutcome o = runShkTotals(c, m.grids, hooks);
    const Cpu cpu = Cpu::now() - c0;
    if (file.isOpen()) {
        out.flush();
        for (int i = 0; i < kShkGridCount; ++i)
            file.write(shkCsvBytes(ShkGrid(i), *m.models[i]));
    }
    std::printf("result %.4f %lld %d %.1f\n", cpuSecs(cpu), storeFilesOpened() - opened, o.raceCount,
                statusMiB("VmHWM:"));
    return o.errorPath.isEmpty() ? 0 : 1;
}

int win5(const Args& args)
{
    const std::vector<QStringList> rows = Ld_WFList_Rows(QString::number(args.to.year()));
    QStringList marks;
    const qint64 opened = storeFilesOpened();
    const Cpu c0 = Cpu::now();
    int races = 0;
    {
        const StoreRunCache cache; // as the window runs it
        WFMarkRun run;
        for (const QStringList& r : rows) {
            const WFMarkRun::Marks m = run.rowMarks(r[3], {r[16], r[18], r[20], r[22], r[24]});
            marks << r[2] + u' ' + m.marks + u' ' + m.key;
        }
        races = run.racesRated();
    }
    const Cpu cpu = Cpu::now() - c0;
    if (!args.dump.isEmpty()) {
        QFile file(args.dump);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write((marks.join(u'\n') + u'\n').toUtf8());
    }
    std::printf("result %.4f %lld %d\n", cpuSecs(cpu), storeFilesOpened() - opened, races);
    return 0;
}

// The last 18-runner JRA race from a week before the day to a week after it (the coming race days
// after the last results).
RaceKey bigRace(const QDate& to)
{
    return last18RunnerRace(to.addDays(-6), to.addDays(7));
}

TfrMain* openCard(TfrTop& top, const RaceKey& k)
{
    gOpnShuRcList = 1;
    gOpnRaceDate = k.Year + k.MonthDay;
    gOpnJyoCD = k.JyoCD;
    gOpnRaceNum = k.RaceNum;
    return Opn_Race_Card(&top);
}

std::unique_ptr<TfrTop> topWindow(const QString& folder)
{
    auto jv = std::make_unique<LocalJVLink>(folder);
    jv->JVInit(QString());
    auto top = std::make_unique<TfrTop>(std::move(jv));
    top->resize(1280, 960);
    top->show();
    QCoreApplication::processEvents();
    return top;
}

// Closes a window and lets it go, as the frame does.
void closeWindow(QWidget* w)
{
    if (w)
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The card opened, then painted: process CPU of each step.
std::pair<double, double> openAndPaint(TfrTop& top, const RaceKey& race, TfrMain*& card)
{
    const Cpu c0 = Cpu::now();
    card = openCard(top, race);
    const Cpu opened = Cpu::now() - c0;
    card->repaint();
    QCoreApplication::processEvents();
    return {cpuSecs(opened), cpuSecs(Cpu::now() - c0)};
}

// The first card of the process, then later openings of the same card while it stays open, and
// one more after it closed.
int firstCard(const Args& args)
{
    const RaceKey race = bigRace(args.to);
    if (race.isEmpty())
        return 1;
    const auto top = topWindow(gExeDir);
    TfrMain* card = nullptr;
    const auto [opened, painted] = openAndPaint(*top, race, card);
    const qint64 files = StoreCacheKeep().filesRead();
    std::vector<double> later;
    for (int i = 0; i < 5; ++i) {
        TfrMain* c = nullptr;
        later.push_back(openAndPaint(*top, race, c).second);
        closeWindow(c);
    }
    std::sort(later.begin(), later.end());
    closeWindow(card);
    // Once every card is closed the next one reads its files again.
    TfrMain* only = nullptr;
    const double alone = openAndPaint(*top, race, only).second;
    closeWindow(only);
    std::printf("result %.4f %.4f %.4f %.4f %lld\n", opened, painted, later[later.size() / 2], alone, files);
    return 0;
}

// The memory of the program after a user's look through the lists: the race search over every
// stored year, the WIN5 list of the year with its marks, the graded race list, the horse search
// and the sire results, each loaded with its defaults, then all closed.
int lists(const Args& args)
{
    const auto top = topWindow(gExeDir);
    const double start = statusMiB("VmRSS:");
    QList<QPointer<TBrowseForm>> open;
    const auto opened = [&](const char* name, auto*& form) {
        form = nullptr;
        top->openWindow(QString::fromLatin1(name));
        QCoreApplication::processEvents();
        open << form;
        return form;
    };
    if (TfrRceSch* w = opened("TfrRceSch", frRceSch)) {
        w->dtpFromDate->setDate(QDate(1986, 1, 1));
        w->dtpToDate->setDate(args.to);
        w->btnStart->click();
    }
    if (TfrWFList* w = opened("TfrWFList", frWFList))
        w->btnMarkPut->click();
    opened("TfrGrcList", frGrcList);
    if (TfrUmaSch* w = opened("TfrUmaSch", frUmaSch))
        w->btnStart->click();
    if (TfrSbList* w = opened("TfrSbList", frSbList))
        w->btnUpd->click();
    const double loaded = statusMiB("VmRSS:");
    int rows = 0;
    for (const QPointer<TBrowseForm>& w : open) {
        rows += w ? w->browseGrid()->RowCount() - 1 : 0;
        closeWindow(w);
    }
    std::printf("result %.1f %.1f %.1f %.1f %d\n", statusMiB("VmRSS:"), statusMiB("VmHWM:"), loaded, start, rows);
    return 0;
}

int child(const Args& args)
{
    if (args.child == u"totals")
        return totals(args);
    if (args.child == u"win5")
        return win5(args);
    if (args.child == u"card")
        return firstCard(args);
    if (args.child == u"lists")
        return lists(args);
    return 2;
}

// ---- the parent: children in turn, figures ----

std::vector<double> values(const QByteArray& out)
{
    std::vector<double> v;
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("result "))
            for (const QByteArray& w : line.mid(7).split(' '))
                v.push_back(w.toDouble());
    return v;
}

std::vector<double> runChild(const Args& args, const QString& folder, const QString& figure, bool dump)
{
    QStringList a{folder, QStringLiteral("--child"), figure, QStringLiteral("--from"),
                  args.from.toString(QStringLiteral("yyyyMMdd")), QStringLiteral("--to"),
                  args.to.toString(QStringLiteral("yyyyMMdd"))};
    if (dump)
        a << QStringLiteral("--dump") << args.dump;
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), a);
    p.waitForFinished(-1);
    const std::vector<double> v = values(p.readAllStandardOutput());
    if (p.exitCode() != 0 || v.empty())
        std::fprintf(stderr, "%s on %s failed: %s\n", qPrintable(figure), qPrintable(folder),
                     p.readAllStandardError().constData());
    return v;
}

std::pair<double, double> minMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? std::pair{0.0, 0.0} : std::pair{v.front(), v[v.size() / 2]};
}

void measure(const Args& args, const QString& figure, const char* title, const std::vector<const char*>& columns)
{
    const int stores = int(args.folders.size());
    std::vector<std::vector<std::vector<double>>> runs(static_cast<size_t>(stores)); // [store][run][value]
    const bool dump = !args.dump.isEmpty() && (figure == u"totals" || args.only == figure);
    for (int s = 0; s < stores; ++s)
        runChild(args, args.folders[s], figure, s == 0 && dump);
    for (int i = 0; i < args.runs; ++i)
        for (int s = 0; s < stores; ++s)
            runs[size_t(s)].push_back(runChild(args, args.folders[s], figure, false));
    std::printf("%s\n", title);
    std::vector<double> medians;
    for (int s = 0; s < stores; ++s) {
        std::printf("  %s\n", qPrintable(args.folders[s]));
        for (size_t c = 0; c < columns.size(); ++c) {
            std::vector<double> v;
            for (const auto& r : runs[size_t(s)])
                if (c < r.size())
                    v.push_back(r[c]);
            const auto [mn, md] = minMedian(v);
            std::printf("    %-40s min %10.3f  median %10.3f\n", columns[c], mn, md);
            if (c == 0)
                medians.push_back(md);
        }
    }
    if (stores == 2 && medians[1] > 0)
        std::printf("  first store / second, medians of %s: %.2f\n", columns[0], medians[0] / medians[1]);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Args args = parseArgs(app.arguments());
    if (args.folders.isEmpty() || args.folders.size() > 2) {
        std::fprintf(stderr, "usage: bench_scale <folder> [<folder2>] [--from yyyymmdd --to yyyymmdd] [--runs N] "
                             "[--only totals|win5|card|lists] [--dump FILE]\n");
        return 2;
    }
    useFolder(args.folders.first());
    if (!args.to.isValid())
        args.to = newestResultDay();
    if (!args.from.isValid())
        args.from = args.to.addYears(-1).addDays(1);
    if (!args.child.isEmpty()) {
        MessageBoxInterceptor boxes;
        installFontSubstitutions();
        installFormStyle();
        installJapaneseLocale();
        registerProgramWindows();
        return child(args);
    }
    std::printf("period %s to %s, %d runs a figure and store\n", qPrintable(args.from.toString(Qt::ISODate)),
                qPrintable(args.to.toString(Qt::ISODate)), args.runs);
    const auto wanted = [&](const char* f) { return args.only.isEmpty() || args.only == QLatin1String(f); };
    if (wanted("totals"))
        measure(args, QStringLiteral("totals"), "prediction totals, computer's marks",
                {"CPU s", "store files opened", "races", "peak RSS MiB"});
    if (wanted("win5"))
        measure(args, QStringLiteral("win5"), "WIN5 list mark run", {"CPU s", "store files opened", "races rated"});
    if (wanted("card"))
        measure(args, QStringLiteral("card"),
                "first race card in a process (the last 18-runner race up to a week after the period)",
                {"CPU s, first card opened", "CPU s, first card opened and painted",
                 "CPU s, a later card, opened and painted", "CPU s, the same when no card is open",
                 "store file reads by the first"});
    if (wanted("lists"))
        measure(args, QStringLiteral("lists"),
                "memory after the lists close (race search of every year, WIN5 list with marks, graded list, "
                "horse search, sire results)",
                {"RSS MiB after closing", "peak RSS MiB", "RSS MiB with the lists loaded", "RSS MiB before",
                 "rows listed"});
    return 0;
}
