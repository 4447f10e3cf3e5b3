#include "platform/savefile.h"

#include "platform/filelock.h"
#include "platform/sysreason.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QIODevice>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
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

// The caller names the file: the error is the reason alone.
bool saveFailed(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The file as it is now: its bytes (none: no file there) and which file it is.
struct FileNow {
    std::optional<QByteArray> bytes;
    dev_t dev = 0;
    ino_t ino = 0;
};

// Reads the file into `now`; 0, or the errno of a file that cannot be read.
int readNow(const QByteArray& target, FileNow& now)
{
    now = FileNow();
    const int fd = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    QByteArray b;
    struct stat st;
    const int err = ::fstat(fd, &st) == 0 && readWhole(fd, b) ? 0 : errno;
    ::close(fd);
    if (err == 0) {
        now.bytes = std::move(b);
        now.dev = st.st_dev;
        now.ino = st.st_ino;
    }
    return err;
}

// Whether the name target still names the file read into `now` (a save replaces it by another).
bool stillThere(const QByteArray& target, const FileNow& now)
{
    struct stat st;
    if (::lstat(target.constData(), &st) != 0)
        return errno == ENOENT && !now.bytes;
    return now.bytes && st.st_dev == now.dev && st.st_ino == now.ino;
}

std::mutex g_testMutex;
QByteArray g_tag;                // set by tests
std::function<void(int)> g_stall; // set by tests

std::function<void(int)> stallHook()
{
    const std::lock_guard<std::mutex> guard(g_testMutex);
    return g_stall;
}

// This machine's name for the tag: its machine id, else its host name.
const QByteArray& machineName()
{
    static const QByteArray name = [] {
        QFile id(QStringLiteral("/etc/machine-id"));
        if (id.open(QIODevice::ReadOnly))
            if (const QByteArray t = id.readAll().trimmed(); !t.isEmpty())
                return t;
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        return QByteArray(host);
    }();
    return name;
}

constexpr int kTagLen = 8;
// Fixed names first, so that the next save finds a dead one by its name where the folder cannot
// be listed (no read right); under the save lock the first is always free.
constexpr int kTempSlots = 4;

QByteArray tempStart(const QByteArray& target, const QByteArray& tag)
{
    return target + kTempMark + tag + '.';
}

QByteArray slotName(const QByteArray& target, const QByteArray& tag, int slot)
{
    return tempStart(target, tag) + QByteArray::number(slot).rightJustified(2, '0');
}

enum class Temp { None, Ours, Others };

// What the name part after "<name>.~" tells: a temporary file of a save tagged `tag`, one of
// another machine or user (or of an earlier version, six characters with no tag), or no
// temporary file.
Temp tempKind(QByteArrayView rest, const QByteArray& tag)
{
    if (rest.size() == kTempRandom)
        return Temp::Others;
    if ((rest.size() != kTagLen + 3 && rest.size() != kTagLen + 1 + kTempRandom) || rest[kTagLen] != '.')
        return Temp::None;
    for (qsizetype i = 0; i < kTagLen; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(rest[i])))
            return Temp::None;
    return rest.first(kTagLen) == tag ? Temp::Ours : Temp::Others;
}

// Removes the temporary file `stray` of a save that no lock tells is alive: its writer keeps it
// locked as long as it lives, and on a network folder that lock reaches the server. Never by its
// age: the writer may be stalled, or its clock may differ. It is opened for writing where it can
// be: a network folder may lock no file open for reading only.
void removeIfUnlocked(const QByteArray& stray)
{
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(stray.constData(), O_RDWR | kFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(stray.constData(), O_RDONLY | kFlags);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && stillNamed(fd, stray.constData()))
        ::unlink(stray.constData());
    ::close(fd);
}

// Removes the temporary files that saves of `target` killed or stalled midway left beside it.
// Those tagged `tag` are dead where this save holds the file's lock (`held`), as every save of
// this user on this machine holds it; the rest go when their lock can be taken.
void removeStraySaves(const QByteArray& target, const QByteArray& tag, bool held)
{
    auto remove = [held](const QByteArray& name, Temp kind) {
        if (kind == Temp::Ours && held)
            ::unlink(name.constData());
        else if (kind != Temp::None)
            removeIfUnlocked(name);
    };
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray("./") : target.left(slash + 1);
    const QByteArray prefix = target.mid(slash + 1) + kTempMark;
    DIR* d = ::opendir(dir.constData());
    if (!d) {
        for (int slot = 0; slot < kTempSlots; ++slot)
            remove(slotName(target, tag, slot), Temp::Ours);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const QByteArrayView name(e->d_name);
        if (name.startsWith(prefix))
            remove(dir + e->d_name, tempKind(name.sliced(prefix.size()), tag));
    }
    ::closedir(d);
}

// Makes the new file `name` (its "XXXXXX" made random when `random`), locked where the folder
// locks files, or -1 with errno set (EEXIST: another save's).
int takeTempFile(QByteArray& name, bool random)
{
    const int fd = random ? ::mkostemp(name.data(), O_CLOEXEC)
                          : ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    // Another machine's clean-up may have taken it between the create and the lock.
    if ((::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) && stillNamed(fd, name.constData()))
        return fd;
    ::close(fd);
    errno = EEXIST;
    return -1;
}

// Makes a temporary file tagged `tag` beside target into `tmp`: the first free slot, else a
// random name. -1 with errno set when none can be made.
int lockedTempFile(const QByteArray& target, const QByteArray& tag, QByteArray& tmp)
{
    for (int attempt = 0; attempt < kTempSlots + 8; ++attempt) {
        const bool random = attempt >= kTempSlots;
        tmp = random ? tempStart(target, tag) + QByteArray(kTempRandom, 'X') : slotName(target, tag, attempt);
        const int fd = takeTempFile(tmp, random);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EAGAIN;
    return -1;
}

// Rewrites the file in place with make(its old bytes).
bool rewriteWith(const QString& path, const std::function<QByteArray(const QByteArray&)>& make, QString* error)
{
    const QByteArray target = QFile::encodeName(path);
    const int fd = ::open(target.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return saveFailed(error, sysReason(errno));
    QByteArray old;
    if (!readWhole(fd, old)) {
        const int err = errno;
        ::close(fd);
        return saveFailed(error, sysReason(err));
    }
    const QByteArray data = make(old);
    // Written over the old bytes, then cut: the bytes of the old length need no new room, so a
    // full disk fails only beyond them, and the old text can always be put back.
    const bool ok = writeAt(fd, data.constData(), data.size(), 0)
        && (data.size() >= old.size() || ::ftruncate(fd, data.size()) == 0) && ::fdatasync(fd) == 0;
    if (!ok) {
        const int err = errno;
        if (!writeAt(fd, old.constData(), old.size(), 0) || ::ftruncate(fd, old.size()) != 0 || ::fdatasync(fd) != 0)
            qWarning("cannot put the old text of %s back after a failed write", qPrintable(path));
        ::close(fd);
        return saveFailed(error, sysReason(err));
    }
    if (::close(fd) != 0)
        return saveFailed(error, sysReason(errno));
    return true;
}

// Rounds of a merging save that finds the file saved by another computer before its rename.
constexpr int kMergeRounds = 8;

// Saves `data`, or with a merge (then data is ignored) what it gives from the file as it is.
bool save(const QString& path, const QByteArray& data, const MergeOnto* merge, QString* error, bool directFallback)
{
    const QByteArray target = QFile::encodeName(path);
    const SaveLock lock(path);
    if (lock.refused()) {
        if (error)
            *error = lock.error();
        return false;
    }
    const QByteArray tag = saveTag();
    removeStraySaves(target, tag, lock.held());
    FileNow now;
    QByteArray bytes = data;
    if (merge) {
        if (const int err = readNow(target, now))
            return saveFailed(error, sysReason(err));
        bytes = (*merge)(now.bytes);
        if (now.bytes && bytes == *now.bytes)
            return true;
    }
    QByteArray tmp;
    const int fd = lockedTempFile(target, tag, tmp);
    if (fd < 0) {
        const int err = errno;
        if (directFallback && (err == EACCES || err == EPERM || err == EROFS))
            return rewriteWith(path, [&](const QByteArray& old) { return merge ? (*merge)(old) : data; }, error);
        return saveFailed(error, QStringLiteral("一時ファイルを作れません（%1）").arg(sysReason(err)));
    }
    // Written, checked and renamed while its lock is held, so that no other machine's clean-up
    // takes it before.
    QString why;
    bool saved = false;
    if (::fchmod(fd, modeFor(target)) != 0)
        why = sysReason(errno);
    for (int round = 0; why.isEmpty() && !saved; ++round) {
        if (round == kMergeRounds) {
            why = heldLockReason(); // saved over and over by others meanwhile
            break;
        }
        if ((round > 0 && ::ftruncate(fd, 0) != 0) || !writeAt(fd, bytes.constData(), bytes.size(), 0)
            || ::fdatasync(fd) != 0) {
            why = sysReason(errno);
            break;
        }
        if (const auto stall = stallHook())
            stall(fd);
        // No other save creates a name of this tag meanwhile: taken, it stays gone.
        if (!stillNamed(fd, tmp.constData())) {
            why = QStringLiteral("書き込み中の一時ファイルがほかのプログラムに削除されました");
            break;
        }
        if (merge) {
            // Another computer's save since the read: the change goes onto what it saved. The
            // bytes tell on a network folder, whose names may be cached; the name, looked up
            // last, narrows what can pass unseen on a local disk to a save within microseconds.
            FileNow again;
            if (const int err = readNow(target, again)) {
                why = sysReason(err);
                break;
            }
            if (again.bytes != now.bytes || !stillThere(target, again)) {
                now = std::move(again);
                bytes = (*merge)(now.bytes);
                saved = now.bytes && bytes == *now.bytes;
                continue;
            }
        }
        if (::rename(tmp.constData(), target.constData()) != 0) {
            why = sysReason(errno);
            break;
        }
        saved = true;
        tmp.clear();
    }
    if (!tmp.isEmpty() && stillNamed(fd, tmp.constData()))
        ::unlink(tmp.constData());
    ::close(fd);
    return saved || saveFailed(error, why);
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
    return rewriteWith(path, [&data](const QByteArray&) { return data; }, error);
}

bool saveWholeFile(const QString& path, const QByteArray& data, QString* error, bool directFallback)
{
    return save(path, data, nullptr, error, directFallback);
}

bool saveMergedFile(const QString& path, const MergeOnto& merge, QString* error, bool directFallback)
{
    return save(path, QByteArray(), &merge, error, directFallback);
}

QByteArray saveTag()
{
    {
        const std::lock_guard<std::mutex> guard(g_testMutex);
        if (!g_tag.isEmpty())
            return g_tag;
    }
    const QByteArray who = machineName() + '/' + QByteArray::number(::geteuid());
    return QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex().left(kTagLen);
}

void setSaveTag(const QByteArray& tag)
{
    const std::lock_guard<std::mutex> guard(g_testMutex);
    g_tag = tag;
}

void setSaveStall(std::function<void(int)> stall)
{
    const std::lock_guard<std::mutex> guard(g_testMutex);
    g_stall = std::move(stall);
}
