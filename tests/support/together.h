#pragma once
// Tests in child processes: several that start at one moment, for programs writing one file, and
// one alone, for a run that ends its process (a kill, a file-size limit), and one that pauses
// midway until the test lets it go on.
#include <QRandomGenerator>

#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Moves this process's shared random numbers to a place of its own in their sequence: a forked
// child has its parent's, and two children would otherwise pick the same names and pauses, as no
// two programs do (Qt lets no one seed them again).
inline void ownRandomNumbers()
{
    QRandomGenerator::global()->discard(QRandomGenerator::system()->bounded(1u << 20));
}

// Runs body(k) for k = 0 .. n-1, each in a child process that exits with body's result; the
// children wait until every one is forked, then start together. Their wait statuses in order,
// -1 for a child that could not be forked. forked, when given, runs in the parent once every
// child is forked.
inline std::vector<int> runTogether(int n, const std::function<int(int)>& body,
                                    const std::function<void()>& forked = {})
{
    std::vector<int> status(n, -1);
    int gate[2];
    if (pipe(gate) != 0)
        return status;
    std::fflush(nullptr);
    std::vector<pid_t> children(n, -1);
    for (int k = 0; k < n; ++k) {
        children[k] = fork();
        if (children[k] == 0) {
            ownRandomNumbers();
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) < 0) { // end of file once the parent closes its end
            }
            _exit(body(k));
        }
    }
    if (forked)
        forked();
    ::close(gate[0]);
    ::close(gate[1]); // all start now
    for (int k = 0; k < n; ++k)
        if (children[k] > 0 && waitpid(children[k], &status[k], 0) != children[k])
            status[k] = -1;
    return status;
}

// runTogether for two children joined by a stream socket: body(k, end) gets child k's end. Only
// the other child holds the other end, so a child that waits to hear from it sees the end of the
// stream once it ends, and waits no longer.
inline std::vector<int> runPaired(const std::function<int(int k, int end)>& body)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return std::vector<int>(2, -1);
    return runTogether(
        2,
        [&](int k) {
            ::close(ends[1 - k]);
            return body(k, ends[k]);
        },
        [&] {
            ::close(ends[0]);
            ::close(ends[1]);
        });
}

// Runs body in a child process that exits with its result; its wait status, -1 when it could not
// be forked.
inline int inChild(const std::function<int()>& body)
{
    return runTogether(1, [&body](int) { return body(); })[0];
}

// inChild(body) with the child's address space allowed to grow by `more` bytes at most: a reader
// that never ends fails there (bad_alloc: exit code 124) instead of filling the machine's memory.
// The sanitizer's shadow memory takes most of the address space, so a sanitizer build runs
// without the limit.
inline int inChildWithMemoryLimit([[maybe_unused]] rlim_t more, const std::function<int()>& body)
{
    return inChild([&] {
#if !defined(__SANITIZE_ADDRESS__)
        unsigned long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + more;
        const rlimit r{limit, limit};
        if (pages == 0 || setrlimit(RLIMIT_AS, &r) != 0)
            return 125;
#endif
        int result = 124; // the body threw: out of memory, or the like
        try {
            result = body();
        } catch (...) {
        }
        std::fflush(nullptr);
        return result;
    });
}

// A program in a child process that runs body(pause): pause() holds it until resume().
class PausingProgram {
public:
    explicit PausingProgram(const std::function<int(const std::function<void()>&)>& body)
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            return;
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ends[0]);
            const int own = ends[1];
            _exit(body([own] {
                char c = 'p';
                (void)!::send(own, &c, 1, MSG_NOSIGNAL);
                (void)!::recv(own, &c, 1, 0);
            }));
        }
        ::close(ends[1]);
        m_end = ends[0];
    }
    ~PausingProgram()
    {
        resume();
        status();
        ::close(m_end);
    }
    PausingProgram(const PausingProgram&) = delete;
    PausingProgram& operator=(const PausingProgram&) = delete;

    // Waits until it pauses; false when it ended first.
    bool paused()
    {
        char c;
        return ::recv(m_end, &c, 1, 0) == 1;
    }
    void resume()
    {
        char c = 'g';
        (void)!::send(m_end, &c, 1, MSG_NOSIGNAL); // nothing once it ended
    }
    // Its exit code once it ended; -1 for another end.
    int status()
    {
        if (m_pid > 0 && waitpid(m_pid, &m_status, 0) == m_pid)
            m_pid = -1;
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }

private:
    int m_end = -1;
    pid_t m_pid = -1;
    int m_status = -1;
};
