#pragma once
// The best of several timed runs and its CPU time, for the benchmarks that compare a run with
// reading or cat of the same files; cat of a set of files, reading them whole in this process, and
// the busiest code of a field.
#include "app/bench_cpu.h"

#include "store/layout.h"
#include "store/storefile.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QStringList>

#include <functional>

struct Timing {
    double wall = 1e9; // seconds
    Cpu cpu;
};

// The best of `runs` runs after one to warm up, `reset` (when given) before each, untimed; CPU
// time of that run (of the children for cat).
inline Timing measure(const std::function<void()>& run, bool children = false, int runs = 5,
                      const std::function<void()>& reset = {})
{
    const auto cpuNow = [&] {
        if (!children)
            return Cpu::now();
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        return Cpu{u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6, u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6};
    };
    if (reset)
        reset();
    run();
    Timing best;
    for (int i = 0; i < runs; ++i) {
        if (reset)
            reset();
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

// cat of the files to /dev/null (a child process).
inline void cat(const QStringList& files)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("cat"), files);
    p.waitForFinished(-1);
}

// Reading the files whole into a reused buffer in this process.
inline void readAll(const QStringList& files)
{
    for (const QString& f : files)
        StoreFileView view(f);
}

// The code other than 0 with the most lines in the files, by one field of the layout.
inline QString busiest(const QStringList& files, const Layout& l, const char* field)
{
    const Field f = l.field(QLatin1String(field));
    QHash<QByteArray, int> n;
    for (const QString& path : files)
        forEachLine(readStoreFile(path), [&](const char* p, qsizetype len) {
            if (len >= f.pos + f.width)
                ++n[QByteArray(p + f.pos - 1, f.width).trimmed()];
            return true;
        });
    QByteArray best;
    for (auto it = n.cbegin(); it != n.cend(); ++it)
        if (!it.key().isEmpty() && it.key().toLongLong() != 0 && (best.isEmpty() || it.value() > n[best]))
            best = it.key();
    return QString::fromLatin1(best);
}
