#pragma once
// Every fdatasync, fsync and syncfs of the process counted, then made by the C library's own, for
// the benchmarks that print a phase's syncs. It defines those three functions: include it in one
// file of a program only.
#include <atomic>
#include <dlfcn.h>

namespace synccount {

// Calls of fdatasync, fsync and syncfs.
inline std::atomic<long> g_calls[3];
// Set: the calls are counted and answered as done without reaching the disk (a phase's cost
// without its syncs, measured in the same run).
inline std::atomic<bool> g_skip{false};

inline int counted(int kind, const char* name, int fd)
{
    g_calls[kind].fetch_add(1, std::memory_order_relaxed);
    if (g_skip.load(std::memory_order_relaxed))
        return 0;
    return reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, name))(fd);
}

struct Syncs {
    long calls[3] = {};
    static Syncs now()
    {
        Syncs s;
        for (int k = 0; k < 3; ++k)
            s.calls[k] = g_calls[k].load();
        return s;
    }
    Syncs operator-(const Syncs& o) const
    {
        Syncs s;
        for (int k = 0; k < 3; ++k)
            s.calls[k] = calls[k] - o.calls[k];
        return s;
    }
};

} // namespace synccount

extern "C" int fdatasync(int fd)
{
    return synccount::counted(0, "fdatasync", fd);
}
extern "C" int fsync(int fd)
{
    return synccount::counted(1, "fsync", fd);
}
extern "C" int syncfs(int fd)
{
    return synccount::counted(2, "syncfs", fd);
}
