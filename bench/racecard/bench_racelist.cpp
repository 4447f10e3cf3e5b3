// Race list benchmark: on a store set up from a generated year (special registrations included),
// the race list of the year's busiest day built warm, against a plain whole-file read of the files
// it reads (the month's two race files, the month's special-registration file, the day's runner
// files and the WIN5 file), each read once. Prints the median of both, their ratio, user and
// system CPU time, and the machine's load.
//
//   bench_racelist [folder [runs]]   (a temporary folder and 200 runs by default)
//
// A folder that already holds a store is used as it is, so that repeated runs skip the generation
// and the setup. A busiest day without local races gets twelve, written by this program into the
// month's local race file (the generated year has local races only on a few weekdays).
#include "../app/bench_cpu.h"
#include "bench_timing.h"
#include "../generated_store.h"

#include "app/globals.h"
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "platform/jvlink_local.h"
#include "platform/numfmt.h"
#include "platform/ui/msgbox.h"
#include "racecard/racelist_load.h"
#include "store/glb_dclr.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

QString field(const QByteArray& line, const char* name)
{
    return QString::fromLatin1(Trm_Ansi_Both(Get_RA_FieldA(line, QString::fromLatin1(name))));
}

// Twelve local races at 大井 on the day, copied from a JRA race line of the day.
void addLocalRaces(const QString& date)
{
    const QString y = date.left(4), md = date.mid(4);
    QByteArray model;
    forEachLine(readStoreFile(Mk_RA_Path(y, md, QStringLiteral("01"))), [&](const char* p, qsizetype n) {
        const QByteArray line(p, n);
        if (field(line, "Year") + field(line, "MonthDay") != date)
            return true;
        model = line;
        return false;
    });
    const Field jyo = RA_Layout().field(QStringLiteral("JyoCD"));
    const Field num = RA_Layout().field(QStringLiteral("RaceNum"));
    QFile f(Mk_RA_Path(y, md, QStringLiteral("44")));
    QDir().mkpath(QFileInfo(f).path());
    if (!f.open(QIODevice::Append))
        std::exit(1);
    for (int r = 1; r <= 12; ++r) {
        QByteArray line = model;
        line.replace(jyo.pos - 1, 2, "44");
        line.replace(num.pos - 1, 2, numfmt::zeroPadA(r, 2));
        f.write(line + "\r\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageBoxInterceptor boxes;
    QTemporaryDir tmp;
    const QString dir = benchFolder(argc, argv, tmp);
    const int runs = argc > 2 ? std::max(3, std::atoi(argv[2])) : 200;
    std::printf("load average at start: %s\n", qPrintable(loadAverage()));

    if (!QFileInfo::exists(gDataDir)) {
        makeGeneratedStore(dir, QDate(2024, 1, 1), QDate(2024, 12, 31));
        // A setup leaves the special registrations to the first update.
        LocalJVLink jv(dir);
        jv.JVInit(QString());
        RegistMemView view;
        RegistRuns update(jv, view);
        update.beginRun(RegTab::Normal, 10);
        update.Exc_DataUpdate();
        if (!gErrDataSpec.isEmpty())
            return 1;
    }

    // The busiest day with a WIN5.
    const QString date = busiestRaceDay([](const QString& d) { return !Fnd_WF_Rec(d.left(4), d.mid(4)).isEmpty(); });
    if (date.isEmpty())
        return 1;
    const RaceListDay listed = Load_RaceList_Day(date);
    if (std::none_of(listed.races.cbegin(), listed.races.cend(),
                     [](const QStringList& r) { return numfmt::strToIntDef(r[2], 0) > 10; }))
        addLocalRaces(date);
    const QString y = date.left(4), md = date.mid(4);
    const RaceListDay day = Load_RaceList_Day(date);
    QStringList jra;
    int local = 0, win5 = 0, changes = 0;
    for (const QStringList& r : day.races) {
        if (numfmt::strToIntDef(r[2], 0) <= 10) {
            if (!jra.contains(r[2]))
                jra << r[2];
        } else {
            ++local;
        }
        win5 += r[12].isEmpty() ? 0 : 1;
        changes += (r[13].isEmpty() ? 0 : 1) + (r[14].isEmpty() ? 0 : 1);
    }
    std::printf("day %s: %lld races (%d local) at %lld JRA courses, %lld special registrations, %d WIN5 races, "
                "%d change marks\ncaption: %s\n",
                qPrintable(date), (long long)day.races.size(), local, (long long)jra.size(),
                (long long)day.toku.size(), win5, changes, qPrintable(day.caption));

    QStringList files{Mk_RA_Path(y, md, QStringLiteral("01")), Mk_RA_Path(y, md, QStringLiteral("30")),
                      Mk_TK_Path(y, md), Mk_WF_Path(y)};
    for (const QString& code : std::as_const(jra).mid(0, 6))
        files << Mk_SE_Path(y, md, code);
    qint64 bytes = 0;
    for (const QString& f : std::as_const(files))
        bytes += QFileInfo(f).size();
    std::printf("%lld files, %.1f KB\n", (long long)files.size(), bytes / 1024.0);

    // Warm: both once before measuring.
    Load_RaceList_Day(date);
    qint64 sink = 0;
    const auto readAll = [&] {
        for (const QString& f : std::as_const(files)) {
            const StoreFileView v(f);
            sink += v.size();
        }
    };
    readAll();
    const Cpu c0 = Cpu::now();
    const double build = medianMs(runs, [&] { sink += Load_RaceList_Day(date).races.size(); });
    const Cpu c1 = Cpu::now();
    const double read = medianMs(runs, readAll);
    const Cpu c2 = Cpu::now();
    std::printf("builders: %.3f ms median (cpu user %.2f s, system %.2f s over %d runs)\n", build,
                c1.user - c0.user, c1.sys - c0.sys, runs);
    std::printf("plain read of the same files: %.3f ms median (cpu user %.2f s, system %.2f s)\n", read,
                c2.user - c1.user, c2.sys - c1.sys);
    std::printf("ratio: %.2f\nload average at end: %s (%lld)\n", build / read, qPrintable(loadAverage()),
                (long long)(sink & 1));
    return 0;
}
