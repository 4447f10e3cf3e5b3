// Feed generator benchmark: two builds of jvgen, an older one and this one, write the same feeds
// side by side (started together, each in a process of its own), the demo first as run.sh writes
// it (`--demo` with QUORVEL_HOME set; the older build, which may predate `--demo`, writes the same
// period into the same place with `--out`), then a few weeks with the coming weekend in each format
// and without the history. Prints per
// run the user and system CPU time and the peak memory of each (from wait4), their ratios (this
// build over the older) and whether the two feeds are the same byte for byte; then the medians of
// the demo's ratios. This build runs within 256 open files (soft and hard limit), the older one
// with the usual limit, which it raises itself. Exits 1 when a feed differs or a build failed.
//
//   bench_jvgen <older jvgen> <this jvgen> <work folder> [demo rounds]   (3 rounds by default)
//
// bench/tools/bench_jvgen.sh builds the older jvgen and runs this.
#include "demo.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr rlim_t kOpenFiles = 256;

struct Usage {
    double user = 0, sys = 0, peakMiB = 0;
    bool ok = false;
};

struct Case {
    const char* name;
    bool demo;
    QStringList args; // after --out; of the demo, the older build's (this one runs --demo)
};

// Starts a generator with its output in `log`; within kOpenFiles when `limited`.
pid_t start(const QString& program, const QStringList& args, const QString& home, const QString& log, bool limited)
{
    const std::string exe = QFile::encodeName(program).toStdString();
    std::vector<std::string> argv{exe};
    for (const QString& a : args)
        argv.push_back(a.toStdString());
    std::vector<char*> ptrs;
    for (std::string& a : argv)
        ptrs.push_back(a.data());
    ptrs.push_back(nullptr);
    const std::string homeEnv = "QUORVEL_HOME=" + QFile::encodeName(home).toStdString();
    const std::string logPath = QFile::encodeName(log).toStdString();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0)
        ::_exit(126);
    ::close(fd);
    const rlimit limit{kOpenFiles, kOpenFiles};
    if (limited && ::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        ::_exit(126);
    ::putenv(const_cast<char*>(homeEnv.c_str()));
    ::execv(exe.c_str(), ptrs.data());
    ::_exit(127);
}

Usage finish(pid_t pid)
{
    int status = 0;
    rusage ru{};
    Usage u;
    while (::wait4(pid, &status, 0, &ru) < 0)
        if (errno != EINTR)
            return u;
    u.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    u.user = ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6;
    u.sys = ru.ru_stime.tv_sec + ru.ru_stime.tv_usec / 1e6;
    u.peakMiB = ru.ru_maxrss / 1024.0;
    return u;
}

// The files under a folder but the demo's first day, which the older build may not write.
QStringList filesUnder(const QString& dir)
{
    QStringList out;
    for (QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        out << it.next().mid(dir.size());
    out.removeAll(QStringLiteral("home/jvfeed-from.txt"));
    out.removeAll(QStringLiteral("home/jvfeed/first-day.txt"));
    out.sort();
    return out;
}

// Empty when both folders hold the same files with the same bytes, else the first that differs.
QString difference(const QString& a, const QString& b, qint64* bytes)
{
    const QStringList names = filesUnder(a);
    if (names != filesUnder(b))
        return QStringLiteral("the file lists");
    *bytes = 0;
    for (const QString& n : names) {
        QFile fa(a + n), fb(b + n);
        if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
            return n;
        while (!fa.atEnd())
            if (fa.read(1 << 20) != fb.read(1 << 20))
                return n;
        *bytes += fa.size();
    }
    return {};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || args.size() > 5) {
        std::fprintf(stderr, "usage: bench_jvgen <older jvgen> <this jvgen> <work folder> [demo rounds]\n");
        return 2;
    }
    const QString older = args[1], current = args[2];
    const QString work = QDir(args[3]).absolutePath() + u'/';
    const int rounds = args.size() > 4 ? std::max(1, args[4].toInt()) : 3;
    const QStringList weeks = {QStringLiteral("--from"), QStringLiteral("20250614"), QStringLiteral("--to"),
                               QStringLiteral("20250720"), QStringLiteral("--seed"), QStringLiteral("1"),
                               QStringLiteral("--next-weekend")};
    const jvgen::Options demo = jvgen::demoOptions(QDate::currentDate());
    const QString ymd = QStringLiteral("yyyyMMdd");
    const std::vector<Case> cases = {
        {"demo", true,
         {QStringLiteral("--from"), demo.from.toString(ymd), QStringLiteral("--to"), demo.to.toString(ymd),
          QStringLiteral("--seed"), QString::number(demo.seed), QStringLiteral("--next-weekend")}},
        {"weeks", false, weeks},
        {"weeks --older", false, weeks + QStringList{QStringLiteral("--older")}},
        {"weeks --no-history", false, weeks + QStringList{QStringLiteral("--no-history")}},
    };
    std::printf("%-20s %5s | %8s %7s %8s | %8s %7s %8s | %6s %6s %6s | %s\n", "feed", "round", "old user",
                "sys", "peak MiB", "new user", "sys", "peak MiB", "user", "sys", "peak", "feeds");
    std::vector<double> userRatio, sysRatio;
    double oldPeak = 0, newPeak = 0;
    bool allSame = true;
    for (const Case& c : cases) {
        for (int round = 0; round < (c.demo ? rounds : 1); ++round) {
            const QString oldDir = work + QStringLiteral("old/"), newDir = work + QStringLiteral("new/");
            for (const QString& d : {oldDir, newDir}) {
                QDir(d).removeRecursively();
                QDir().mkpath(d);
            }
            const auto argsFor = [&](const QString& dir, bool asRunShDoes) {
                if (asRunShDoes)
                    return QStringList{QStringLiteral("--demo")};
                return QStringList{QStringLiteral("--out"), dir + (c.demo ? QStringLiteral("home/jvfeed") : QStringLiteral("feed"))} + c.args;
            };
            // Started in turn first, so that neither always has the head start.
            pid_t oldPid = 0, newPid = 0;
            const auto startOld = [&] { oldPid = start(older, argsFor(oldDir, false), oldDir + QStringLiteral("home"), work + QStringLiteral("old.log"), false); };
            const auto startNew = [&] { newPid = start(current, argsFor(newDir, c.demo), newDir + QStringLiteral("home"), work + QStringLiteral("new.log"), true); };
            if (round % 2 == 0) {
                startOld();
                startNew();
            } else {
                startNew();
                startOld();
            }
            const Usage o = finish(oldPid), n = finish(newPid);
            qint64 bytes = 0;
            const QString diff = !o.ok || !n.ok ? QStringLiteral("a generator failed (see old.log, new.log)") : difference(oldDir, newDir, &bytes);
            const QString feeds = diff.isEmpty() ? QStringLiteral("same, %1 MiB").arg(bytes >> 20) : QStringLiteral("DIFFER: ") + diff;
            allSame = allSame && diff.isEmpty();
            std::printf("%-20s %5d | %8.2f %7.2f %8.1f | %8.2f %7.2f %8.1f | %6.3f %6.3f %6.3f | %s\n", c.name,
                        round + 1, o.user, o.sys, o.peakMiB, n.user, n.sys, n.peakMiB, n.user / o.user, n.sys / o.sys,
                        n.peakMiB / o.peakMiB, qPrintable(feeds));
            std::fflush(stdout);
            if (c.demo) {
                userRatio.push_back(n.user / o.user);
                sysRatio.push_back(n.sys / o.sys);
                oldPeak = std::max(oldPeak, o.peakMiB);
                newPeak = std::max(newPeak, n.peakMiB);
            }
            if (diff.isEmpty())
                for (const QString& d : {oldDir, newDir})
                    QDir(d).removeRecursively();
        }
    }
    std::printf("demo over %d rounds: user %.3fx (%.3f-%.3f), sys %.3fx (%.3f-%.3f) of the older build; peak "
                "memory %.1f MiB against %.1f MiB\n",
                rounds, median(userRatio), *std::min_element(userRatio.begin(), userRatio.end()),
                *std::max_element(userRatio.begin(), userRatio.end()), median(sysRatio),
                *std::min_element(sysRatio.begin(), sysRatio.end()), *std::max_element(sysRatio.begin(), sysRatio.end()),
                newPeak, oldPeak);
    return allSame ? 0 : 1;
}
