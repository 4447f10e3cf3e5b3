#include "support/sync_fails.h"

#include <QFile>

#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

std::mutex g_mutex;
std::string g_folder; // ends in "/"; empty: every sync as usual
int g_err = 0;
std::atomic<int> g_refused{0};

using SyncFn = int (*)(int);

SyncFn library(const char* name)
{
    return reinterpret_cast<SyncFn>(::dlsym(RTLD_NEXT, name));
}

// Whether the sync of fd is to fail: its errno, else 0.
int refusal(int fd)
{
    std::string folder;
    int err;
    {
        const std::lock_guard<std::mutex> guard(g_mutex);
        folder = g_folder;
        err = g_err;
    }
    if (folder.empty())
        return 0;
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    if (n <= 0 || std::string(path, size_t(n)).rfind(folder, 0) != 0)
        return 0;
    ++g_refused;
    return err;
}

// The sync of fd by the C library's `real`, unless it is to fail.
int syncWith(SyncFn real, int fd)
{
    if (const int err = refusal(fd)) {
        errno = err;
        return -1;
    }
    return real(fd);
}

} // namespace

extern "C" int fdatasync(int fd)
{
    static const SyncFn real = library("fdatasync");
    return syncWith(real, fd);
}

extern "C" int fsync(int fd)
{
    static const SyncFn real = library("fsync");
    return syncWith(real, fd);
}

SyncFails::SyncFails(const QString& folder, int err)
{
    std::string f = QFile::encodeName(folder).toStdString();
    if (f.empty() || f.back() != '/')
        f += '/';
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_folder = f;
    g_err = err;
    g_refused = 0;
}

SyncFails::~SyncFails()
{
    const std::lock_guard<std::mutex> guard(g_mutex);
    g_folder.clear();
}

int SyncFails::refused() const
{
    return g_refused.load();
}
