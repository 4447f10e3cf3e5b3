#include "platform/savefile.h"

#include "platform/clock.h"
#include "platform/filelock.h"
#include "platform/foldersync.h"
#include "platform/sysreason.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTempMark[] = ".~";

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

// Reads the whole open file fd into `out`; `st` its status.
bool readWhole(int fd, QByteArray& out, struct stat& st)
{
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
    const int err = readWhole(fd, b, st) ? 0 : errno;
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
std::function<void(SaveStep, int)> g_step; // set by tests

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

// An unlocked temporary file of another save is taken for dead only when it is this much older
// than this save's new one, both stamped by the folder's own clock (the computers' clocks do not
// matter): where locks stay on each computer (NFS mounted without its lock service, SSHFS), a
// live save of another computer holds a lock this one cannot see.
constexpr qint64 kDeadAfterS = 24 * 3600;

constexpr int kHexLen = 8;    // the first part of a temporary file's name: hex digits
constexpr int kRandomLen = 6; // the second: letters and digits
constexpr char kHex[] = "0123456789abcdef";
constexpr char kLettersDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool allOf(QByteArrayView part, const char* chars)
{
    for (const char c : part)
        if (c == 0 || !std::strchr(chars, c))
            return false;
    return true;
}

// Whether the name part after "<name>.~" is one a save makes: eight hex digits, a dot and six
// letters or digits, or as an earlier version made it, eight hex digits, a dot and two digits.
bool isTempName(QByteArrayView rest)
{
    if (rest.size() <= kHexLen || rest[kHexLen] != '.' || !allOf(rest.first(kHexLen), kHex))
        return false;
    const QByteArrayView last = rest.sliced(kHexLen + 1);
    return (last.size() == kRandomLen && allOf(last, kLettersDigits))
        || (last.size() == 2 && allOf(last, "0123456789"));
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

// Removes the temporary file that the save before, under the same save lock, noted and did not
// clear: it ended midway (killed), so that file is dead. Found by its name where the folder
// cannot be listed too. Its writer held the save lock this save holds now, which keeps every
// computer out (SaveLock::keepsNotes); only another save's lock of the file (a name met again
// by chance) keeps it.
void removeNoted(const QByteArray& target, const QByteArray& noted)
{
    const QByteArray prefix = tempPrefix(target);
    if (!noted.startsWith(prefix) || !isTempName(QByteArrayView(noted).sliced(prefix.size())))
        return;
    const QByteArray stray = folderOfPath(target) + noted;
    const int fd = openStray(stray);
    if (fd < 0)
        return;
    if ((::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) && stillNamed(fd, stray.constData()))
        ::unlink(stray.constData());
    ::close(fd);
}

// Removes the temporary file `stray` of another save when it is surely dead: it is long older
// than this save's own new one (`now`, by the folder's clock), so that a lock that stays on
// another computer does not make it look dead, and its lock can be taken (its writer holds it as
// long as it lives, and on a network folder that lock reaches the server) or no lock can be
// taken there at all. Never by its name alone.
void removeIfDead(const QByteArray& stray, const timespec& now)
{
    const int fd = openStray(stray);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && now.tv_sec - st.st_mtim.tv_sec > kDeadAfterS
        && (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK) && stillNamed(fd, stray.constData()))
        ::unlink(stray.constData());
    ::close(fd);
}

// Removes the temporary files of dead saves of `target` listed beside it, whoever made them.
// `own` is this save's, whose time stamp is the folder's clock now.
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

QByteArray randomOf(const char* chars, int n)
{
    const int count = int(std::strlen(chars));
    QByteArray out(n, Qt::Uninitialized);
    for (char& c : out)
        c = chars[QRandomGenerator::global()->bounded(count)];
    return out;
}

// This save's temporary file beside the target: named at random, so that no other save makes the
// name again once this one's is gone; the name noted in the save lock before the file is made, so
// that a save killed at any call leaves a name the next save finds; locked, where the folder
// locks files, while it lives. Removed, and the note cleared, when it goes unless renamed.
class TempFile {
public:
    TempFile(const QByteArray& target, SaveLock& lock) : m_lock(lock)
    {
        for (int attempt = 0; attempt < 8 && m_fd < 0; ++attempt) {
            m_path = folderOfPath(target) + tempPrefix(target) + randomOf(kHex, kHexLen) + '.'
                + randomOf(kLettersDigits, kRandomLen);
            m_noted = lock.setNote(m_path.mid(m_path.lastIndexOf('/') + 1));
            m_fd = m_noted ? ::open(m_path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
            m_err = errno;
            m_noteRefused = !m_noted && (m_err == ENOSPC || m_err == EDQUOT);
            if (m_fd < 0 && m_err == EEXIST)
                continue;
            if (m_fd < 0)
                break;
            step(SaveStep::TempMade, m_fd);
            // Another computer's clean-up may have taken it between the create and the lock.
            if ((::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
                || !stillNamed(m_fd, m_path.constData())) {
                ::close(m_fd);
                m_fd = -1;
                m_err = EAGAIN;
            }
        }
        // None made: the note is free for what the save does instead.
        if (m_fd < 0 && m_noted) {
            lock.setNote({});
            m_noted = false;
        }
    }
    ~TempFile()
    {
        if (m_fd >= 0 && !m_renamed && stillNamed(m_fd, m_path.constData()))
            ::unlink(m_path.constData());
        if (m_noted)
            m_lock.setNote({});
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return m_fd; }
    // Why it could not be made.
    int error() const { return m_err; }
    // Not made as the lock file in the temporary folder had no room for its note.
    bool noteRefused() const { return m_noteRefused; }
    const QByteArray& path() const { return m_path; }

    // Writes `bytes` as its whole content, on the disk; false with errno set.
    bool write(const QByteArray& bytes, bool again)
    {
        return (!again || ::ftruncate(m_fd, 0) == 0) && writeAt(m_fd, bytes.constData(), bytes.size(), 0)
            && ::fdatasync(m_fd) == 0;
    }
    // Whether its name is still its own: taken by another program, it stays gone.
    bool stillOurs() const { return stillNamed(m_fd, m_path.constData()); }
    bool renameOnto(const QByteArray& target)
    {
        m_renamed = ::rename(m_path.constData(), target.constData()) == 0;
        return m_renamed;
    }

private:
    SaveLock& m_lock;
    QByteArray m_path;
    int m_fd = -1;
    int m_err = 0;
    bool m_noted = false;
    bool m_noteRefused = false;
    bool m_renamed = false;
};

// Writes `bytes` over the open file fd, which holds `oldSize` bytes, and syncs it; false with
// errno set. The bytes of the old length need no new room, so a full disk fails only beyond them.
bool overwrite(int fd, const QByteArray& bytes, qint64 oldSize)
{
    return writeAt(fd, bytes.constData(), bytes.size(), 0)
        && (bytes.size() >= oldSize || ::ftruncate(fd, bytes.size()) == 0) && ::fdatasync(fd) == 0;
}

// Writes `bytes` into the new file `path`, made here, on the disk with its name; false with errno
// set. A file of that name already there is left as it is (EEXIST). `made`: the file was made, so
// that a failure removes it.
bool writeNewFile(const QByteArray& path, const QByteArray& bytes, bool& made)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    made = fd >= 0;
    if (fd < 0)
        return false;
    const int err = overwrite(fd, bytes, 0) ? syncFolder(folderOfPath(path), fd) : errno;
    ::close(fd);
    errno = err;
    return err == 0;
}

// The file `target`, whose bytes a save found there already, on the disk with its name: the save
// before may have been refused at its folder's sync. Empty, else the reason.
QString syncedAsItIs(const QByteArray& target)
{
    const int fd = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return sysReason(errno);
    QString why;
    if (::fdatasync(fd) != 0)
        why = sysReason(errno);
    else if (const int err = syncRename(folderOfPath(target), fd))
        why = folderSyncReason(err);
    ::close(fd);
    return why;
}

// What a rewrite in place leaves to undo a damage, named for its file (SaveLock::rewriteBase):
// the copy, the older text alone, which the user can take as it is; then the record, which makes
// the copy count: a line with the older and the new text's sizes and hashes and the device and
// inode of the file, then the new text. Both are made new and are on the disk before the rewrite,
// and removed, on the disk too, once it is over.
struct Rewrite {
    QByteArray copy;
    QByteArray record;
};

Rewrite rewriteFiles(const QByteArray& base)
{
    return {base + ".old", base + ".rewrite"};
}

// The most a rewrite keeps of its file's older or new text: far beyond any file saved in place (a
// settings file), so that a record or copy put into the lock folder by hand cannot make a save
// take all memory. A record's first line is at most kRecordHead bytes.
constexpr qint64 kMostKept = 16 << 20;
constexpr qint64 kRecordHead = 512;

// A file of the lock folder in the home, as a save finds it.
struct Found {
    enum Kind { Absent, Ours, Foreign, Unread };
    Kind kind = Absent;
    QByteArray bytes; // what an Ours holds
};

// Reads the file `path` of the lock folder where it is a regular file of this user's that no
// other name links to, of at most `most` bytes (Ours). A link is not followed and a FIFO not
// waited on: Foreign, as anything else a save does not make. Unread: it cannot be read now.
Found findKept(const QByteArray& path, qint64 most)
{
    Found f;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        f.kind = errno == ENOENT ? Found::Absent
            : errno == ELOOP || errno == ENXIO ? Found::Foreign
                                                : Found::Unread;
        return f;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
        f.kind = Found::Unread;
    else if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid() || st.st_size > most)
        f.kind = Found::Foreign;
    else
        f.kind = readWhole(fd, f.bytes, st) ? Found::Ours : Found::Unread;
    ::close(fd);
    return f;
}

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray recordOf(const QByteArray& old, const QByteArray& data, const struct stat& file)
{
    return QByteArray::number(old.size()) + ' ' + hashOf(old) + ' ' + QByteArray::number(data.size()) + ' '
        + hashOf(data) + ' ' + QByteArray::number(quint64(file.st_dev)) + ' ' + QByteArray::number(quint64(file.st_ino))
        + '\n' + data;
}

// A rewrite as its record tells it: the older text's size and hash, the new text, and the file's
// inode. Not its device: a disk in another port or a share mounted again has another number. Nor
// its times: the failed rewrite changed them after the record was made.
struct Recorded {
    QByteArray oldSize;
    QByteArray oldHash;
    QByteArray data;
    quint64 ino = 0;
};

// None when the record is not whole (no first line, or a new text whose size or hash differ).
std::optional<Recorded> readRecorded(const QByteArray& record)
{
    const qsizetype eol = record.indexOf('\n');
    const QList<QByteArray> f = record.left(eol).split(' ');
    if (eol < 0 || f.size() != 6)
        return std::nullopt;
    Recorded r{f[0], f[1], record.mid(eol + 1)};
    bool ino = false;
    r.ino = f[5].toULongLong(&ino);
    if (!ino || f[2] != QByteArray::number(r.data.size()) || f[3] != hashOf(r.data))
        return std::nullopt;
    return r;
}

// Whether `copy` is the older text the record names, whole.
bool holdsOlder(const Recorded& r, const QByteArray& copy)
{
    return r.oldSize == QByteArray::number(copy.size()) && r.oldHash == hashOf(copy);
}

// Whether `now` is as a rewrite in place of `old` by `data`, or the put-back of `old` after it,
// leaves the file when it breaks off (killed, a power cut, a disk failing): each byte the older or
// the new text's at its place, and a length between theirs. So the new text's start over the older
// text, the new text cut short, the older text put back over part of it or without its last cut.
bool brokenRewrite(const QByteArray& now, const QByteArray& old, const QByteArray& data)
{
    if (now.size() < std::min(old.size(), data.size()) || now.size() > std::max(old.size(), data.size()))
        return false;
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (!(i < old.size() && now[i] == old[i]) && !(i < data.size() && now[i] == data[i]))
            return false;
    }
    return true;
}

// The reason of a failure in the lock folder, naming that folder: its disk, not the saved file's,
// refused.
QString inLockFolder(const QByteArray& file, int err)
{
    return QFile::decodeName(folderOfPath(file).chopped(1)) + QStringLiteral(": ") + sysReason(err);
}

// Removes a rewrite's record, then its copy, on the disk before the save goes on: a record that
// a power cut brought back would put the older text over what was saved since. False, saying
// why, when that is not sure.
bool removeRewrite(const Rewrite& files, QString* error)
{
    int err = ::unlink(files.record.constData()) == 0 || errno == ENOENT ? 0 : errno;
    ::unlink(files.copy.constData());
    if (!err)
        err = syncFolder(folderOfPath(files.record));
    return !err
        || saveFailed(error, QStringLiteral("元の内容の控え %1 を消せないため、次の保存で元の内容に戻ることがあります（%2）")
                                 .arg(QFile::decodeName(files.copy), sysReason(err)));
}

std::mutex g_noticeMutex;
SaveNotice g_notice;
QList<QByteArray> g_foreignTold; // the entries of the lock folder named so far

// Tells the user `text`, in the log and through the notice hook.
void tell(const QString& text)
{
    qWarning("%s", qPrintable(text));
    SaveNotice hook;
    {
        const std::lock_guard<std::mutex> guard(g_noticeMutex);
        hook = g_notice;
    }
    if (hook)
        hook(text);
}

// Names, once in a process, an entry of the lock folder that a save did not make, which it leaves.
void tellForeign(const QByteArray& path)
{
    {
        const std::lock_guard<std::mutex> guard(g_noticeMutex);
        if (g_foreignTold.contains(path))
            return;
        g_foreignTold.append(path);
    }
    tell(QStringLiteral("%1 は保存で作られたファイルではないため、そのままにしてあります").arg(QFile::decodeName(path)));
}

// Renames `from` to `to` where nothing of that name is: 0, or the errno (EEXIST: a file is there).
int renameFresh(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system that cannot refuse to replace (NFS, many FUSE servers): the lock folder is this
    // user's alone, and the file's save lock keeps out its other saves.
    struct stat st;
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Keeps the copy of a rewrite whose file changed since as the user's, under a dated name that no
// other file has, and removes its record, both on the disk; the user is told where, once. False,
// naming the file and the copy, when that cannot be done: the record then stays for a later save.
bool keepCopy(const Rewrite& files, const QByteArray& target, QString* error)
{
    const QByteArray stamp = appclock::now().toString(QStringLiteral("yyyyMMdd-HHmmss")).toLatin1();
    QByteArray kept;
    int err = EEXIST;
    for (int n = 1; err == EEXIST && n <= 100; ++n) {
        kept = files.copy.chopped(4) + '-' + stamp + (n > 1 ? '-' + QByteArray::number(n) : QByteArray()) + ".old";
        err = renameFresh(files.copy, kept);
    }
    const QByteArray copy = err ? files.copy : kept;
    if (!err && ::unlink(files.record.constData()) != 0 && errno != ENOENT)
        err = errno;
    if (!err)
        err = syncFolder(folderOfPath(files.record));
    if (err)
        return saveFailed(error, QStringLiteral("%1 は書き換えに失敗したあとで変更されていますが、書き換える前の内容の控え %2 "
                                                "を残せないため保存できません（%3）")
                                     .arg(QFile::decodeName(target), QFile::decodeName(copy), inLockFolder(copy, err)));
    tell(QStringLiteral("%1 は書き換えに失敗したあとで変更されていたため、元の内容に戻していません。"
                        "書き換える前の内容は %2 に残してあります")
             .arg(QFile::decodeName(target), QFile::decodeName(kept)));
    return true;
}

// The reason of a rewrite that left the file damaged, naming where its older text is.
QString keptCopyReason(const QString& why, const QByteArray& copy)
{
    return QStringLiteral("%1（元の内容は %2 に残してあり、ファイルがこのままなら次の保存で元に戻します）")
        .arg(why, QFile::decodeName(copy));
}

using Make = std::function<std::optional<QByteArray>(const QByteArray& old)>;

// Step 5, in place: rewrites the file with make(its old bytes), for a folder where nothing can be
// made. The old bytes go first into a new copy and the rewrite into a new record, both synced:
// after any failure the older text is whole, back in the file or in the copy, which the next save
// puts back (putBackCopy). Where no note is kept (no lock, or one another computer's save may hold
// too) nothing is rewritten. `noTemp`: why no temporary file could be made. keepSame: the file's
// own bytes are written again, so that its times tell this save.
bool rewriteWith(const QByteArray& target, const Make& make, const SaveLock& lock, const QString& noTemp,
                 QString* error, bool keepSame = false)
{
    const QByteArray base = lock.rewriteBase(true);
    if (base.isEmpty())
        return saveFailed(
            error, QStringLiteral("一時ファイルを作れず、元の内容を控える場所もないため保存できません（%1）").arg(noTemp));
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    QByteArray old;
    struct stat st;
    if (fd < 0 || !readWhole(fd, old, st)) {
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        return saveFailed(error, sysReason(err));
    }
    // Step 4 again, on the bytes read here: a merge that gives nothing ends the save, one that
    // gives the file's own bytes has them synced where they are.
    const std::optional<QByteArray> data = make(old);
    if (!data || (*data == old && !keepSame)) {
        ::close(fd);
        const QString why = data ? syncedAsItIs(target) : QString();
        return why.isEmpty() || saveFailed(error, why);
    }
    const Rewrite files = rewriteFiles(base);
    // A copy without a record: a rewrite killed before it made its record never began (or one
    // from before removed its record first). A record left there keeps it.
    struct stat recordThere;
    if (::lstat(files.record.constData(), &recordThere) != 0 && errno == ENOENT) {
        const Found lone = findKept(files.copy, kMostKept);
        if (lone.kind == Found::Ours)
            ::unlink(files.copy.constData());
        else if (lone.kind == Found::Foreign)
            tellForeign(files.copy);
    }
    bool copyMade = false;
    bool recordMade = false;
    // A text the next save could not read back is not rewritten.
    const bool fits = old.size() <= kMostKept && data->size() <= kMostKept;
    if (!fits || !writeNewFile(files.copy, old, copyMade)
        || !writeNewFile(files.record, recordOf(old, *data, st), recordMade)) {
        const int err = fits ? errno : EFBIG;
        ::close(fd);
        if (recordMade)
            ::unlink(files.record.constData());
        if (copyMade)
            ::unlink(files.copy.constData());
        return saveFailed(error, QStringLiteral("元の内容を控えられないため保存できません（%1）")
                                     .arg(fits ? inLockFolder(files.copy, err) : sysReason(err)));
    }
    const bool ok = overwrite(fd, *data, old.size());
    const int err = errno;
    // Failed, the old text goes back; where even that fails the copy stays, recorded.
    const bool whole = ok || overwrite(fd, old, data->size());
    ::close(fd); // synced: nothing is left for the close to report
    if (!whole)
        return saveFailed(error, keptCopyReason(sysReason(err), files.copy));
    return removeRewrite(files, error) && (ok || saveFailed(error, sysReason(err)));
}

// Step 2: a rewrite in place that did not finish (killed, or its old text could not be put back)
// left its record and the file's older text: while the file is as such a rewrite leaves it, the
// older text goes back into it before anything else. A file changed since (a hand edit, another
// program's save) keeps what it holds, and the copy is kept as the user's (keepCopy). A record not
// whole, or one without its copy, is removed without a word: the record is on the disk before the
// file's first byte is touched, so that rewrite never began (or its removal broke off). A file
// that cannot be opened (its folder away) leaves them to a later save; so does a record or copy
// that cannot be read now, and one a save did not make is named once and left. False, saying why,
// when the older text cannot be put back, or the copy kept, or the record removed.
bool putBackCopy(const QByteArray& target, const SaveLock& lock, QString* error)
{
    const QByteArray base = lock.rewriteBase();
    if (base.isEmpty())
        return true;
    const Rewrite files = rewriteFiles(base);
    const Found record = findKept(files.record, kMostKept + kRecordHead);
    if (record.kind == Found::Absent)
        return true; // a copy alone goes as the next rewrite makes its own
    const Found copy = findKept(files.copy, kMostKept);
    bool left = false;
    for (const auto& [found, path] : {std::pair(&record, files.record), std::pair(&copy, files.copy)}) {
        if (found->kind == Found::Foreign)
            tellForeign(path);
        left = left || found->kind == Found::Foreign || found->kind == Found::Unread;
    }
    if (left)
        return true;
    const std::optional<Recorded> r = readRecorded(record.bytes);
    if (!r || copy.kind == Found::Absent)
        return removeRewrite(files, error);
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    QByteArray now;
    struct stat st;
    if (fd < 0 || !readWhole(fd, now, st)) {
        if (fd >= 0)
            ::close(fd);
        return true;
    }
    const bool broken =
        holdsOlder(*r, copy.bytes) && quint64(st.st_ino) == r->ino && brokenRewrite(now, copy.bytes, r->data);
    const bool back = broken && overwrite(fd, copy.bytes, now.size());
    const int err = errno;
    ::close(fd);
    if (broken && !back)
        return saveFailed(error, keptCopyReason(sysReason(err), files.copy));
    return broken ? removeRewrite(files, error) : keepCopy(files, target, error);
}

// A random pause of up to maxMs, so that two saves that met do not meet again in step.
void pauseAtRandom(int maxMs)
{
    const timespec t = {0, long(QRandomGenerator::global()->bounded(1, maxMs + 1)) * 1000000L};
    ::nanosleep(&t, nullptr);
}

// Writes `bytes` into tmp until it can take the target's place: for a merge (`now`: the file as
// the merge read it) until the target is still as read, just before the rename. Another
// computer's save since the read: the change goes onto what it saved, after a pause, until the
// merge deadline. False with `why`, or with none when the merge leaves nothing to write or gives
// the file's own bytes, which are then synced where they are (a failed sync: `why`); keepSame:
// the file's own bytes are still written.
bool writeUntilUnchanged(TempFile& tmp, const QByteArray& target, QByteArray bytes, const MergeOnto* merge,
                         FileNow now, bool keepSame, QString& why)
{
    auto failed = [&why](const QString& reason) {
        why = reason;
        return false;
    };
    const QDeadlineTimer deadline(mergeDeadlineMs.load());
    for (int round = 0;; ++round) {
        if (!tmp.write(bytes, round > 0))
            return failed(sysReason(errno));
        step(SaveStep::Written, tmp.fd());
        if (!tmp.stillOurs())
            return failed(QStringLiteral("書き込み中の一時ファイルがほかのプログラムに削除されました"));
        if (!merge)
            return true;
        // The bytes tell on a network folder, whose names may be cached; the name, looked up
        // last, narrows what can pass unseen on a local disk to a save within microseconds.
        FileNow again;
        if (const int err = readNow(target, again))
            return failed(sysReason(err));
        if (again.bytes == now.bytes && stillThere(target, again))
            return true;
        if (deadline.hasExpired())
            return failed(keptChangingReason());
        // The other side may be saving again: after a pause the file is read afresh.
        pauseAtRandom(std::min(2 << std::min(round, 4), 20));
        if (const int err = readNow(target, now))
            return failed(sysReason(err));
        const std::optional<QByteArray> merged = (*merge)(now.bytes);
        if (!merged)
            return false;
        if (merged == now.bytes && !keepSame) {
            why = syncedAsItIs(target);
            return false;
        }
        bytes = *merged;
    }
}

// Saves `data`, or with a merge what it gives from the file as it is (see savefile.h), under the
// lock taken with noteRefused (see SaveLock). Sets refusedNote when this lock's file in the
// temporary folder had no room for the note: the save is to be made again.
bool saveUnder(const QString& path, int noteRefused, const QByteArray& data, const MergeOnto* merge,
               QString* error, bool directFallback, NewFile* newFile, int& refusedNote)
{
    const QByteArray target = QFile::encodeName(path);
    // Step 1.
    SaveLock lock(path, noteRefused);
    if (lock.refused())
        return saveFailed(error, lock.error());
    step(SaveStep::Locked, -1);
    // Step 2.
    if (!putBackCopy(target, lock, error))
        return false;
    // Step 3.
    removeNoted(target, lock.note());
    FileNow now;
    std::optional<QByteArray> bytes = data;
    // Step 4.
    if (merge) {
        if (const int err = readNow(target, now))
            return saveFailed(error, sysReason(err));
        bytes = (*merge)(now.bytes);
        if (!bytes)
            return true;
        if (bytes == now.bytes && !newFile) {
            const QString why = syncedAsItIs(target);
            return why.isEmpty() || saveFailed(error, why);
        }
        step(SaveStep::Read, -1);
    }
    // Step 5.
    TempFile tmp(target, lock);
    if (tmp.noteRefused()) {
        refusedNote = tmp.error();
        return false;
    }
    if (tmp.fd() < 0) {
        const QString why = sysReason(tmp.error());
        if (!directFallback || (tmp.error() != EACCES && tmp.error() != EPERM && tmp.error() != EROFS))
            return saveFailed(error, QStringLiteral("一時ファイルを作れません（%1）").arg(why));
        const bool ok = rewriteWith(
            target, [&](const QByteArray& old) { return merge ? (*merge)(old) : bytes; }, lock, why, error,
            newFile != nullptr);
        if (ok && newFile)
            newFile->left = fileStamp(target);
        return ok;
    }
    // Step 6.
    removeStraySaves(target, tmp.path(), tmp.fd());
    step(SaveStep::Cleaned, tmp.fd());
    // Step 7.
    if (::fchmod(tmp.fd(), modeFor(target)) != 0)
        return saveFailed(error, sysReason(errno));
    // Written, checked and renamed while its lock is held, so that no other machine's clean-up
    // takes it before.
    QString why;
    if (!writeUntilUnchanged(tmp, target, *bytes, merge, now, newFile != nullptr, why))
        return why.isEmpty() || saveFailed(error, why);
    step(SaveStep::Checked, tmp.fd());
    // Step 8; the note is cleared as tmp goes.
    if (!tmp.renameOnto(target))
        return saveFailed(error, sysReason(errno));
    // Saved only once the rename is on the disk too.
    if (const int err = syncRename(folderOfPath(target), tmp.fd()))
        return saveFailed(error, folderSyncReason(err));
    struct stat st;
    if (newFile && ::fstat(tmp.fd(), &st) == 0)
        newFile->left = stampOf(st);
    return true;
}

bool save(const QString& path, const QByteArray& data, const MergeOnto* merge, QString* error, bool directFallback,
          NewFile* newFile = nullptr)
{
    int refusedNote = 0;
    const bool saved = saveUnder(path, 0, data, merge, error, directFallback, newFile, refusedNote);
    // The temporary folder's disk refused the note (a full copy-on-write one, even over the lock
    // file): the save begins again, the lock in the home, as where no lock file can be made.
    return refusedNote ? saveUnder(path, refusedNote, data, merge, error, directFallback, newFile, refusedNote)
                       : saved;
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
    const SaveLock lock(path);
    if (lock.refused())
        return saveFailed(error, lock.error());
    const QByteArray target = QFile::encodeName(path);
    // Steps 1, 2 and the rewrite of step 5.
    return putBackCopy(target, lock, error)
        && rewriteWith(target, [&data](const QByteArray&) { return data; }, lock, sysReason(EACCES), error);
}

bool saveWholeFile(const QString& path, const QByteArray& data, QString* error, bool directFallback)
{
    return save(path, data, nullptr, error, directFallback);
}

bool saveMergedFile(const QString& path, const MergeOnto& merge, QString* error, bool directFallback, NewFile* newFile)
{
    return save(path, QByteArray(), &merge, error, directFallback, newFile);
}

void setSaveNoticeHook(SaveNotice hook)
{
    const std::lock_guard<std::mutex> guard(g_noticeMutex);
    g_notice = std::move(hook);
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
