/*
 * Keeps the cases that other files register and runs them. main runs each case whose name contains
 * the first argument, or every case when no argument is given: it prints the case's name, gives it
 * an empty store in a new temporary folder and runs it. phase() times n steps of a case.
 */
#include "bench_main.h"

#include "store/glb_dclr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace bench {
namespace {
std::vector<Case>& cases()
{
    // Function-local, so the list is built on first use, before any Register in another file's
    // static initialisation adds to it.
    static std::vector<Case> c;
    return c;
}
std::unique_ptr<QTemporaryDir> g_dir;
} // namespace

Register::Register(const char* name, std::function<void()> run)
{
    cases().push_back({name, std::move(run)});
}

void phase(const char* name, int n, const std::function<void(int)>& body)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        body(i);
    const double s = t.nsecsElapsed() / 1e9;
    std::printf("  %-36s %8d in %7.3f s  %10.0f /s\n", name, n, s, n / s);
    std::fflush(stdout);
}

void freshStore()
{
    // Replacing g_dir destroys the previous QTemporaryDir, which removes the last case's folder.
    g_dir = std::make_unique<QTemporaryDir>();
    gDataDir = g_dir->path() + QStringLiteral("/data/");
    makeRecordFolders(gDataDir);
}

} // namespace bench

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const auto& c : bench::cases()) {
        if (!filter.isEmpty() && !QString::fromLatin1(c.name).contains(filter))
            continue;
        std::printf("%s\n", c.name);
        bench::freshStore();
        c.run();
    }
    return 0;
}
