#pragma once
// A file held by another program: a child process takes the file's flock() lock and keeps it.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Another process holds the file's lock: it lets go after holdMs, or (holdMs < 0) once `release`
// is called. Returns when the lock is held.
class LockHolder {
public:
    LockHolder(const QString& path, int holdMs)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_go) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(m_go[1]);
            const int fd = ::open(name.constData(), O_RDONLY);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
            (void)!::write(ready[1], held ? "1" : "0", 1);
            if (holdMs >= 0) {
                ::usleep(useconds_t(holdMs) * 1000);
            } else {
                char c;
                (void)!::read(m_go[0], &c, 1); // until the parent closes its end
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_go[0]);
        char c = 0;
        m_held = ::read(ready[0], &c, 1) == 1 && c == '1';
        ::close(ready[0]);
    }
    ~LockHolder() { release(); }
    bool held() const { return m_held; }
    void release()
    {
        if (m_go[1] >= 0)
            ::close(m_go[1]);
        m_go[1] = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    int m_go[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_held = false;
};
