// Memory given back: the releases of the caches run, the heap's free pages go back to the system,
// and a give-back asked several times while an event is handled happens once after it.
#include "platform/memory.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

int g_released = 0;

void countReleases()
{
    static const bool added = [] {
        memory::addRelease([] { ++g_released; });
        return true;
    }();
    Q_UNUSED(added);
}

// Resident memory of the process in KiB.
long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

TEST(Memory, GiveBackReturnsWhatTheHeapFreedAndCallsTheReleases)
{
    countReleases();
    const int released = g_released;
    // 64 MiB of grid-cell-sized blocks, freed while a block made after them stays: the heap keeps
    // their pages.
    constexpr size_t kBlocks = 1 << 20;
    std::vector<std::unique_ptr<char[]>> cells(kBlocks);
    for (auto& c : cells) {
        c.reset(new char[56]);
        c[0] = 1;
    }
    const auto stays = std::make_unique<char[]>(56);
    const long held = residentKiB();
    cells.clear();
    const long freed = residentKiB();
    memory::giveBack();
    EXPECT_EQ(g_released, released + 1);
#if !defined(__SANITIZE_ADDRESS__) && defined(__GLIBC__)
    // (A sanitizer's allocator keeps freed blocks in quarantine.)
    EXPECT_GT(freed, held - 16 * 1024);
    EXPECT_LT(residentKiB(), freed - 32 * 1024);
#else
    Q_UNUSED(held);
    Q_UNUSED(freed);
#endif
}

TEST(Memory, GiveBackLaterGivesBackOnceAfterTheEvent)
{
    countReleases();
    const int released = g_released;
    memory::giveBackLater();
    memory::giveBackLater();
    EXPECT_EQ(g_released, released);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_released, released + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_released, released + 1);
    memory::giveBackLater();
    QCoreApplication::processEvents();
    EXPECT_EQ(g_released, released + 2);
}

} // namespace
