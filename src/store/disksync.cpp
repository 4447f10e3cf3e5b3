#include "store/disksync.h"

#include "platform/heldfolder.h"
#include "platform/sysreason.h"
#include "store/progress.h"

#include <QFile>
#include <QHash>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace storeio {

namespace {

std::atomic<qint64> g_opened{0};

// The store files this thread wrote since its last startSync, by device, with the folders new
// folders were made in ("/"-ended); the number of startSync's calls of every thread.
thread_local QHash<quint64, QSet<QByteArray>> t_written;
std::atomic<quint64> g_syncRound{1};
// The ticket of this thread's last sync (0: none yet).
thread_local quint64 t_lastTicket = 0;

// The first failure of this thread's syncs (those its writes started in the background, and its
// startSync's) not yet thrown, under the background's mutex: like the files written, a thread's
// own. Shared with a sync under way, which may end after the thread.
using FailureSlot = std::shared_ptr<std::optional<StoreError>>;
thread_local const FailureSlot t_failed = std::make_shared<std::optional<StoreError>>();

// A sync of a whole file system writes every thread's files there: one that failed may have
// lost another's lines too. The failures of such syncs by device: how many so far, the last, and
// whose sync it was.
struct WholeFailure {
    quint64 count;
    StoreError error;
    FailureSlot of; // its thread's
};
std::mutex g_wholeMutex;
std::map<quint64, WholeFailure> g_wholeFailed;
// For each device of t_written, how many of its whole syncs had failed when this thread first
// wrote there since its last startSync.
thread_local QHash<quint64, quint64> t_wholeFailedBefore;

quint64 wholeFailures(quint64 dev)
{
    const std::lock_guard<std::mutex> guard(g_wholeMutex);
    const auto it = g_wholeFailed.find(dev);
    return it == g_wholeFailed.end() ? 0 : it->second.count;
}

void failedWhole(quint64 dev, const StoreError& e, const FailureSlot& of)
{
    const std::lock_guard<std::mutex> guard(g_wholeMutex);
    const auto it = g_wholeFailed.find(dev);
    if (it == g_wholeFailed.end())
        g_wholeFailed.emplace(dev, WholeFailure{1, e, of});
    else
        it->second = {it->second.count + 1, e, of};
}

// The file `name` or a folder on `dev` is written by this thread.
void noteOn(quint64 dev, const QByteArray& name)
{
    if (!t_written.contains(dev))
        t_wholeFailedBefore[dev] = wholeFailures(dev);
    t_written[dev].insert(name);
}

// The failure of another thread's whole sync of a device this thread's files written since its
// last startSync lie on, met since they were written; forgets them.
std::optional<StoreError> othersWholeFailure()
{
    std::optional<StoreError> found;
    {
        const std::lock_guard<std::mutex> guard(g_wholeMutex);
        for (auto it = t_wholeFailedBefore.cbegin(); it != t_wholeFailedBefore.cend() && !found; ++it) {
            const auto f = g_wholeFailed.find(it.key());
            if (f != g_wholeFailed.end() && f->second.count > it.value() && f->second.of != t_failed)
                found = f->second.error;
        }
    }
    t_wholeFailedBefore.clear();
    return found;
}

// The failure of a sync of `name`: the data folder gone where it comes of that, else the lines
// that may not be kept.
StoreError linesError(const QByteArray& name, int err)
{
    const QString path = QFile::decodeName(name);
    return storeprogress::errorAt(path, err, linesSyncReason(err));
}

// What one sync puts on the disk: t_written as it was, and the files renamed.
struct SyncJob {
    QHash<quint64, QSet<QByteArray>> written;
    RenamesByFolder renamed;
};

// Opens the file or folder `name` to sync it, through the anchored folder where it lies in it.
int openNamed(const QByteArray& name)
{
    const heldfolder::At at = heldfolder::at(name);
    return ::openat(at.fd, at.c(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

// Syncs the file or folder `name`, or with wholeFileSystem its file system (one removed since
// needs nothing): 0, or the errno.
int syncNamed(const QByteArray& name, bool wholeFileSystem = false)
{
    const int fd = openNamed(name);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    countOpen();
    const int err = wholeFileSystem ? syncFileSystem(fd) : ::fdatasync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// Puts `names` (files, and "/"-ended folders new folders were made in, of the device `dev`) on the
// disk: where one sync of the file system reaches it (onLocalDisk, told through the first that
// opens), that; elsewhere a sync of each file, then of each folder, theirs too, so that new files'
// entries are there. `of`: the FailureSlot of the thread whose sync it is.
std::optional<StoreError> syncDevice(quint64 dev, const QSet<QByteArray>& names, const FailureSlot& of)
{
    std::optional<StoreError> failed;
    const auto fails = [&failed](const QByteArray& at, int err) {
        if (!failed)
            failed = linesError(at, err);
    };
    for (const QByteArray& name : names) {
        const int fd = openNamed(name);
        if (fd < 0) {
            if (errno != ENOENT && errno != ENOTDIR)
                fails(name, errno); // dropped when a syncfs through another goes through
            continue;
        }
        countOpen();
        const bool local = onLocalDisk(fd);
        ::close(fd);
        if (local) {
            if (const int err = syncNamed(name, true)) {
                const StoreError e = linesError(name, err);
                failedWhole(dev, e, of);
                return e;
            }
            return std::nullopt;
        }
        break;
    }
    QSet<QByteArray> folders;
    for (const QByteArray& name : names) {
        if (name.endsWith('/')) {
            folders.insert(name);
            continue;
        }
        if (const int err = syncNamed(name))
            fails(name, err);
        folders.insert(folderOfPath(name));
    }
    for (const QByteArray& dir : folders) {
        if (const int err = syncNamed(dir))
            fails(dir, err);
    }
    return failed;
}

// Syncs the job's devices, then its folders, for the thread of the FailureSlot `of`; the first
// failure (after trying the rest).
std::optional<StoreError> runJob(const SyncJob& job, const FailureSlot& of)
{
    std::optional<StoreError> failed;
    for (auto it = job.written.cbegin(); it != job.written.cend(); ++it) {
        if (std::optional<StoreError> err = syncDevice(it.key(), it.value(), of); err && !failed)
            failed = err;
    }
    for (auto it = job.renamed.cbegin(); it != job.renamed.cend(); ++it) {
        if (const int err = syncRenamesInto(it.key(), it.value()); err && !failed)
            failed = storeprogress::errorAt(QFile::decodeName(it.key()), err, folderSyncReason(err));
    }
    return failed;
}

class BackgroundSync;
BackgroundSync& background();

// Lines wait in the page cache until a caller's sync puts them on the disk, and the run would
// stand still meanwhile. A thread does the syncs instead: one every so many bytes written, so the
// caller's sync finds little left, and the caller's own sync while the run goes on. The disk
// reports a failure once: the thread keeps the first for settle to report to the thread whose
// sync it was.
class BackgroundSync {
public:
    std::atomic<qint64> every{kDefaultEarlySyncBytes};

    BackgroundSync()
    {
        // A child forked meanwhile has no thread: it syncs by itself, from a moment nothing is
        // under way (a sync it would take for done, or a lock held for ever, otherwise).
        ::pthread_atfork(
            [] {
                background().beforeFork();
                g_wholeMutex.lock();
            },
            [] {
                g_wholeMutex.unlock();
                background().m_mutex.unlock();
            },
            [] {
                g_wholeMutex.unlock();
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
        m_fdFailed = t_failed;
        if (!started()) {
            ::close(std::exchange(m_fd, -1));
            return;
        }
        m_wake.notify_one();
    }

    // Hands the job to the thread, with a failure it is to report besides its own; false when no
    // thread can be had.
    bool start(SyncJob&& job, const std::optional<StoreError>& failedAlready)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_job && !m_jobRunning; });
        if (!started())
            return false;
        if (failedAlready)
            failed(t_failed, *failedAlready);
        m_job = std::move(job);
        m_jobFailed = t_failed;
        m_wake.notify_one();
        return true;
    }

    // Waits for the syncs under way; the first failure of this thread's since the last call.
    std::optional<StoreError> settle()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_fd < 0 && !m_job && !m_jobRunning; });
        m_since = 0;
        return std::exchange(*t_failed, std::nullopt);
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
            // No thread to be had: the callers' syncs do the whole work, as they would anyway.
        }
        return m_running;
    }

    // Under m_mutex.
    static void failed(const FailureSlot& of, const StoreError& e)
    {
        if (!*of)
            *of = e;
    }

    [[noreturn]] void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_fd >= 0 || m_job; });
            if (m_job) {
                const SyncJob job = std::move(*m_job);
                const FailureSlot of = std::exchange(m_jobFailed, nullptr);
                m_job.reset();
                m_jobRunning = true;
                lock.unlock();
                const std::optional<StoreError> err = runJob(job, of);
                lock.lock();
                if (err)
                    failed(of, *err);
                m_jobRunning = false;
            } else {
                const int fd = m_fd; // kept while the sync is under way: no other is started meanwhile
                lock.unlock();
                // A syncfs reaches no FUSE server or share: there the file that crossed the mark
                // goes alone, and the caller's sync of each file does the rest. Where it flushes
                // no disk cache, the caller's sync flushes what it wrote.
                const bool whole = onLocalDisk(fd);
                const int err = (whole ? ::syncfs(fd) : ::fdatasync(fd)) == 0 ? 0 : errno;
                struct stat st;
                lock.lock();
                if (err) {
                    const StoreError e = linesError(m_name, err);
                    failed(m_fdFailed, e);
                    if (whole && ::fstat(fd, &st) == 0)
                        failedWhole(quint64(st.st_dev), e, m_fdFailed);
                }
                ::close(fd);
                m_fd = -1;
                m_fdFailed.reset();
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
    FailureSlot m_fdFailed; // of the thread that wrote m_fd's file
    std::optional<SyncJob> m_job;
    FailureSlot m_jobFailed; // of the thread that started m_job
    bool m_jobRunning = false;
};

// Never destroyed: its thread waits on it until the process ends.
BackgroundSync& background()
{
    static BackgroundSync* const sync = new BackgroundSync;
    return *sync;
}

// The tickets of the syncs started, and what settling them found. Only the thread that started
// the syncs under way settles them: the outcome of a ticket is known on that thread alone.
struct Tickets {
    std::mutex mutex;
    quint64 issued = 0;
    quint64 settled = 0;          // every ticket up to it ended and was settled
    quint64 failedFrom = 1, failedTo = 0; // those the last failure thrown covered
    std::optional<std::thread::id> owner; // the thread of the tickets not yet settled
};
Tickets g_tickets;

// Throws when another thread than the one that started the syncs under way would settle them:
// their outcome, and the failures met, belong to it.
void checkThread(Tickets& t)
{
    if (t.owner && *t.owner != std::this_thread::get_id())
        throw std::logic_error("store syncs are settled on the thread that started them");
}

} // namespace

void countOpen()
{
    g_opened.fetch_add(1, std::memory_order_relaxed);
}

qint64 filesOpened()
{
    return g_opened.load(std::memory_order_relaxed);
}

void noteFoldersMade(const QList<QByteArray>& madeIn, quint64 dev)
{
    for (const QByteArray& dir : madeIn)
        noteOn(dev, dir);
}

void noteWritten(quint64& noted, quint64 dev, const QByteArray& name)
{
    // Another thread's startSync since only notes the file once more.
    const quint64 round = g_syncRound.load(std::memory_order_acquire);
    if (noted == round)
        return;
    noted = round;
    noteOn(dev, name);
}

void noteBytesWritten(qint64 n, int fd, const QByteArray& name)
{
    background().written(n, fd, name);
}

void RenamedFolders::add(const QByteArray& file)
{
    m_dirs[folderOfPath(file)].insert(file);
}

void RenamedFolders::sync()
{
    if (std::optional<StoreError> failed = runJob({{}, take()}, t_failed))
        throw *failed;
}

quint64 startSync(RenamedFolders* renamed)
{
    Tickets& t = g_tickets;
    {
        const std::lock_guard<std::mutex> guard(t.mutex);
        checkThread(t);
    }
    if ((!renamed || renamed->empty()) && t_written.isEmpty())
        return t_lastTicket;
    // One sync at a time: the one under way is settled first.
    finishSync();
    SyncJob job;
    job.written.swap(t_written);
    const std::optional<StoreError> others = othersWholeFailure();
    g_syncRound.fetch_add(1, std::memory_order_release);
    if (renamed)
        job.renamed = renamed->take();
    quint64 ticket;
    {
        const std::lock_guard<std::mutex> guard(t.mutex);
        ticket = t_lastTicket = ++t.issued;
        t.owner = std::this_thread::get_id();
    }
    if (!background().start(std::move(job), others)) {
        std::optional<StoreError> failed = runJob(job, t_failed);
        if (!failed)
            failed = others;
        if (failed) {
            const std::lock_guard<std::mutex> guard(t.mutex);
            t.failedFrom = t.failedTo = t.settled = ticket;
            t.owner.reset();
            throw *failed;
        }
    }
    return ticket;
}

void finishSync()
{
    Tickets& t = g_tickets;
    {
        const std::lock_guard<std::mutex> guard(t.mutex);
        checkThread(t);
    }
    const std::optional<StoreError> failed = background().settle();
    const std::lock_guard<std::mutex> guard(t.mutex);
    if (failed) {
        t.failedFrom = t.settled + 1;
        t.failedTo = t.issued;
    }
    t.settled = t.issued;
    t.owner.reset();
    if (failed)
        throw *failed;
}

std::optional<bool> syncOutcome(quint64 ticket)
{
    const std::lock_guard<std::mutex> guard(g_tickets.mutex);
    if (ticket > g_tickets.settled)
        return std::nullopt;
    return ticket < g_tickets.failedFrom || ticket > g_tickets.failedTo;
}

void setEarlySyncBytes(qint64 bytes)
{
    background().every.store(bytes);
}

QString linesSyncReason(int err)
{
    return QStringLiteral("ディスクに書き込めないため、書き込んだ行が残らないことがあります（%1）").arg(sysReason(err));
}

} // namespace storeio
