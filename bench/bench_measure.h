#pragma once
// Timing of a benchmark phase against cat and against reading the same files in this process:
// the best of five runs after one to warm up, with the user and system CPU time of that run.
#include "app/bench_cpu.h"

#include "store/storefile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace benchmeasure {

struct Timing {
    double wall = 1e9;
    Cpu cpu;
};

// The best of five runs after one to warm up; CPU time of that run (of the children for cat).
inline Timing measure(const std::function<void()>& run, bool children = false)
{
    const auto cpuNow = [&] {
        if (!children)
            return Cpu::now();
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        return Cpu{u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6, u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6};
    };
    run();
    Timing best;
    for (int i = 0; i < 5; ++i) {
        const Cpu c0 = cpuNow();
        QElapsedTimer t;
        t.start();
        run();
        const double wall = t.nsecsElapsed() / 1e9;
        if (wall < best.wall)
            best = {wall, cpuNow() - c0};
    }
    return best;
}

inline void cat(const QStringList& files)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("cat"), files);
    p.waitForFinished(-1);
}

// Reading the files whole into a reused buffer in this process.
inline void readAll(const QStringList& files)
{
    for (const QString& f : files)
        StoreFileView view(f);
}

inline void report(const char* what, const Timing& t, const Timing& c, const Timing& r, const QString& extra)
{
    std::printf("%s (%s):\n  %.1f ms (user %.1f ms, system %.1f ms); cat %.1f ms (user %.1f, system %.1f), ratio %.2f; "
                "reading in process %.1f ms, ratio %.2f\n",
                what, qPrintable(extra), t.wall * 1e3, t.cpu.user * 1e3, t.cpu.sys * 1e3, c.wall * 1e3,
                c.cpu.user * 1e3, c.cpu.sys * 1e3, t.wall / c.wall, r.wall * 1e3, t.wall / r.wall);
    std::fflush(stdout);
}

} // namespace benchmeasure
