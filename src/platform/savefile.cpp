#include "platform/savefile.h"

#include "platform/filelock.h"
#include "platform/foldersync.h"
#include "platform/heldfolder.h"
#include "platform/programfolder.h"
#include "platform/rewrite_in_place.h"
#include "platform/savefile_io.h"
#include "platform/sysreason.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using saveio::readWhole;
using saveio::saveFailed;
using saveio::syncedAsItIs;
using saveio::writeAt;

namespace {

using heldfolder::At;

constexpr char kTempMark[] = ".~";

// The reason of `err` met at the target or its temporary file beside it, noted where it tells that
// the held folder's disk or share no longer answers (heldfolder::met).
QString reasonAt(const QByteArray& target, int err)
{
    return sysReason(heldfolder::met(target, err));
}

// The new file's permissions: the old file's, else what a plain create would give.
mode_t modeFor(const QByteArray& path)
{
    struct stat st;
    if (const At at = heldfolder::at(path); ::fstatat(at.fd, at.c(), &st, 0) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file as it is now: its bytes (none: no file there) and which file it is.
struct FileNow {
    std::optional<QByteArray> bytes;
    dev_t dev = 0;
    ino_t ino = 0;
};

// Reads the file into `now`; 0, or the errno of a file that cannot be read (kNotRegularFile: a
// FIFO or a device is refused, not waited on; kDanglingLink, kLinkAtName: a save replaces a file,
// so a link at its name is refused at once, never taken for a file another program keeps saving).
int readNow(const QByteArray& target, FileNow& now)
{
    now = FileNow();
    const At at = heldfolder::at(target);
    const int fd = ::openat(at.fd, at.c(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? 0 : heldfolder::linkReason(at, errno);
    QByteArray b;
    struct stat st;
    int err = readWhole(fd, b, st) ? 0 : errno;
    if (!err && !S_ISREG(st.st_mode))
        err = kNotRegularFile;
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
    if (const At at = heldfolder::at(target); ::fstatat(at.fd, at.c(), &st, AT_SYMLINK_NOFOLLOW) != 0)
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

bool exists(const QByteArray& path)
{
    struct stat st;
    const At at = heldfolder::at(path);
    return ::fstatat(at.fd, at.c(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

int unlinkAt(const QByteArray& path)
{
    const At at = heldfolder::at(path);
    return ::unlinkat(at.fd, at.c(), 0) == 0 ? 0 : errno;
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
    const At at = heldfolder::at(stray);
    int fd = ::openat(at.fd, at.c(), O_RDWR | kFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::openat(at.fd, at.c(), O_RDONLY | kFlags);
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
        unlinkAt(stray);
    ::close(fd);
}

// Removes the temporary file `stray` of another save when it is surely dead: its lock can be
// taken (its writer holds it as long as it lives). In the held folder on a local disk, where
// only this program's saves, one at a time under the save lock, make such files and every lock
// is seen (`lockProves`), that is proof enough; elsewhere it must also be long older than this
// save's own new one (`now`, by the folder's clock), so that a lock that stays on another
// computer does not make it look dead, or there no lock can be taken at all. Never by its name
// alone.
void removeIfDead(const QByteArray& stray, const timespec& now, bool lockProves)
{
    const int fd = openStray(stray);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && (lockProves || now.tv_sec - st.st_mtim.tv_sec > kDeadAfterS)
        && (::flock(fd, LOCK_EX | LOCK_NB) == 0 || (!lockProves && errno == ENOLCK)) && stillNamed(fd, stray.constData()))
        unlinkAt(stray);
    ::close(fd);
}

// Removes the temporary files of dead saves of `target` listed beside it, whoever made them.
// `own` is this save's, whose time stamp is the folder's clock now.
void removeStraySaves(const QByteArray& target, const QByteArray& own, int ownFd)
{
    struct stat mine;
    if (::fstat(ownFd, &mine) != 0)
        return;
    const bool lockProves = heldfolder::holds(target) && locksReachEveryComputer(ownFd);
    const QByteArray dir = folderOfPath(target);
    const QByteArray prefix = tempPrefix(target);
    DIR* d = heldfolder::openDir(dir);
    if (!d)
        return; // the noted ones are found by name
    while (const dirent* e = ::readdir(d)) {
        const QByteArrayView name(e->d_name);
        if (name.startsWith(prefix) && isTempName(name.sliced(prefix.size())) && dir + e->d_name != own)
            removeIfDead(dir + e->d_name, mine.st_mtim, lockProves);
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
// locks files, while it lives. Removed, and the note cleared, when it goes unless renamed; where
// it cannot be removed, the note stays.
class TempFile {
public:
    TempFile(const QByteArray& target, SaveLock& lock) : m_lock(lock)
    {
        for (int attempt = 0; attempt < 8 && m_fd < 0; ++attempt) {
            m_path = folderOfPath(target) + tempPrefix(target) + randomOf(kHex, kHexLen) + '.'
                + randomOf(kLettersDigits, kRandomLen);
            m_noted = lock.setNote(m_path.mid(m_path.lastIndexOf('/') + 1));
            const At at = heldfolder::at(m_path);
            m_fd = m_noted ? ::openat(at.fd, at.c(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
            m_err = errno;
            m_noteRefused = !m_noted && (m_err == ENOSPC || m_err == EDQUOT);
            m_noteFailed = !m_noted && !m_noteRefused;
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
        // The note goes only with the file: one that could not be removed (a disk that stopped)
        // stays noted, for the next save to remove.
        bool gone = m_fd < 0 || m_renamed;
        if (!gone) {
            // Its status unknown (a device that stopped), it may still be there.
            struct stat held, named;
            const At at = heldfolder::at(m_path);
            if (::fstat(m_fd, &held) != 0)
                gone = false;
            else if (held.st_nlink == 0)
                gone = true;
            else if (::fstatat(at.fd, at.c(), &named, AT_SYMLINK_NOFOLLOW) != 0)
                gone = errno == ENOENT;
            else if (named.st_ino != held.st_ino || named.st_dev != held.st_dev)
                gone = true; // another file took the name: not this save's to remove
            else
                gone = ::unlinkat(at.fd, at.c(), 0) == 0;
        }
        if (m_noted && gone)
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
    // Not made as the lock file refused its note for another reason (error()).
    bool noteFailed() const { return m_noteFailed; }
    const QByteArray& path() const { return m_path; }

    // Writes `bytes` as its whole content, on the disk; false with errno set.
    bool write(const QByteArray& bytes, bool again)
    {
        return (!again || ::ftruncate(m_fd, 0) == 0) && writeAt(m_fd, bytes.constData(), bytes.size(), 0)
            && ::fdatasync(m_fd) == 0;
    }
    // Whether its name is still its own: taken by another program, it stays gone.
    bool stillOurs() const { return stillNamed(m_fd, m_path.constData()); }
    // Where it is not: the errno of a file or folder that cannot be reached (a disk that stopped,
    // a share gone, the held folder removed), or 0 where another program took the name.
    int lostWhy() const
    {
        struct stat st;
        const At at = heldfolder::at(m_path);
        if (::fstat(m_fd, &st) != 0 || (::fstatat(at.fd, at.c(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno != ENOENT))
            return errno;
        return heldfolder::holds(m_path) ? heldfolder::goneReason() : 0;
    }
    bool renameOnto(const QByteArray& target)
    {
        const At from = heldfolder::at(m_path);
        const At to = heldfolder::at(target);
        m_renamed = ::renameat(from.fd, from.c(), to.fd, to.c()) == 0;
        return m_renamed;
    }

private:
    SaveLock& m_lock;
    QByteArray m_path;
    int m_fd = -1;
    int m_err = 0;
    bool m_noted = false;
    bool m_noteRefused = false;
    bool m_noteFailed = false;
    bool m_renamed = false;
};

// The saves of other programs a merging save meets before its deadline can end it.
constexpr int kKeptChangingAfter = 2;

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
    int met = 0; // other programs' saves met
    for (int round = 0;; ++round) {
        if (!tmp.write(bytes, round > 0))
            return failed(reasonAt(target, errno));
        step(SaveStep::Written, tmp.fd());
        if (!tmp.stillOurs()) {
            // A disk or share gone is no other program's doing.
            if (const int err = tmp.lostWhy())
                return failed(reasonAt(target, err));
            return failed(QStringLiteral("書き込み中の一時ファイルがほかのプログラムに削除されました"));
        }
        if (!merge)
            return true;
        // The bytes tell on a network folder, whose names may be cached; the name, looked up
        // last, narrows what can pass unseen on a local disk to a save within microseconds.
        FileNow again;
        if (const int err = readNow(target, again))
            return failed(reasonAt(target, err));
        if (again.bytes == now.bytes && stillThere(target, again))
            return true;
        // One save met goes under this one however long this one took (a slow disk, a busy
        // machine); only a file saved again after this save merged onto it keeps changing.
        if (++met >= kKeptChangingAfter && deadline.hasExpired())
            return failed(keptChangingReason());
        // The other side may be saving again: after a pause the file is read afresh.
        pauseAtRandom(std::min(2 << std::min(round, 4), 20));
        if (const int err = readNow(target, now))
            return failed(reasonAt(target, err));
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
    if (!inplace::putBackCopy(target, lock, error))
        return false;
    // Step 3.
    removeNoted(target, lock.note());
    FileNow now;
    std::optional<QByteArray> bytes = data;
    // Step 4.
    if (merge) {
        if (const int err = readNow(target, now))
            return saveFailed(error, reasonAt(target, err));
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
    if (tmp.noteFailed())
        return saveFailed(error, QStringLiteral("ロックファイルに書き込めないため保存できません（%1: %2）")
                                     .arg(QFile::decodeName(lock.file()), sysReason(tmp.error())));
    if (tmp.fd() < 0) {
        const QString why = reasonAt(target, tmp.error());
        const bool unwritable = tmp.error() == EACCES || tmp.error() == EPERM || tmp.error() == EROFS;
        // A new file in a folder that cannot be written: there is nothing to rewrite in place.
        if (unwritable && !now.bytes && !exists(target))
            return saveFailed(error, QStringLiteral("このフォルダーには書き込めないため、ファイルを作れません（%1）").arg(why));
        if (!directFallback || !unwritable)
            return saveFailed(error, QStringLiteral("一時ファイルを作れません（%1）").arg(why));
        const bool ok = inplace::rewriteWith(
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
        return saveFailed(error, reasonAt(target, errno));
    // Written, checked and renamed while its lock is held, so that no other machine's clean-up
    // takes it before.
    QString why;
    if (!writeUntilUnchanged(tmp, target, *bytes, merge, now, newFile != nullptr, why))
        return why.isEmpty() || saveFailed(error, why);
    step(SaveStep::Checked, tmp.fd());
    // Step 8; the note is cleared as tmp goes.
    if (!tmp.renameOnto(target))
        return saveFailed(error, reasonAt(target, errno));
    // Saved only once the rename is on the disk too.
    if (const int err = syncRename(folderOfPath(target), tmp.fd()))
        return saveFailed(error, folderSyncReason(heldfolder::met(target, err)));
    struct stat st;
    if (newFile && ::fstat(tmp.fd(), &st) == 0)
        newFile->left = stampOf(st);
    return true;
}

// The held data folder is reached through its descriptor; the program folder only by its path,
// which must still lead to the folder the program started with: why `path` is not to be saved,
// else empty.
QString programFolderGone(const QByteArray& path)
{
    return heldfolder::holds(path) ? QString() : programFolderGoneReason(path);
}

// As many links as the system follows in one path.
constexpr int kLinksAtMost = 40;

// The file a symbolic link at `path` leads to, each link of a chain followed in turn (a relative
// one from its own folder); `path` itself where no link is at the name (nothing there too: the
// save makes the file). Empty, with `why`, where the chain leads to no file or loops, or where the
// file's folder is not the user's to write: a save needs that folder, and the user knows only
// the link.
QByteArray linkedFile(const QByteArray& path, QString& why)
{
    QByteArray file = path;
    for (int links = 0;; ++links) {
        const At at = heldfolder::at(file);
        struct stat st;
        if (::fstatat(at.fd, at.c(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (links == 0)
                return path;
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (links == 0 || ::faccessat(AT_FDCWD, folderOfPath(file).constData(), W_OK | X_OK, AT_EACCESS) == 0)
                return file;
            break;
        }
        if (links == kLinksAtMost) {
            why = QStringLiteral("シンボリックリンクが循環していて、ファイルに行き着きません。"
                                 "シンボリックリンクを張り直してから、もう一度実行してください");
            return {};
        }
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlinkat(at.fd, at.c(), to.data(), size_t(to.size()));
        if (n >= to.size())
            errno = ENAMETOOLONG;
        if (n <= 0 || n >= to.size())
            break;
        to.truncate(n);
        file = to.startsWith('/') ? to : folderOfPath(file) + to;
    }
    const int err = errno;
    const QString where = QFile::decodeName(file);
    why = err == ENOENT || err == ENOTDIR
        ? QStringLiteral("シンボリックリンクのリンク先 %1 がありません（ディスクが取り外されたか、ファイルが移動または"
                         "削除された可能性があります）。リンク先にファイルを戻すか、シンボリックリンクを削除してから、"
                         "もう一度実行してください")
              .arg(where)
        : QStringLiteral("シンボリックリンクのリンク先 %1 のフォルダーに書き込めません（%2）。書き込めるフォルダーに"
                         "ファイルを移してシンボリックリンクを張り直すか、シンボリックリンクをファイルに置き換えてから、"
                         "もう一度実行してください")
              .arg(where, sysReason(err));
    return {};
}

bool save(const QString& path, const QByteArray& data, const MergeOnto* merge, QString* error, bool directFallback,
          NewFile* newFile, LinkAtName link)
{
    const QByteArray named = QFile::encodeName(path);
    QString why = programFolderGone(named);
    const QByteArray target = why.isEmpty() && link == LinkAtName::Followed ? linkedFile(named, why) : named;
    if (why.isEmpty() && target != named)
        why = programFolderGone(target);
    if (!why.isEmpty())
        return saveFailed(error, why);
    const QString file = QFile::decodeName(target);
    int refusedNote = 0;
    const bool saved = saveUnder(file, 0, data, merge, error, directFallback, newFile, refusedNote);
    // The temporary folder's disk refused the note (a full copy-on-write one, even over the lock
    // file): the save begins again, the lock in the home, as where no lock file can be made.
    return refusedNote ? saveUnder(file, refusedNote, data, merge, error, directFallback, newFile, refusedNote)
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

bool saveWholeFile(const QString& path, const QByteArray& data, QString* error, bool directFallback, LinkAtName link)
{
    return save(path, data, nullptr, error, directFallback, nullptr, link);
}

bool saveMergedFile(const QString& path, const MergeOnto& merge, QString* error, bool directFallback, NewFile* newFile,
                    LinkAtName link)
{
    return save(path, QByteArray(), &merge, error, directFallback, newFile, link);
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
