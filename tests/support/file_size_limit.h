#pragma once
// Lowers the process's file-size limit while the guard lives: a write that would make a file
// larger than `bytes` fails (EFBIG), as on a full disk. The test programs ignore SIGXFSZ from
// their start, as the program does (ignoreFileSizeSignal), so the failing write returns an error.
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit r = m_old;
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
};
