/*
 * Reads the soft open-file limit, raising it toward 4096 within the hard limit; share takes a
 * clamped quarter of it.
 */
#include "platform/openfiles.h"

#include <algorithm>
#include <sys/resource.h>

namespace openfiles {

int limit()
{
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0)
        return 64;
    constexpr rlim_t kWanted = 4096;
    if (r.rlim_cur < kWanted && r.rlim_cur < r.rlim_max) {
        rlimit raised = r;
        raised.rlim_cur = std::min(kWanted, r.rlim_max);
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            r = raised;
    }
    // The cap at 2^20 keeps an unlimited soft limit within int.
    return int(std::min<rlim_t>(r.rlim_cur, 1 << 20));
}

int share()
{
    return std::clamp(limit() / 4, 16, 1024);
}

} // namespace openfiles
