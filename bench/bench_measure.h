#pragma once
// The best of several timed runs and its CPU time, for the benchmarks that compare a run with
// reading or cat of the same files.
#include "app/bench_cpu.h"

#include <QElapsedTimer>

#include <functional>

struct Timing {
    double wall = 1e9; // seconds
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
