/*
 * Runs every registered cache release and then trims the glibc heap; giveBackLater posts at most
 * one zero-delay timer at a time, with g_pending folding repeated calls into it.
 */
#include "platform/memory.h"

#include <QTimer>

#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace memory {

namespace {
std::vector<std::function<void()>>& releases()
{
    // A function-local static, so a release added from another file's static initialiser finds the
    // vector built.
    static std::vector<std::function<void()>> fns;
    return fns;
}
bool g_pending = false;
} // namespace

void addRelease(std::function<void()> fn)
{
    releases().push_back(std::move(fn));
}

void giveBack()
{
    for (const auto& fn : releases())
        fn();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void giveBackLater()
{
    if (g_pending)
        return;
    g_pending = true;
    QTimer::singleShot(0, [] {
        g_pending = false;
        giveBack();
    });
}

} // namespace memory
