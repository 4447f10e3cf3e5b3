#pragma once
// What the race card benchmarks share: timing, the machine's load, a store set up once from a
// generated feed, the last 18-runner race stored, and a record of the store files a step opens.
//
// Include it in one source file per benchmark: it defines the process's open().
#include "../app/bench_cpu.h"
#include "generator.h"

#include "app/app_dclr.h"
#include "app/regist_memview.h"
#include "app/regist_runs.h"
#include "platform/jvlink_local.h"
#include "platform/numfmt.h"
#include "racecard/racekey.h"
#include "store/glb_dclr.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace benchcard {

// Paths opened while recording: the program's own open() below takes every open of the process.
inline bool gRecording = false;
inline QSet<QByteArray>& openedPaths()
{
    static QSet<QByteArray> paths;
    return paths;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs fn `times` times and returns the median wall time of one run in milliseconds.
inline double medianMs(int times, const std::function<void()>& fn)
{
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QString();
}

// A store of `weeks` generated weeks from 2024-01-01 in dir (program folder): generated and set
// up unless dir already holds one. Returns the feed's options; false in ok on a failed setup.
inline jvgen::Options storeOfWeeks(const QString& dir, int weeks, TJVLink& jv, bool& ok)
{
    jvgen::Options o;
    o.out = dir + QStringLiteral("jvfeed/");
    o.from = QDate(2024, 1, 1);
    o.to = o.from.addDays(weeks * 7 - 1);
    o.seed = 1;
    ok = true;
    if (QFileInfo::exists(gDataDir))
        return o;
    QElapsedTimer t;
    t.start();
    const jvgen::FeedSummary feed = jvgen::generateFeed(o);
    std::printf("feed: %d weeks, %zu races, %lld records, written in %.1f s\n", weeks, feed.races.size(),
                feed.records, t.nsecsElapsed() / 1e9);
    makeRecordFolders(gDataDir);
    t.start();
    RegistMemView view;
    view.startDate = o.from;
    RegistRuns setup(jv, view);
    setup.beginRun(RegTab::Normal, 10);
    setup.Exc_DataSetup();
    ok = gErrDataSpec.isEmpty();
    std::printf("setup in %.1f s%s\n", t.nsecsElapsed() / 1e9, ok ? "" : " FAILED");
    return o;
}

// The last 18-runner JRA race stored between the dates; empty when there is none.
inline RaceKey last18RunnerRace(const QDate& from, const QDate& to)
{
    for (QDate d = to; d >= from; d = d.addDays(-1)) {
        const QString y = d.toString(QStringLiteral("yyyy")), md = d.toString(QStringLiteral("MMdd"));
        for (int j = 10; j >= 1; --j)
            for (int r = 12; r >= 1; --r) {
                const QString jyo = numfmt::zeroPad(j, 2), num = numfmt::zeroPad(r, 2);
                if (Count_SE_Uma(y, md, jyo, num) == 18)
                    return {y, md, jyo, num};
            }
    }
    return {};
}

// The store files (under gDataDir) that fn opens.
inline QList<QByteArray> storeFilesOpenedBy(const std::function<void()>& fn)
{
    openedPaths().clear();
    gRecording = true;
    fn();
    gRecording = false;
    QList<QByteArray> files;
    for (const QByteArray& p : openedPaths())
        if (QString::fromLocal8Bit(p).startsWith(gDataDir))
            files << p;
    return files;
}

// Reads each file whole once into one reused buffer; returns the bytes read.
inline qint64 readWhole(const QList<QByteArray>& files)
{
    static QByteArray buf;
    qint64 bytes = 0;
    for (const QByteArray& p : files) {
        const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
        const off_t n = lseek(fd, 0, SEEK_END);
        buf.resize(n);
        bytes += pread(fd, buf.data(), size_t(n), 0);
        ::close(fd);
    }
    return bytes;
}

} // namespace benchcard

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    if (benchcard::gRecording)
        benchcard::openedPaths().insert(QByteArray(path));
    return int(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}
