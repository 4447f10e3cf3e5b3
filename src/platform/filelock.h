#pragma once
// Exclusive flock() locks that wait a little for another holder.

// Takes the exclusive lock of the open file `fd`, trying again for up to waitMs while another
// holder keeps it. A refusal is often not a real holder: a lock belongs to the open file
// description, so it outlives close() while another process glances at our open files through
// /proc/<pid>/fd, and a file reopened at once finds it still taken. Returns 0, or the errno of the
// last try (EWOULDBLOCK: still held after the wait).
int lockExclusive(int fd, int waitMs);

// The lock tries made so far in this process (each flock call), for tests.
long long lockTries();
