#include "platform/savefile.h"

#include "platform/filelock.h"
#include "platform/foldersync.h"
#include "platform/sysreason.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QRandomGenerator>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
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
std::function<void(SaveStep, int)> g_step; // set by tests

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

// An unlocked temporary file of another save is taken for dead only when it is this much older
// than this save's new one, both stamped by the folder's own clock (the computers' clocks do not
// matter): where locks stay on each computer (NFS mounted without its lock service, SSHFS), a
// live save of another computer holds a lock this one cannot see.
constexpr qint64 kDeadAfterS = 24 * 3600;

// Whether the name part after "<name>.~" is a temporary file of a save: "<tag>.XXXXXX" (random),
// or of an earlier version, "<tag>.<nn>" or "XXXXXX" with no tag.
bool isTempName(QByteArrayView rest)
{
    if (rest.size() == kTempRandom)
        return true;
    if ((rest.size() != kTagLen + 3 && rest.size() != kTagLen + 1 + kTempRandom) || rest[kTagLen] != '.')
        return false;
    for (qsizetype i = 0; i < kTagLen; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(rest[i])))
            return false;
    return true;
}

QByteArray tempPrefix(const QByteArray& target)
{
    return target.mid(target.lastIndexOf('/') + 1) + kTempMark;
}

// Opens the temporary file `stray` of another save for its lock, for writing where it can be: a
// network folder may lock no file open for reading only. -1 when it cannot be opened or is no
// file.
int openStray(const QByteArray& stray)
{
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(stray.constData(), O_RDWR | kFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(stray.constData(), O_RDONLY | kFlags);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

// Removes the temporary file that the save before, under the same save lock, noted as the one it
// was writing and did not clear: it ended midway (killed), so that file is dead. Found by its
// name where the folder cannot be listed too. Its writer held the save lock this save holds now;
// only another save's lock of the file (a name met again by chance) keeps it.
void removeNoted(const QByteArray& target, const QByteArray& noted)
{
    if (noted.contains('/') || !noted.startsWith(tempPrefix(target))
        || !isTempName(QByteArrayView(noted).sliced(tempPrefix(target).size())))
        return;
    const QByteArray stray = folderOfPath(target) + noted;
    const int fd = openStray(stray);
    if (fd < 0)
        return;
    if ((::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) && stillNamed(fd, stray.constData()))
        ::unlink(stray.constData());
    ::close(fd);
}

// Removes the temporary file `stray` of another save when it is surely dead: its lock can be taken
// (its writer holds it as long as it lives, and on a network folder that lock reaches the server)
// and it is long older than this save's own new one (`now`, by the folder's clock), so that a
// lock that stays on another computer does not make it look dead. Never by its name, tag or age
// alone: where nothing locks it stays.
void removeIfDead(const QByteArray& stray, const timespec& now)
{
    const int fd = openStray(stray);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && now.tv_sec - st.st_mtim.tv_sec > kDeadAfterS && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && stillNamed(fd, stray.constData()))
        ::unlink(stray.constData());
    ::close(fd);
}

// Removes the temporary files of dead saves of `target` listed beside it, whatever their tag:
// another program of this tag may lock in another folder (a sandbox's temporary folder, a cloned
// machine). `own` is this save's, whose time stamp is the folder's clock now.
void removeStraySaves(const QByteArray& target, const QByteArray& own, int ownFd)
{
    struct stat mine;
    if (::fstat(ownFd, &mine) != 0)
        return;
    const QByteArray dir = folderOfPath(target);
    const QByteArray prefix = tempPrefix(target);
    DIR* d = ::opendir(dir.constData());
    if (!d)
        return; // the noted ones are found by name
    while (const dirent* e = ::readdir(d)) {
        const QByteArrayView name(e->d_name);
        if (name.startsWith(prefix) && isTempName(name.sliced(prefix.size())) && dir + e->d_name != own)
            removeIfDead(dir + e->d_name, mine.st_mtim);
    }
    ::closedir(d);
}

// Makes a temporary file tagged `tag` beside target into `tmp`, named at random so that no other
// save makes the same name again once this one's is gone, and locked where the folder locks
// files. -1 with errno set when none can be made.
int lockedTempFile(const QByteArray& target, const QByteArray& tag, QByteArray& tmp)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        tmp = target + kTempMark + tag + '.' + QByteArray(kTempRandom, 'X');
        const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        // Another computer's clean-up may have taken it between the create and the lock.
        if ((::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) && stillNamed(fd, tmp.constData()))
            return fd;
        ::close(fd);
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

// A random pause of up to maxMs, so that two saves that met do not meet again in step.
void pauseAtRandom(int maxMs)
{
    const timespec t = {0, long(QRandomGenerator::global()->bounded(1, maxMs + 1)) * 1000000L};
    ::nanosleep(&t, nullptr);
}

// Tests: the hook of setSaveStep, at the step `at`.
void step(SaveStep at, int fd)
{
    std::function<void(SaveStep, int)> hook;
    {
        const std::lock_guard<std::mutex> guard(g_testMutex);
        hook = g_step;
    }
    if (hook)
        hook(at, fd);
}

// Saves `data`, or with a merge (then data is ignored) what it gives from the file as it is.
bool save(const QString& path, const QByteArray& data, const MergeOnto* merge, QString* error, bool directFallback,
          NewFile* newFile = nullptr)
{
    const auto sameWritesNothing = [newFile] { return !newFile || !newFile->wanted; };
    const QByteArray target = QFile::encodeName(path);
    const SaveLock lock(path);
    if (lock.refused()) {
        if (error)
            *error = lock.error();
        return false;
    }
    step(SaveStep::Locked, -1);
    removeNoted(target, lock.note());
    FileNow now;
    QByteArray bytes = data;
    if (merge) {
        if (const int err = readNow(target, now))
            return saveFailed(error, sysReason(err));
        bytes = (*merge)(now.bytes);
        if (now.bytes && bytes == *now.bytes && sameWritesNothing())
            return true;
        step(SaveStep::Read, -1);
    }
    QByteArray tmp;
    const int fd = lockedTempFile(target, saveTag(), tmp);
    if (fd < 0) {
        const int err = errno;
        if (directFallback && (err == EACCES || err == EPERM || err == EROFS)) {
            const bool ok =
                rewriteWith(path, [&](const QByteArray& old) { return merge ? (*merge)(old) : data; }, error);
            if (ok && newFile)
                newFile->left = fileStamp(QFile::encodeName(path));
            return ok;
        }
        return saveFailed(error, QStringLiteral("一時ファイルを作れません（%1）").arg(sysReason(err)));
    }
    lock.setNote(tmp.mid(tmp.lastIndexOf('/') + 1));
    step(SaveStep::TempMade, fd);
    removeStraySaves(target, tmp, fd);
    step(SaveStep::Cleaned, fd);
    // Written, checked and renamed while its lock is held, so that no other machine's clean-up
    // takes it before. Saves that met go on as long as a held lock would be waited for.
    const QDeadlineTimer deadline(SaveLock::waitMs.load());
    QString why;
    bool saved = false;
    if (::fchmod(fd, modeFor(target)) != 0)
        why = sysReason(errno);
    for (int round = 0; why.isEmpty() && !saved; ++round) {
        if ((round > 0 && ::ftruncate(fd, 0) != 0) || !writeAt(fd, bytes.constData(), bytes.size(), 0)
            || ::fdatasync(fd) != 0) {
            why = sysReason(errno);
            break;
        }
        if (const auto stall = stallHook())
            stall(fd);
        step(SaveStep::Written, fd);
        // Its name is its own: taken, it stays gone.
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
                if (deadline.hasExpired()) {
                    why = keptChangingReason();
                    break;
                }
                // The other side may be saving again: after a pause the file is read afresh.
                pauseAtRandom(std::min(2 << std::min(round, 4), 20));
                if (const int err = readNow(target, now)) {
                    why = sysReason(err);
                    break;
                }
                bytes = (*merge)(now.bytes);
                saved = now.bytes && bytes == *now.bytes && sameWritesNothing();
                continue;
            }
        }
        step(SaveStep::Checked, fd);
        if (::rename(tmp.constData(), target.constData()) != 0) {
            why = sysReason(errno);
            break;
        }
        tmp.clear();
        // Saved only once the rename is on the disk too.
        if (const int err = syncFolder(folderOfPath(target), fd)) {
            why = folderSyncReason(err);
            break;
        }
        saved = true;
        struct stat st;
        if (newFile && ::fstat(fd, &st) == 0)
            newFile->left = stampOf(st);
    }
    if (!tmp.isEmpty() && stillNamed(fd, tmp.constData()))
        ::unlink(tmp.constData());
    lock.setNote({});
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

bool saveMergedFile(const QString& path, const MergeOnto& merge, QString* error, bool directFallback, NewFile* newFile)
{
    return save(path, QByteArray(), &merge, error, directFallback, newFile);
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

void setSaveStep(std::function<void(SaveStep, int)> hook)
{
    const std::lock_guard<std::mutex> guard(g_testMutex);
    g_step = std::move(hook);
}

QString keptChangingReason()
{
    return QStringLiteral("ファイルがほかのプログラムに変更され続けたため保存できません");
}
