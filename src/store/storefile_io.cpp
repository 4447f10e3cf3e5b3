#include "store/storefile_io.h"

#include "platform/filelock.h"
#include "platform/foldersync.h"
#include "platform/heldfolder.h"
#include "platform/sysreason.h"
#include "store/paths.h"
#include "store/progress.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace storeio {

namespace {

std::atomic<quint64> g_changes{0};

// Counts a change of the file when the primitive ends, also a failed one: its bytes may differ.
struct ChangeCounted {
    ~ChangeCounted() { noteStoreChange(); }
};

// Makes the folder `dir` ("/"-ended) alone, through the anchored folder where it lies in it; adds
// to `madeIn` the folder it was made in. A folder there already counts as made. 0, or the errno.
int makeOne(const heldfolder::At& at, const QByteArray& dir, QList<QByteArray>& madeIn)
{
    if (::mkdirat(at.fd, at.c(), 0755) == 0) {
        madeIn << folderOfPath(dir.chopped(1));
        return 0;
    }
    if (errno != EEXIST)
        return errno;
    struct stat st;
    return ::fstatat(at.fd, at.c(), &st, 0) == 0 && S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// Makes the folder `dir` ("/"-ended) and those missing above it, never the anchored folder nor
// one above it; adds to `madeIn` each folder a folder was made in. A folder another process makes
// meanwhile counts as made. 0, or the errno; throws StoreError where the anchored data folder is
// gone (storeprogress::checkMakeFolder).
int makeFolders(const QByteArray& dir, QList<QByteArray>& madeIn)
{
    storeprogress::checkMakeFolder(dir);
    const heldfolder::At at = heldfolder::at(dir);
    const int err = makeOne(at, dir, madeIn);
    const QByteArray parent = folderOfPath(dir.chopped(1));
    if (err != ENOENT || at.name == "." || parent == dir || parent == "./")
        return err;
    if (const int e = makeFolders(parent, madeIn))
        return e;
    return makeOne(at, dir, madeIn);
}

// Throws the failure of `what` at `path`: the anchored folder gone, where it is, else err's reason.
[[noreturn]] void fail(const QString& path, const char* what, int err)
{
    storeprogress::checkGone(path, err);
    throw StoreError(path, QStringLiteral("%1（%2）").arg(QString::fromUtf8(what), sysReason(err)));
}

// The extension of the last name of a path ("sdt"; empty for none).
QByteArrayView extensionOf(QByteArrayView path)
{
    const qsizetype dot = path.lastIndexOf('.');
    return dot > path.lastIndexOf('/') ? path.sliced(dot + 1) : QByteArrayView();
}

// Whether `target`, a path below the data folder, is a store file of the kind of the name `name`:
// in a record folder, with the same extension. The data folder's own files (the record of
// progress, the setup's marker), a lock, a replace's file beside one, a picture are not.
bool storeFileOfItsKind(const QByteArray& target, const QByteArray& name)
{
    const qsizetype slash = target.indexOf('/');
    const QByteArrayView ext = extensionOf(name);
    return slash > 0 && !ext.isEmpty() && extensionOf(target) == ext
        && recordFolderNames().contains(QString::fromLatin1(target.left(slash)));
}

// Opens the file at `at` for reading and writing, made when `create` and missing, without
// blocking. A symbolic link at the name is followed only to a store file of its kind that exists
// in the held data folder: nothing is made or written out of it, or into another kind of file,
// through a link in it. -1 with errno (or kDanglingLink, kLinkOutside, kLinkNotStoreFile) set.
int openStoreFile(const heldfolder::At& at, bool create)
{
    constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NONBLOCK;
    int fd = ::openat(at.fd, at.c(), kFlags | O_NOFOLLOW | (create ? O_CREAT : 0), 0644);
    if (fd >= 0 || errno != ELOOP)
        return fd;
    fd = ::openat(at.fd, at.c(), kFlags);
    if (fd < 0) {
        if (errno == ENOENT && create)
            errno = kDanglingLink;
        return -1;
    }
    const QByteArray target = heldfolder::pathInside(fd);
    if (!target.isEmpty() && storeFileOfItsKind(target, at.name))
        return fd;
    ::close(fd);
    errno = target.isEmpty() ? kLinkOutside : kLinkNotStoreFile;
    return -1;
}

StoreError folderError(const QString& dir, int err)
{
    storeprogress::checkGone(dir.endsWith(u'/') ? dir : dir + u'/', err); // named as a folder
    return StoreError(dir, QStringLiteral("フォルダーを作成できません（%1）").arg(sysReason(err)));
}

} // namespace

void makeFolder(const QString& dir)
{
    QByteArray name = QFile::encodeName(dir);
    if (!name.endsWith('/'))
        name += '/';
    QList<QByteArray> madeIn;
    if (const int err = makeFolders(name, madeIn))
        throw folderError(dir, err);
    struct stat st;
    if (const heldfolder::At at = heldfolder::at(name); !madeIn.isEmpty() && ::fstatat(at.fd, at.c(), &st, 0) == 0)
        noteFoldersMade(madeIn, quint64(st.st_dev));
}

LockedFile::LockedFile(const QString& path, bool create, int waitMs)
    : m_path(path), m_name(QFile::encodeName(path)), m_at(heldfolder::at(m_name))
{
    open(create, waitMs);
}

FileStamp LockedFile::open(bool create, int waitMs)
{
    bool madeFolder = false;
    QList<QByteArray> madeIn;
    for (int attempt = 0;; ++attempt) {
        // Not blocking: a FIFO or a device at the name is refused below, not waited on.
        const int fd = openStoreFile(m_at, create);
        if (fd < 0) {
            const int err = errno;
            if (!create && (err == ENOENT || err == ENOTDIR))
                return FileStamp();
            if (create && err == ENOENT && !madeFolder) {
                const QByteArray dir = folderOfPath(m_name);
                if (const int mkErr = makeFolders(dir, madeIn))
                    throw folderError(QFile::decodeName(dir.chopped(1)), mkErr);
                madeFolder = true;
                continue;
            }
            fail(m_path, err == kDanglingLink || err == kLinkOutside || err == kLinkNotStoreFile ? "書き込めません" : "開けません",
                 err);
        }
        countOpen();
        if (const int err = lockExclusive(fd, waitMs == kHeldWait ? heldWaitMs.load() : waitMs)) {
            ::close(fd);
            if (err == EWOULDBLOCK)
                throw StoreError(m_path, QStringLiteral("ロックできません（%1）").arg(heldLockReason()));
            fail(m_path, "ロックできません", err);
        }
        struct stat held, named;
        if (const int err = ::fstat(fd, &held) != 0 ? errno : S_ISREG(held.st_mode) ? 0 : kNotRegularFile) {
            ::close(fd);
            fail(m_path, "読み込めません", err);
        }
        const bool found = ::fstatat(m_at.fd, m_at.c(), &named, 0) == 0;
        if (!found && errno != ENOENT) {
            // Not another holder's doing: the file or its folder cannot be reached.
            const int err = errno;
            ::close(fd);
            fail(m_path, "開けません", err);
        }
        if (found && named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
            m_fd = fd;
            m_size = held.st_size;
            m_dev = quint64(held.st_dev);
            m_noted = 0;
            noteFoldersMade(madeIn, m_dev);
            ::unlinkat(m_at.fd, tempPath(m_at.name).constData(), 0); // left by a replace that was killed
            return stampOf(held);
        }
        // Replaced or removed by another holder before our lock: take the file there now.
        ::close(fd);
        if (attempt >= 8)
            throw StoreError(m_path, QStringLiteral("ロックできません（ほかのプログラムが置き換え続けています）"));
    }
}

void LockedFile::release()
{
    struct stat st;
    m_released = ::fstat(m_fd, &st) == 0 ? stampOf(st) : FileStamp{.size = -2}; // -2: matches no file
    ::close(m_fd);
    m_fd = -1;
}

bool LockedFile::unchanged() const
{
    return fileStamp(m_name) == m_released;
}

bool LockedFile::reopen(int waitMs)
{
    if (open(false, waitMs) == m_released)
        return true;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    return false;
}

LockedFile::~LockedFile()
{
    discardReplacement();
    if (m_fd >= 0)
        ::close(m_fd);
}

void LockedFile::readAll(QByteArray& buf) const
{
    buf.resize(m_size);
    readAt(buf.data(), m_size, 0);
}

void LockedFile::readAt(char* to, qint64 n, qint64 off) const
{
    qint64 done = 0;
    while (done < n) {
        const ssize_t r = ::pread(m_fd, to + done, static_cast<size_t>(n - done), off + done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            fail(m_path, "読み込めません", errno);
        if (r == 0)
            throw StoreError(m_path, QStringLiteral("読み込めません（読み込み中に短くなりました）"));
        done += r;
    }
}

void LockedFile::writeAt(const char* from, qint64 n, qint64 off)
{
    const ChangeCounted counted;
    noteWritten(m_noted, m_dev, m_name);
    qint64 done = 0;
    while (done < n) {
        const ssize_t w = ::pwrite(m_fd, from + done, static_cast<size_t>(n - done), off + done);
        if (w > 0) {
            done += w;
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        const int err = w < 0 ? errno : ENOSPC;
        if (off + n > m_size && ::ftruncate(m_fd, m_size) != 0)
            qWarning("cannot cut %s back after a failed write", qPrintable(m_path));
        fail(m_path, "書き込めません", err);
    }
    m_size = std::max(m_size, off + n);
    noteBytesWritten(n, m_fd, m_name);
}

void LockedFile::sync()
{
    if (::fdatasync(m_fd) != 0)
        fail(m_path, "書き込めません", errno);
}

void LockedFile::cut(qint64 len)
{
    const ChangeCounted counted;
    noteWritten(m_noted, m_dev, m_name);
    if (::ftruncate(m_fd, len) != 0)
        fail(m_path, "書き込めません", errno);
    m_size = len;
}

void LockedFile::remove()
{
    const ChangeCounted counted;
    if (::unlinkat(m_at.fd, m_at.c(), 0) != 0)
        fail(m_path, "削除できません", errno);
    ::close(std::exchange(m_fd, -1));
}

void LockedFile::replaceWith(const QByteArray& contents, RenamedFolders* later)
{
    writeReplacement(contents);
    putReplacementInPlace(syncReplacement(false), later);
}

void LockedFile::writeReplacement(const QByteArray& contents)
{
    discardReplacement(); // one an earlier failure left
    // Only the holder of the file's lock writes its temporary file.
    const QByteArray tmp = tempPath(m_at.name);
    m_newFd = ::openat(m_at.fd, tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (m_newFd < 0)
        fail(m_path, "書き込めません", errno);
    countOpen();
    m_newSize = contents.size();
    struct stat st;
    bool ok = lockExclusive(m_newFd, heldWaitMs.load()) == 0 && ::fstat(m_fd, &st) == 0
        && ::fchmod(m_newFd, st.st_mode & 07777) == 0;
    for (qint64 done = 0; ok && done < contents.size();) {
        const ssize_t w = ::write(m_newFd, contents.constData() + done, static_cast<size_t>(contents.size() - done));
        if (w < 0 && errno == EINTR)
            continue;
        ok = w > 0;
        done += ok ? w : 0;
    }
    if (!ok)
        dropReplacement(errno);
}

bool LockedFile::replacementOnLocalDisk() const
{
    return onLocalDisk(m_newFd);
}

int LockedFile::syncReplacement(bool wholeFileSystem) const
{
    return wholeFileSystem ? syncFileSystem(m_newFd) : ::fdatasync(m_newFd) == 0 ? 0 : errno;
}

void LockedFile::discardReplacement()
{
    if (m_newFd < 0)
        return;
    ::unlinkat(m_at.fd, tempPath(m_at.name).constData(), 0);
    ::close(std::exchange(m_newFd, -1));
}

void LockedFile::dropReplacement(int err)
{
    discardReplacement();
    fail(m_path, "書き込めません", err);
}

void LockedFile::putReplacementInPlace(int syncErr, RenamedFolders* later)
{
    const ChangeCounted counted;
    if (syncErr)
        dropReplacement(syncErr);
    if (::renameat(m_at.fd, tempPath(m_at.name).constData(), m_at.fd, m_at.c()) != 0)
        dropReplacement(errno);
    ::close(m_fd);
    m_fd = std::exchange(m_newFd, -1);
    m_size = m_newSize;
    if (later)
        later->add(m_name);
    else if (const int err = syncRename(folderOfPath(m_name), m_fd))
        throw storeprogress::errorAt(m_path, err, folderSyncReason(err));
}

qint64 wholePrefix(const char* data, qint64 size, int len)
{
    qint64 off = 0;
    while (off + len <= size && wholeLine(data + off, len))
        off += len;
    return off;
}

QByteArray keepWholeLines(const char* data, qint64 size, int len)
{
    QByteArray out;
    qint64 from = 0; // the first byte not yet kept or dropped
    while (from < size) {
        const char* nl = static_cast<const char*>(std::memchr(data + from, '\n', static_cast<size_t>(size - from)));
        if (!nl)
            break;
        const qint64 end = nl - data + 1;
        if (end - from == len && wholeLine(data + from, len))
            out.append(data + from, len);
        from = end;
    }
    return out;
}

qint64 readyForLines(LockedFile& f, QByteArray& buf, int len, bool cutTail)
{
    f.readAll(buf);
    const qint64 whole = wholePrefix(buf.constData(), buf.size(), len);
    if (whole == buf.size())
        return whole;
    const QByteArray rest = keepWholeLines(buf.constData() + whole, buf.size() - whole, len);
    if (rest.isEmpty()) {
        if (!cutTail)
            return whole;
        const bool moreThanALine = buf.size() - whole >= len;
        f.cut(whole);
        buf.resize(whole);
        if (moreThanALine)
            noticeRepair(f.path());
        return whole;
    }
    buf.resize(whole);
    buf.append(rest);
    f.replaceWith(buf);
    noticeRepair(f.path());
    return buf.size();
}

bool patchLines(QByteArray& bytes, qint64 end, int len, const PatchFn& patch,
                const std::function<void(qint64 off, const QByteArray& line)>& put)
{
    bool wrote = false;
    QByteArray line;
    for (qint64 off = 0; off + len <= end; off += len) {
        char* stored = bytes.data() + off;
        const LinePatch step = patch(stored, line);
        if (step.write && line.size() == len && std::memcmp(line.constData(), stored, static_cast<size_t>(len)) != 0) {
            put(off, line);
            std::memcpy(stored, line.constData(), static_cast<size_t>(len));
            wrote = true;
        }
        if (step.stop)
            break;
    }
    return wrote;
}

bool readWhole(const QString& path, QByteArray& buf, FileStamp* stamp)
{
    // The session's lines may not be on disk yet: no stamp matches them.
    if (stamp)
        *stamp = FileStamp();
    if (Session* s = activeSession(); s && sessionRead(*s, path, buf))
        return true;
    buf.resize(0);
    const heldfolder::At at = heldfolder::at(path);
    const int fd = ::openat(at.fd, at.c(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        fail(path, "開けません", errno);
    }
    countOpen();
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (known && !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(path, "開けません", S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile);
    }
    if (known && stamp)
        *stamp = stampOf(st);
    qint64 want = known ? st.st_size : 0;
    qint64 got = 0;
    for (;;) {
        // One more byte than the file holds shows its end without a second round, unless it grew.
        buf.resize(std::max(want, got) + 1);
        const ssize_t r = ::read(fd, buf.data() + got, static_cast<size_t>(buf.size() - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            const int err = errno;
            ::close(fd);
            fail(path, "読み込めません", err);
        }
        if (r == 0)
            break;
        got += r;
        if (got == buf.size())
            want = got * 2;
    }
    ::close(fd);
    buf.resize(got);
    return true;
}

namespace {
// Buffers given back by ScratchBuffer; a few suffice (a lookup inside a walk over files).
thread_local std::vector<QByteArray> t_pool;
constexpr size_t kPoolSize = 4;
} // namespace

QByteArray takeBuffer()
{
    if (t_pool.empty())
        return QByteArray();
    QByteArray b = std::move(t_pool.back());
    t_pool.pop_back();
    return b;
}

void giveBuffer(QByteArray&& buf)
{
    if (t_pool.size() < kPoolSize)
        t_pool.push_back(std::move(buf));
}

bool sameFields(const KeyFields& a, const KeyFields& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Field& x, const Field& y) { return x.pos == y.pos && x.width == y.width; });
}

QByteArray lineKey(const char* line, qsizetype n, const KeyFields& fields)
{
    QByteArray key;
    for (const Field& f : fields) {
        qsizetype start;
        if (const qsizetype w = keyPart(f, n, start))
            key.append(line + start, w);
    }
    return key;
}

namespace {

// Removes the replacement `dead` in the folder dirFd when the lock of the file `name` there can be
// taken now (no holder has it), holding the lock while it removes, so that no writer begins a
// replacement in between. A file that cannot be opened counts as held, unless it is missing
// (`missing`). Whether the lock was free.
bool removeIfLockFree(int dirFd, const char* name, const char* dead, bool& missing)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    missing = fd < 0 && errno == ENOENT;
    if (fd < 0)
        return false;
    struct stat st;
    const bool free = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free)
        ::unlinkat(dirFd, dead, 0);
    ::close(fd); // lets go of the lock
    return free;
}

// removeDeadReplacements in the folder dirFd (taken over and closed) and the folders below it,
// down to `depth` levels.
void sweepReplacements(int dirFd, int depth)
{
    DIR* d = ::fdopendir(dirFd);
    if (!d) {
        ::close(dirFd);
        return;
    }
    const QByteArrayView end(".new");
    while (const dirent* e = ::readdir(d)) {
        const QByteArrayView name(e->d_name);
        if (name == "." || name == "..")
            continue;
        unsigned char type = e->d_type;
        struct stat st;
        if (type == DT_UNKNOWN && ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        if (type == DT_DIR && depth > 0) {
            const int sub = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
            if (sub >= 0)
                sweepReplacements(sub, depth - 1);
        } else if (type == DT_REG && name.endsWith(end) && name.size() > end.size()) {
            const QByteArray file = name.chopped(end.size()).toByteArray();
            bool missing = false;
            if (!removeIfLockFree(::dirfd(d), file.constData(), e->d_name, missing) && missing)
                removeIfLockFree(::dirfd(d), e->d_name, e->d_name, missing);
        }
    }
    ::closedir(d);
}

} // namespace

} // namespace storeio

void removeDeadReplacements(const QString& dataDir)
{
    const heldfolder::At at = heldfolder::at(dataDir);
    const int fd = ::openat(at.fd, at.c(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (!locksReachEveryComputer(fd)) {
        ::close(fd);
        return;
    }
    // The store's files lie at most three folders deep (a kind, a year, a month).
    storeio::sweepReplacements(fd, 3);
}

quint64 storeChangeCount()
{
    return storeio::g_changes.load(std::memory_order_acquire);
}

void noteStoreChange()
{
    storeio::g_changes.fetch_add(1, std::memory_order_release);
}

bool keyEquals(const char* line, qsizetype n, const KeyFields& fields, const QByteArray& key)
{
    qsizetype at = 0;
    for (const Field& f : fields) {
        // A field beyond the line's end is cut short, as the reader cuts it.
        qsizetype start;
        const qsizetype w = storeio::keyPart(f, n, start);
        if (at + w > key.size() || std::memcmp(line + start, key.constData() + at, static_cast<size_t>(w)) != 0)
            return false;
        at += w;
    }
    return at == key.size();
}
