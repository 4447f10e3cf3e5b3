#include "platform/savefile.h"

#include "platform/filelock.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTempMark[] = ".~";
constexpr int kTempRandom = 6; // the characters mkostemp puts for "XXXXXX"

bool writeAt(int fd, const char* data, qint64 n, qint64 off)
{
    for (qint64 done = 0; done < n;) {
        const ssize_t w = ::pwrite(fd, data + done, size_t(n - done), off + done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            if (w == 0)
                errno = ENOSPC;
            return false;
        }
        done += w;
    }
    return true;
}

bool readWhole(int fd, QByteArray& out)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    out.resize(st.st_size);
    for (qint64 done = 0; done < out.size();) {
        const ssize_t r = ::pread(fd, out.data() + done, size_t(out.size() - done), done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            out.resize(done); // shorter than it said: what was there
            return r == 0;
        }
        done += r;
    }
    return true;
}

// The new file's permissions: the old file's, else what a plain create would give.
mode_t modeFor(const QByteArray& path)
{
    struct stat st;
    if (::stat(path.constData(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool saveFailed(QString* error, const QString& what, int err)
{
    if (error)
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    return false;
}

// A save that could not lock its temporary file (a folder without lock support) is told from a
// dead one by the file's age: a save writes its file within seconds.
constexpr int kDeadUnlockedSaveS = 600;

// Whether a temporary file that no lock tells about is old enough to be a dead save's.
bool oldEnough(const struct stat& st)
{
    return st.st_mtime < ::time(nullptr) - kDeadUnlockedSaveS;
}

// Removes the temporary file `stray` when it is a dead save's: a save in progress keeps its file
// locked, so only those of dead saves can be locked here. It is opened for writing where it can
// be: a network folder may lock no file open for reading only. Whether it was removed.
bool removeIfDead(const QByteArray& stray)
{
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(stray.constData(), O_RDWR | kFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(stray.constData(), O_RDONLY | kFlags);
    if (fd < 0)
        return false;
    struct stat st;
    bool removed = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const bool dead = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && oldEnough(st));
        removed = dead && stillNamed(fd, stray.constData()) && ::unlink(stray.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

// A save's temporary file takes the first free of a few fixed names, so that the next save finds
// a dead one by its name where the folder cannot be listed (no read right).
constexpr int kTempSlots = 8;

QByteArray slotName(const QByteArray& target, int slot)
{
    return target + kTempMark + "slot" + QByteArray::number(slot).rightJustified(kTempRandom - 4, '0');
}

// Removes the temporary files that saves of `target` killed midway left beside it.
void removeStraySaves(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray("./") : target.left(slash + 1);
    const QByteArray prefix = target.mid(slash + 1) + kTempMark;
    DIR* d = ::opendir(dir.constData());
    if (!d) {
        for (int slot = 0; slot < kTempSlots; ++slot)
            removeIfDead(slotName(target, slot));
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const qsizetype len = qsizetype(std::strlen(e->d_name));
        if (len == prefix.size() + kTempRandom && std::strncmp(e->d_name, prefix.constData(), size_t(prefix.size())) == 0)
            removeIfDead(dir + e->d_name);
    }
    ::closedir(d);
}

// Makes the new file `name` (its "XXXXXX" made random when `random`), locked where the folder
// locks files (a clean-up leaves a new unlocked one alone by its age), or -1 with errno set
// (EEXIST: another save's).
int takeTempFile(QByteArray& name, bool random)
{
    const int fd = random ? ::mkostemp(name.data(), O_CLOEXEC)
                          : ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    // Another save's clean-up may have taken it between the create and the lock.
    if ((::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) && stillNamed(fd, name.constData()))
        return fd;
    ::close(fd);
    errno = EEXIST;
    return -1;
}

// Makes a temporary file beside target into `tmp`: the first free slot (the dead saves' are
// gone by now), else a random name. -1 with errno set when none can be made.
int lockedTempFile(const QByteArray& target, QByteArray& tmp)
{
    for (int attempt = 0; attempt < kTempSlots + 8; ++attempt) {
        const bool random = attempt >= kTempSlots;
        tmp = random ? target + kTempMark + QByteArray(kTempRandom, 'X') : slotName(target, attempt);
        const int fd = takeTempFile(tmp, random);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EAGAIN;
    return -1;
}

} // namespace

void ignoreFileSizeSignal()
{
    ::signal(SIGXFSZ, SIG_IGN);
}

bool writeWhole(QIODevice& out, const QByteArray& bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 w = out.write(bytes.constData() + done, bytes.size() - done);
        if (w <= 0)
            return false;
        done += w;
    }
    return true;
}

bool rewriteInPlace(const QString& path, const QByteArray& data, QString* error)
{
    const QByteArray target = QFile::encodeName(path);
    const int fd = ::open(target.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return saveFailed(error, QStringLiteral("Cannot write %1").arg(path), errno);
    QByteArray old;
    if (!readWhole(fd, old)) {
        const int err = errno;
        ::close(fd);
        return saveFailed(error, QStringLiteral("Cannot read %1").arg(path), err);
    }
    // Written over the old bytes, then cut: the bytes of the old length need no new room, so a
    // full disk fails only beyond them, and the old text can always be put back.
    const bool ok = writeAt(fd, data.constData(), data.size(), 0)
        && (data.size() >= old.size() || ::ftruncate(fd, data.size()) == 0) && ::fdatasync(fd) == 0;
    if (!ok) {
        const int err = errno;
        if (!writeAt(fd, old.constData(), old.size(), 0) || ::ftruncate(fd, old.size()) != 0 || ::fdatasync(fd) != 0)
            qWarning("cannot put the old text of %s back after a failed write", qPrintable(path));
        ::close(fd);
        return saveFailed(error, QStringLiteral("Cannot write %1").arg(path), err);
    }
    if (::close(fd) != 0)
        return saveFailed(error, QStringLiteral("Cannot write %1").arg(path), errno);
    return true;
}

bool saveWholeFile(const QString& path, const QByteArray& data, QString* error, bool directFallback)
{
    const QByteArray target = QFile::encodeName(path);
    removeStraySaves(target);
    QByteArray tmp;
    const int fd = lockedTempFile(target, tmp);
    if (fd < 0) {
        const int err = errno;
        if (directFallback && (err == EACCES || err == EPERM || err == EROFS))
            return rewriteInPlace(path, data, error);
        return saveFailed(error, QStringLiteral("Cannot create a temporary file beside %1").arg(path), err);
    }
    // Renamed while still locked, so no other save's clean-up can take it before.
    const bool ok = ::fchmod(fd, modeFor(target)) == 0 && writeAt(fd, data.constData(), data.size(), 0)
        && ::fdatasync(fd) == 0 && ::rename(tmp.constData(), target.constData()) == 0;
    const int err = errno;
    if (!ok)
        ::unlink(tmp.constData());
    ::close(fd);
    return ok || saveFailed(error, QStringLiteral("Cannot write %1").arg(path), err);
}
