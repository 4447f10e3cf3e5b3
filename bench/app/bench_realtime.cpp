// Real-time benchmark: on a store set up from a generated year with the next weekend, the first
// race day of that weekend through the local stand-in: its notices (0B11 weights, 0B14 events),
// every race's odds (0B30, 0B35, 0B36), and single patches against one read of the day's runner
// file. Prints wall time per unit, the user and system CPU time of each phase, and the ratio of a
// patch to a read.
//
//   bench_realtime [folder [weeks]]   (a temporary folder and 52 weeks by default)
//
// A folder that already holds a store is used as it is, so that repeated runs skip the generation
// and the setup.
#include "../generated_store.h"
#include "bench_cpu.h"
#include "generator.h"

#include "app/globals.h"
#include "app/realtime.h"
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "app/regist_state.h"
#include "platform/clock.h"
#include "platform/jvlink_local.h"
#include "platform/ui/msgbox.h"
#include "store/glb_dclr.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Runs fn `times` times; prints and returns the wall time of one run in microseconds.
double measure(const char* what, int times, int units, const char* unit, const std::function<void()>& fn)
{
    const Cpu c0 = Cpu::now();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < times; ++i)
        fn();
    const double us = t.nsecsElapsed() / 1e3 / times;
    const Cpu c1 = Cpu::now();
    std::printf("%-34s %9.1f us per run, %8.1f us per %s (%d), cpu user %.2f s sys %.2f s over %d runs\n", what, us,
                us / std::max(1, units), unit, units, c1.user - c0.user, c1.sys - c0.sys, times);
    return us / std::max(1, units);
}

// The records of a real-time data spec of the day as the stand-in serves them.
QByteArrayList records(TJVLink& jv, const char* spec, const QString& key)
{
    QByteArrayList out;
    if (jv.JVRTOpen(QString::fromLatin1(spec), key) == 0) {
        QByteArray buff;
        QString file;
        int size = 85000;
        for (int rc; (rc = jv.JVRead(buff, size, file)) != 0;)
            if (rc > 0)
                out << buff;
    }
    jv.JVClose();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv); // message boxes are intercepted, never shown
    MessageBoxInterceptor boxes;
    QTemporaryDir tmp;
    const QString dir = benchFolder(argc, argv, tmp);
    const int weeks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 52;

    jvgen::Options o;
    o.out = dir + QStringLiteral("jvfeed/");
    o.from = QDate(2024, 1, 1);
    o.to = o.from.addDays(weeks * 7 - 1);
    o.seed = 1;
    o.nextWeekend = true;
    QDate day = o.to.addDays(1);
    while (day.dayOfWeek() != 6)
        day = day.addDays(1);

    LocalJVLink jv(dir);
    jv.JVInit(QString());
    if (!QFileInfo::exists(gDataDir)) {
        QElapsedTimer t;
        t.start();
        const jvgen::FeedSummary feed = jvgen::generateFeed(o);
        std::printf("feed: %d weeks and the next weekend, %zu races, %lld records, written in %.1f s\n", weeks,
                    feed.races.size(), feed.records, t.nsecsElapsed() / 1e9);
        makeRecordFolders(gDataDir);
        t.start();
        RegistMemView view;
        view.startDate = o.from;
        RegistRuns runs(jv, view);
        runs.beginRun(RegTab::Normal, 10);
        runs.Exc_DataSetup();
        std::printf("setup in %.1f s%s\n", t.nsecsElapsed() / 1e9, gErrDataSpec.isEmpty() ? "" : " FAILED");
        if (!gErrDataSpec.isEmpty())
            return 1;
    }

    const QString yr = day.toString(QStringLiteral("yyyy"));
    const QString md = day.toString(QStringLiteral("MMdd"));
    const appclock::FixedNow evening(QDateTime(day, QTime(23, 0)));
    RealTimeUpdates rt(jv);

    // The day's notices and races, as delivered.
    const QByteArrayList weights = records(jv, "0B11", yr + md);
    const QByteArrayList events = records(jv, "0B14", yr + md);
    QStringList races;
    for (const QByteArray& wh : weights)
        races << QString::fromLatin1(wh.mid(19, 2) + wh.mid(25, 2));
    std::printf("race day %s: %lld races, %lld weight notices, %lld event notices\n", qPrintable(yr + md),
                (long long)races.size(), (long long)weights.size(), (long long)events.size());

    // Single patches: a weight of every runner of the first racecourse's first race, alternating
    // between two values so that every patch writes its line.
    const QString jyo = races.front().left(2);
    const QString path = Mk_SE_Path(yr, md, jyo);
    QStringList umaban;
    const QByteArray first = weights.front();
    for (int i = 0; i < 18 && first.mid(35 + 45 * i, 2).trimmed().size() == 2; ++i)
        umaban << QString::fromLatin1(first.mid(35 + 45 * i, 2));
    const QString raceNum = races.front().mid(2);
    std::printf("runner file %s: %lld bytes\n", qPrintable(QFileInfo(path).fileName()),
                (long long)QFileInfo(path).size());
    int flip = 0;
    const double patch = measure("patch (Upd_SE_BaTaijyu)", 200, int(umaban.size()), "patch", [&] {
        const QString kg = (++flip & 1) ? QStringLiteral("480") : QStringLiteral("482");
        for (const QString& u : umaban)
            Upd_SE_BaTaijyu(yr, md, jyo, raceNum, u, QString(), kg, QStringLiteral("+"), QStringLiteral("2"));
    });
    qint64 bytes = 0;
    const double read = measure("read of the runner file", 200, int(umaban.size()), "read", [&] {
        for (int i = 0; i < umaban.size(); ++i)
            bytes += readStoreFile(path).size();
    });
    std::printf("a patch takes %.2f times one read of the day's runner file\n", patch / read);

    // The day's notice reads, as the race list makes them.
    measure("weights of the day (0B11)", 20, int(weights.size()), "notice", [&] { rt.Update_Race_taiju(yr, md); });
    measure("events of the day (0B14)", 20, int(events.size()), "notice", [&] { rt.Update_Kaisai_joho(yr, md); });
    measure("scratchings of the day (0B14)", 20, int(events.size()), "notice", [&] { rt.Chk_KesiJo_Day(yr, md); });

    // Every race's odds.
    measure("odds of every race (0B30/35/36)", 3, int(races.size()), "race", [&] {
        for (const QString& r : races)
            rt.Update_Race_Odds(nullptr, QString(), yr, md, r.left(2), r.mid(2));
    });
    // Reading the same odds through the stand-in alone.
    measure("reading those odds alone", 3, int(races.size()), "race", [&] {
        for (const QString& r : races)
            for (const char* spec : {"0B30", "0B35", "0B36"})
                records(jv, spec, yr + md + r);
    });
    // Storing them through the copy routines and the odds writers alone, without the patches.
    std::vector<QByteArrayList> odds;
    for (const QString& r : races) {
        QByteArrayList recs;
        for (const char* spec : {"0B30", "0B35", "0B36"})
            recs += records(jv, spec, yr + md + r);
        odds.push_back(recs);
    }
    measure("storing those odds alone", 3, int(races.size()), "race", [&] {
        for (std::size_t k = 0; k < odds.size(); ++k) {
            const QString r = races[qsizetype(k)];
            for (const QByteArray& rec : odds[k]) {
                const QString a = yr, b = md, c = r.left(2), d = r.mid(2);
                const QByteArray t = rec.left(2);
                if (t == "O1" && Set_O1_Rec(rec, int(rec.size()), gO1Rec))
                    OdTanHukADD(a, b, c, d);
                else if (t == "O2" && Set_O2_Rec(rec, int(rec.size()), gO2Rec))
                    OdUrenADD(a, b, c, d);
                else if (t == "O3" && Set_O3_Rec(rec, int(rec.size()), gO3Rec))
                    OdWideADD(a, b, c, d);
                else if (t == "O4" && Set_O4_Rec(rec, int(rec.size()), gO4Rec))
                    OdUtanADD(a, b, c, d);
                else if (t == "O5" && Set_O5_Rec(rec, int(rec.size()), gO5Rec))
                    OdSanrenADD(a, b, c, d);
                else if (t == "O6" && Set_O6_Rec(rec, int(rec.size()), gO6Rec))
                    OdSantanADD(a, b, c, d);
            }
        }
    });

    for (const ShownMessage& m : boxes.shown())
        std::printf("box: %s\n", qPrintable(m.text));
    return boxes.shown().isEmpty() ? 0 : 1;
}
