// Feed open benchmark: the local stand-in's JVOpen and JVRTOpen over a feed folder of many years
// against the same opens over its last year alone, and against reading the folder's names. The
// files are empty (an open reads names, not records): RACE holds a year's twelve record types of
// 96 race days, 0B30 four odds deliveries of each of the 24 races of a race day. Prints per open
// the best wall time, its user and system CPU time, the files delivered, and the ratios, measured
// in one run.
//
//   bench_feedopen [folder [years [runs]]]   (a temporary folder, 20 years and 5 runs by default)
//
// A folder that already holds the feeds is used as it is, so that repeated runs (and builds
// compared in turn) skip the generation.
#include "../bench_measure.h"

#include "platform/jvlink_local.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFirstYear = 2004;
const char* const kRaceTypes[] = {"RA", "SE", "HR", "H1", "H6", "O1", "O2", "O3", "O4", "O5", "O6", "WF"};

// The 96 race days of a year: the Saturdays and Sundays of its first 48 weekends.
QList<QDate> raceDays(int year)
{
    QDate d(year, 1, 1);
    while (d.dayOfWeek() != Qt::Saturday)
        d = d.addDays(1);
    QList<QDate> days;
    for (int week = 0; week < 48; ++week, d = d.addDays(7))
        days << d << d.addDays(1);
    return days;
}

QString stamp(const QDate& day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute)).toString(QStringLiteral("yyyyMMddhhmmss"));
}

void touch(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    ::close(fd);
}

// The names of a year, empty files: a race day's entries go out on the Thursday before at 17:00,
// its results at 17:00 on the day; every race's odds at 9:00, 10:00, 10 minutes before its start
// and at the start.
int makeYear(const QString& feed, int year)
{
    int files = 0;
    const QString race = feed + QStringLiteral("RACE/"), odds = feed + QStringLiteral("0B30/");
    for (const QDate& day : raceDays(year)) {
        const QString key = day.toString(QStringLiteral("yyyyMMdd"));
        for (const char* type : kRaceTypes) {
            const bool entry = QByteArray(type) == "RA" || QByteArray(type) == "SE";
            const QDate at = entry ? day.addDays(day.dayOfWeek() == Qt::Saturday ? -2 : -3) : day;
            touch(race + LocalJVLink::feedFileName(type, key, stamp(at, 17, 0)));
            ++files;
        }
        for (int course : {5, 6}) {
            for (int r = 1; r <= 12; ++r) {
                const QString raceKey = key + QStringLiteral("%1%2").arg(course, 2, 10, QChar(u'0')).arg(r, 2, 10, QChar(u'0'));
                const int start = 10 * 60 + 5 + 30 * r; // minutes of the day
                for (const int minute : {9 * 60, 10 * 60, start - 10, start}) {
                    touch(odds + LocalJVLink::feedFileName("O1", raceKey, stamp(day, minute / 60, minute % 60)));
                    ++files;
                }
            }
        }
    }
    return files;
}

// A program folder whose stand-in serves the feed of the given years.
QString makeFeed(const QString& root, int firstYear, int lastYear)
{
    const QString home = root + QStringLiteral("y%1-%2/").arg(firstYear).arg(lastYear);
    const QString feed = home + QStringLiteral("jvfeed/");
    if (QFileInfo::exists(home + QStringLiteral("made")))
        return home;
    if (!QDir().mkpath(feed + QStringLiteral("RACE")) || !QDir().mkpath(feed + QStringLiteral("0B30")))
        std::exit(1);
    int files = 0;
    for (int y = firstYear; y <= lastYear; ++y)
        files += makeYear(feed, y);
    touch(home + QStringLiteral("made"));
    std::printf("feed of %d-%d: %d files\n", firstYear, lastYear, files);
    return home;
}

// Reading a folder's names, as cheap as an open can list it.
int readNames(const QString& folder)
{
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        std::exit(1);
    int n = 0;
    while (::readdir(d))
        ++n;
    ::closedir(d);
    return n;
}

struct Open {
    const char* what;
    const char* folder; // of the data spec
    // Opens and closes; when `count`, reads what is delivered and answers the number of files.
    std::function<int(LocalJVLink&, bool count)> run;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString root = argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/' : tmp.path() + u'/';
    const int years = argc > 2 ? std::max(2, std::atoi(argv[2])) : 20;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const int lastYear = kFirstYear + years - 1;

    const QString many = makeFeed(root, kFirstYear, lastYear), one = makeFeed(root, lastYear, lastYear);
    const QList<QDate> lastDays = raceDays(lastYear);
    const QString lastDay = lastDays.last().toString(QStringLiteral("yyyyMMdd"));
    const QString lastWeek = lastDays[lastDays.size() - 2].addDays(-2).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("000000");
    const QString yearStart = QString::number(lastYear) + QStringLiteral("0101000000");

    const auto dataOpen = [](const char* dataspec, const QString& from, int option) {
        return [=](LocalJVLink& jv, bool) {
            int readcount = 0, downloadcount = 0;
            QString last;
            const int rc = jv.JVOpen(QString::fromLatin1(dataspec), from, option, readcount, downloadcount, last);
            jv.JVClose();
            return rc == 0 ? readcount : 0;
        };
    };
    // The files of a real-time open are counted by reading its file ends (the files are empty).
    const auto rtOpen = [](const QString& key) {
        return [=](LocalJVLink& jv, bool count) {
            int files = 0;
            if (jv.JVRTOpen(QStringLiteral("0B30"), key) == 0 && count) {
                QByteArray buff;
                QString file;
                int size = 0;
                for (int rc = -1; rc == -1; ++files)
                    rc = jv.JVRead(buff, size, file);
            }
            jv.JVClose();
            return files;
        };
    };
    const Open opens[] = {
        {"JVOpen RACE update of the last year", "RACE", dataOpen("RACE", yearStart, 1)},
        {"JVOpen RACE setup of the last year", "RACE", dataOpen("RACE", yearStart, 4)},
        {"JVOpen RACE update of the last week", "RACE", dataOpen("RACE", lastWeek, 1)},
        {"JVRTOpen 0B30 a race of the last day", "0B30", rtOpen(lastDay + QStringLiteral("0511"))},
        {"JVRTOpen 0B30 the last day", "0B30", rtOpen(lastDay)},
    };

    // Each timed run repeats an open for some 200 ms, long enough for the CPU time's resolution.
    const auto timed = [&](const std::function<void()>& once) {
        QElapsedTimer probe;
        probe.start();
        once();
        const int reps = int(std::clamp<qint64>(200'000'000 / std::max<qint64>(1, probe.nsecsElapsed()), 1, 2000));
        Timing t = measure([&] {
            for (int r = 0; r < reps; ++r)
                once();
        }, false, runs);
        t.wall /= reps;
        t.cpu.user /= reps;
        t.cpu.sys /= reps;
        return t;
    };
    std::printf("per open, the best of %d runs; names: readdir of the data spec's folder of every year\n", runs);
    std::printf("%-38s %6s %9s %9s %9s  %9s %9s %9s  %7s %7s\n", "", "files", "1y ms", "1y user", "1y sys", "all ms",
                "all user", "all sys", "all/1y", "/names");
    for (const Open& o : opens) {
        Timing t[2];
        int delivered[2] = {};
        for (int i = 0; i < 2; ++i) {
            LocalJVLink jv(i == 0 ? one : many);
            jv.JVInit(QStringLiteral("BENCH"));
            delivered[i] = o.run(jv, true);
            t[i] = timed([&] { o.run(jv, false); });
        }
        const QString folder = many + QStringLiteral("jvfeed/") + QLatin1String(o.folder);
        const Timing names = timed([&] { readNames(folder); });
        if (delivered[0] != delivered[1])
            std::printf("  files delivered differ: %d against %d\n", delivered[0], delivered[1]);
        std::printf("%-38s %6d %9.3f %9.3f %9.3f  %9.3f %9.3f %9.3f  %7.1f %7.2f\n", o.what, delivered[1],
                    t[0].wall * 1e3, t[0].cpu.user * 1e3, t[0].cpu.sys * 1e3, t[1].wall * 1e3, t[1].cpu.user * 1e3,
                    t[1].cpu.sys * 1e3, t[1].wall / t[0].wall, t[1].wall / names.wall);
    }
    for (const char* dataspec : {"RACE", "0B30"}) {
        const Timing names = timed([&] { readNames(many + QStringLiteral("jvfeed/") + QLatin1String(dataspec)); });
        std::printf("names of the %s folder of every year: %.3f ms, user %.3f ms, sys %.3f ms\n", dataspec,
                    names.wall * 1e3, names.cpu.user * 1e3, names.cpu.sys * 1e3);
    }
    return 0;
}
