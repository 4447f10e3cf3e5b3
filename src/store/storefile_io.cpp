#include "store/storefile_io.h"

#include "platform/filelock.h"
#include "platform/foldersync.h"
#include "platform/sysreason.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace storeio {

namespace {

std::atomic<qint64> g_opened{0};
std::atomic<quint64> g_changes{0};

// The store files written since the last startSync, by device, and the number of its calls.
std::mutex g_writtenMutex;
QHash<quint64, QSet<QByteArray>> g_written;
std::atomic<quint64> g_syncRound{1};

// The store files written since the last key, by device, and the folders renamed into.
struct SyncJob {
    QHash<quint64, QSet<QByteArray>> written;
    QSet<QByteArray> folders;
};

// Syncs the job's file systems, then its folders; the first failure (after trying the rest).
std::optional<StoreError> runJob(const SyncJob& job)
{
    std::optional<StoreError> failed;
    for (const QSet<QByteArray>& names : job.written) {
        // Through the first of its files that can be opened: one removed since needs nothing.
        int err = 0;
        QByteArray at;
        for (const QByteArray& name : names) {
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                if (errno != ENOENT && errno != ENOTDIR) {
                    err = errno;
                    at = name;
                }
                continue;
            }
            countOpen();
            at = name;
            err = ::syncfs(fd) == 0 ? 0 : errno;
            ::close(fd);
            break;
        }
        if (err && !failed)
            failed.emplace(QFile::decodeName(at), linesSyncReason(err));
    }
    for (const QByteArray& dir : job.folders) {
        if (const int err = syncFolder(dir); err && !failed)
            failed.emplace(QFile::decodeName(dir), folderSyncReason(err));
    }
    return failed;
}

class BackgroundSync;
BackgroundSync& background();

// Lines wait in the page cache until a key's sync puts them on the disk, and the run would stand
// still meanwhile. A thread does the syncs instead: a syncfs every so many bytes written, so a
// key's sync finds little left, and a key's own sync while the run goes on. The disk reports a
// failure once: the thread keeps the first for settle to report.
class BackgroundSync {
public:
    std::atomic<qint64> every{qint64(256) << 20};

    BackgroundSync()
    {
        // A child forked meanwhile has no thread: it syncs by itself, from a moment nothing is
        // under way (a sync it would take for done, or a lock held for ever, otherwise).
        ::pthread_atfork([] { background().beforeFork(); }, [] { background().m_mutex.unlock(); },
                         [] {
                             background().m_running = false;
                             background().m_forked = true;
                             background().m_mutex.unlock();
                         });
    }

    void written(qint64 n, int fd, const QByteArray& name)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_since += n;
        if (m_since < every.load(std::memory_order_relaxed) || m_fd >= 0)
            return;
        m_since = 0;
        m_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (m_fd < 0)
            return;
        m_name = name;
        if (!started()) {
            ::close(std::exchange(m_fd, -1));
            return;
        }
        m_wake.notify_one();
    }

    // Hands the job to the thread; false when no thread can be had.
    bool start(SyncJob&& job)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_job && !m_jobRunning; });
        if (!started())
            return false;
        m_job = std::move(job);
        m_wake.notify_one();
        return true;
    }

    // Waits for the syncs under way; the first failure since the last call.
    std::optional<StoreError> settle()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_fd < 0 && !m_job && !m_jobRunning; });
        m_since = 0;
        return std::exchange(m_failed, std::nullopt);
    }

private:
    friend BackgroundSync& background();

    void beforeFork()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_fd < 0 && !m_job && !m_jobRunning; });
        lock.release(); // until the fork is made
    }

    // Under m_mutex.
    bool started()
    {
        if (m_running || m_forked)
            return m_running;
        try {
            std::thread([this] { run(); }).detach();
            m_running = true;
        } catch (const std::system_error&) {
            // No thread to be had: the keys' syncs do the whole work, as they would anyway.
        }
        return m_running;
    }

    void failed(const StoreError& e)
    {
        if (!m_failed)
            m_failed = e;
    }

    [[noreturn]] void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_fd >= 0 || m_job; });
            if (m_job) {
                const SyncJob job = std::move(*m_job);
                m_job.reset();
                m_jobRunning = true;
                lock.unlock();
                const std::optional<StoreError> err = runJob(job);
                lock.lock();
                if (err)
                    failed(*err);
                m_jobRunning = false;
            } else {
                const int fd = m_fd; // kept while the sync is under way: no other is started meanwhile
                lock.unlock();
                const int err = ::syncfs(fd) == 0 ? 0 : errno;
                lock.lock();
                if (err)
                    failed(StoreError(QFile::decodeName(m_name), linesSyncReason(err)));
                ::close(fd);
                m_fd = -1;
            }
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    bool m_running = false; // its thread
    bool m_forked = false;  // in a child forked from the process that has it
    qint64 m_since = 0;
    int m_fd = -1; // a file of the file system being synced, or -1
    QByteArray m_name;
    std::optional<SyncJob> m_job;
    bool m_jobRunning = false;
    std::optional<StoreError> m_failed;
};

// Never destroyed: its thread waits on it until the process ends.
BackgroundSync& background()
{
    static BackgroundSync* const sync = new BackgroundSync;
    return *sync;
}

// What runs once the job handed last is on the disk, in order; dropped (false) when it is not.
std::mutex g_afterMutex;
std::vector<std::function<void(bool)>> g_after;

// Counts a change of the file when the primitive ends, also a failed one: its bytes may differ.
struct ChangeCounted {
    ~ChangeCounted() { noteStoreChange(); }
};

void makeFolderOf(const QString& path)
{
    const QString dir = QFileInfo(path).path();
    // mkpath succeeds when another process makes the same folder meanwhile.
    if (!QDir().mkpath(dir))
        throw StoreError(dir, QStringLiteral("フォルダーを作成できません"));
}

[[noreturn]] void fail(const QString& path, const char* what, int err)
{
    throw StoreError(path, QStringLiteral("%1（%2）").arg(QString::fromUtf8(what), sysReason(err)));
}

} // namespace

void countOpen()
{
    g_opened.fetch_add(1, std::memory_order_relaxed);
}

LockedFile::LockedFile(const QString& path, bool create, int waitMs) : m_path(path), m_name(QFile::encodeName(path))
{
    open(create, waitMs);
}

FileStamp LockedFile::open(bool create, int waitMs)
{
    bool madeFolder = false;
    for (int attempt = 0;; ++attempt) {
        const int fd = ::open(m_name.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
        if (fd < 0) {
            const int err = errno;
            if (!create && (err == ENOENT || err == ENOTDIR))
                return FileStamp();
            if (create && err == ENOENT && !madeFolder) {
                makeFolderOf(m_path);
                madeFolder = true;
                continue;
            }
            fail(m_path, "開けません", err);
        }
        countOpen();
        if (const int err = lockExclusive(fd, waitMs)) {
            ::close(fd);
            if (err == EWOULDBLOCK)
                throw StoreError(m_path, QStringLiteral("ロックできません（%1）").arg(heldLockReason()));
            fail(m_path, "ロックできません", err);
        }
        struct stat held, named;
        if (::fstat(fd, &held) != 0) {
            const int err = errno;
            ::close(fd);
            fail(m_path, "読み込めません", err);
        }
        if (::stat(m_name.constData(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
            m_fd = fd;
            m_size = held.st_size;
            m_dev = quint64(held.st_dev);
            m_noted = 0;
            ::unlink(tempPath(m_name).constData()); // left by a replace that was killed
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

void LockedFile::noteWritten()
{
    if (m_noted == g_syncRound.load(std::memory_order_acquire))
        return;
    const std::lock_guard<std::mutex> guard(g_writtenMutex);
    m_noted = g_syncRound.load(std::memory_order_relaxed);
    g_written[m_dev].insert(m_name);
}

void LockedFile::writeAt(const char* from, qint64 n, qint64 off)
{
    const ChangeCounted counted;
    noteWritten();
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
    background().written(n, m_fd, m_name);
}

void LockedFile::cut(qint64 len)
{
    const ChangeCounted counted;
    noteWritten();
    if (::ftruncate(m_fd, len) != 0)
        fail(m_path, "書き込めません", errno);
    m_size = len;
}

void RenamedFolders::sync()
{
    if (std::optional<StoreError> failed = runJob({{}, take()}))
        throw *failed;
}

void startSync(RenamedFolders* renamed, std::function<void(bool)> after)
{
    bool any = renamed && !renamed->empty();
    if (!any) {
        const std::lock_guard<std::mutex> guard(g_writtenMutex);
        any = !g_written.isEmpty();
    }
    if (any) {
        // One job at a time: the keys waiting for the one under way are saved first.
        finishSync();
        SyncJob job;
        {
            const std::lock_guard<std::mutex> guard(g_writtenMutex);
            job.written.swap(g_written);
            g_syncRound.fetch_add(1, std::memory_order_release);
        }
        if (renamed)
            job.folders = renamed->take();
        if (!background().start(std::move(job))) {
            if (std::optional<StoreError> failed = runJob(job))
                throw *failed;
        }
    }
    if (after) {
        const std::lock_guard<std::mutex> guard(g_afterMutex);
        g_after.push_back(std::move(after));
    }
}

void finishSync()
{
    std::optional<StoreError> failed = background().settle();
    std::vector<std::function<void(bool)>> after;
    {
        const std::lock_guard<std::mutex> guard(g_afterMutex);
        after.swap(g_after);
    }
    size_t i = 0;
    try {
        for (; !failed && i < after.size(); ++i)
            after[i](true);
    } catch (...) {
        for (++i; i < after.size(); ++i)
            after[i](false);
        throw;
    }
    for (; i < after.size(); ++i)
        after[i](false);
    if (failed)
        throw *failed;
}

qint64 setEarlySyncBytes(qint64 bytes)
{
    return background().every.exchange(bytes);
}

QString linesSyncReason(int err)
{
    return QStringLiteral("ディスクに書き込めないため、書き込んだ行が残らないことがあります（%1）").arg(sysReason(err));
}

void LockedFile::replaceWith(const QByteArray& contents, RenamedFolders* later)
{
    writeReplacement(contents);
    putReplacementInPlace(::fdatasync(m_newFd) == 0 ? 0 : errno, later);
}

void LockedFile::writeReplacement(const QByteArray& contents)
{
    discardReplacement(); // one an earlier failure left
    // Only the holder of the file's lock writes its temporary file.
    const QByteArray tmp = tempPath(m_name);
    m_newFd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_newFd < 0)
        fail(m_path, "書き込めません", errno);
    countOpen();
    m_newSize = contents.size();
    struct stat st;
    bool ok = lockExclusive(m_newFd, kWaitMs) == 0 && ::fstat(m_fd, &st) == 0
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

int LockedFile::syncReplacementFileSystem() const
{
    return ::syncfs(m_newFd) == 0 ? 0 : errno;
}

void LockedFile::discardReplacement()
{
    if (m_newFd < 0)
        return;
    ::unlink(tempPath(m_name).constData());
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
    if (::rename(tempPath(m_name).constData(), m_name.constData()) != 0)
        dropReplacement(errno);
    ::close(m_fd);
    m_fd = std::exchange(m_newFd, -1);
    m_size = m_newSize;
    const QByteArray dir = folderOfPath(m_name);
    if (later)
        later->add(dir);
    else if (const int err = syncFolder(dir, m_fd))
        throw StoreError(m_path, folderSyncReason(err));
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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        fail(path, "開けません", errno);
    }
    countOpen();
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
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

} // namespace storeio

qint64 storeFilesOpened()
{
    return storeio::g_opened.load(std::memory_order_relaxed);
}

quint64 storeChangeCount()
{
    return storeio::g_changes.load(std::memory_order_acquire);
}

void noteStoreChange()
{
    storeio::g_changes.fetch_add(1, std::memory_order_release);
}
