#pragma once
// How many files the process may hold open at once.

namespace openfiles {

// The process's soft limit of open files, raised within its hard limit to a few thousand, so
// that a registration's held store files and the run caches' kept ones leave the rest of the
// program most of it. Read at each call: a limit set later (a child process's own) holds.
int limit();

// A quarter of the limit, within [16, 1024]: what one holder of many files (a write session, a
// run cache) may keep open.
int share();

} // namespace openfiles
