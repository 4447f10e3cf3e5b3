#pragma once
// Wall-time medians and the machine's load for the race window benchmarks.
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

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

// This thread's CPU time in milliseconds: unlike wall time, it does not grow with the machine's load.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Median wall and median CPU time of one run of fn, in milliseconds.
struct Timed {
    double wall = 0, cpu = 0;
};
inline Timed medianTimed(int times, const std::function<void()>& fn)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        const double c = threadCpuMs();
        t.start();
        fn();
        wall.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - c);
    }
    return {median(wall), median(cpu)};
}

// The load averages of the last 1, 5 and 15 minutes.
inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QString();
}
