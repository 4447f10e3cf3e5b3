#pragma once
// User and system CPU time and page faults of the process, for the benchmarks' figures.
#include <sys/resource.h>

struct Cpu {
    double user = 0, sys = 0;
    static Cpu now()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return {u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6, u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6};
    }
    Cpu operator-(const Cpu& o) const { return {user - o.user, sys - o.sys}; }
};

// Minor page faults so far: memory touched for the first time.
inline long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}
