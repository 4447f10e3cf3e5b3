#pragma once
// Tests in child processes: several that start at one moment, for programs writing one file, and
// one alone, for a run that ends its process (a kill, a file-size limit).
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// Runs body(k) for k = 0 .. n-1, each in a child process that exits with body's result; the
// children wait until every one is forked, then start together. Their wait statuses in order,
// -1 for a child that could not be forked.
inline std::vector<int> runTogether(int n, const std::function<int(int)>& body)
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
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) < 0) { // end of file once the parent closes its end
            }
            _exit(body(k));
        }
    }
    ::close(gate[0]);
    ::close(gate[1]); // all start now
    for (int k = 0; k < n; ++k)
        if (children[k] > 0 && waitpid(children[k], &status[k], 0) != children[k])
            status[k] = -1;
    return status;
}

// Runs body in a child process that exits with its result; its wait status, -1 when it could not
// be forked.
inline int inChild(const std::function<int()>& body)
{
    return runTogether(1, [&body](int) { return body(); })[0];
}
