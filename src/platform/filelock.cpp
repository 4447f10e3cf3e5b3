#include "platform/filelock.h"

#include "platform/foldersync.h"
#include "platform/heldfolder.h"
#include "platform/sysreason.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<long long> g_tries{0};

int tryLock(int fd)
{
    g_tries.fetch_add(1, std::memory_order_relaxed);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

std::mutex g_placesMutex;
SaveLock::Places g_places;

// Reasons are "<file or folder>: <why>".
QString reasonFor(const QByteArray& what, const QString& why)
{
    return QFile::decodeName(what) + QStringLiteral(": ") + why;
}

const QString kNotOwnFolder = QStringLiteral("自分専用のフォルダーではありません（ほかのユーザーのものかリンクです）");

// Whether dir is a folder of this user's that no one else can write into; a link to one counts
// only when followLink.
bool ownFolder(const QByteArray& dir, bool followLink)
{
    struct stat st;
    const int got = followLink ? ::stat(dir.constData(), &st) : ::lstat(dir.constData(), &st);
    return got == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

// dir made when missing; whether it is then a folder of this user's own (why not, when not).
bool madeOwnFolder(const QByteArray& dir, QString& why)
{
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST) {
        why = reasonFor(dir, sysReason(errno));
        return false;
    }
    if (ownFolder(dir, false))
        return true;
    why = reasonFor(dir, kNotOwnFolder);
    return false;
}

// This user's home as the password database names it: the same for a program started by cron,
// su or a remote shell as for the desktop's, whatever HOME says. Looked up once for each user the
// process runs as: every save looks for a rewrite's record there.
QByteArray userHome()
{
    static std::mutex mutex;
    static uid_t uid = uid_t(-1);
    static QByteArray home;
    const std::lock_guard<std::mutex> guard(mutex);
    if (uid == ::geteuid())
        return home;
    std::vector<char> buf(16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    const bool known = ::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_dir;
    home = known ? QByteArray(pw.pw_dir) : QByteArray();
    uid = ::geteuid();
    return home;
}

// The home as the places say: empty when it is not known.
QByteArray placedHome()
{
    const SaveLock::Places at = SaveLock::places();
    return at.home.isEmpty() ? userHome() : at.home;
}

constexpr char kHomeLocks[] = "/.cache/quorvel-locks";

// The save locks' folder in the system's temporary folder; empty, with `why`, when it does not serve.
QByteArray tempLockFolder(QString& why)
{
    const SaveLock::Places at = SaveLock::places();
    const QByteArray temp = at.temp.isEmpty() ? QByteArray("/tmp") : at.temp;
    const QByteArray dir = temp + "/quorvel-" + QByteArray::number(::geteuid());
    return madeOwnFolder(dir, why) ? dir : QByteArray();
}

// The save locks' folder in the user's home, where the first does not serve: another user may
// have made that one (the temporary folder is everyone's), no one else can make this one. Empty,
// with `why`, when it does not serve either.
QByteArray homeLockFolder(QString& why)
{
    const QByteArray home = placedHome();
    if (home.isEmpty()) {
        why = QStringLiteral("ホームフォルダーがわかりません");
        return QByteArray();
    }
    const QByteArray cache = home + "/.cache";
    if (::mkdir(cache.constData(), 0700) != 0 && errno != EEXIST)
        why = reasonFor(cache, sysReason(errno));
    else if (!ownFolder(cache, true))
        why = reasonFor(cache, kNotOwnFolder);
    else if (const QByteArray dir = home + kHomeLocks; madeOwnFolder(dir, why))
        return dir;
    return QByteArray();
}

constexpr char kLockEnd[] = ".lock";

// The file that carries the lock of the saves of `path` in `dir`, the lock folder.
QByteArray saveLockFile(const QByteArray& dir, const QString& path)
{
    const QFileInfo info(path);
    // A file of the held folder by that folder's path as it was held: the lock stays the store's
    // wherever its path comes to lead.
    QByteArray full = heldfolder::lockPath(path);
    if (full.isEmpty()) {
        QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (folder.isEmpty())
            folder = QDir::cleanPath(info.absolutePath()); // not there (yet)
        full = QFile::encodeName(folder + u'/' + info.fileName());
    }
    // The file's name in plain letters for whoever looks, the whole path's hash to tell them apart.
    QByteArray shown = QFile::encodeName(info.fileName()).left(40);
    for (char& c : shown)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            c = '_';
    const QByteArray hash = QCryptographicHash::hash(full, QCryptographicHash::Sha256).toHex().left(32);
    return dir + '/' + shown + '-' + hash + kLockEnd;
}

// The reasons told so far and the hook that tells the user.
struct Told {
    std::mutex mutex;
    QStringList reasons;
    SaveLock::UnlockedHook hook;
};

Told& told()
{
    static Told t;
    return t;
}

// Opens and locks the lock file `name`, waiting for another holder until `deadline`: its
// descriptor (`st` its status), or -1 with `err`: 0 when the file was replaced meanwhile (take it
// again), EWOULDBLOCK when another program keeps it, else why it cannot be had.
int openLocked(const QByteArray& name, const QDeadlineTimer& deadline, int& err, struct stat& st)
{
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    err = lockExclusive(fd, int(std::max<qint64>(deadline.remainingTime(), 0)));
    if (err == 0 && stillNamed(fd, name.constData(), &st)) {
        ::futimens(fd, nullptr); // in use: no cleaner of old files takes it
        return fd;
    }
    ::close(fd);
    return -1;
}

// The note's record: a file name (at most NAME_MAX bytes) and NULs after it.
constexpr ssize_t kNoteSize = 256;

// The name a record holds; none when anything but NULs follows it.
QByteArray nameIn(const char (&record)[kNoteSize])
{
    const size_t n = ::strnlen(record, kNoteSize);
    for (size_t i = n; i < size_t(kNoteSize); ++i)
        if (record[i] != 0)
            return QByteArray();
    return QByteArray(record, qsizetype(n));
}

// Writes the record of `name` into the lock file fd; false with errno set.
bool writeRecord(int fd, const QByteArray& name)
{
    char record[kNoteSize] = {};
    std::memcpy(record, name.constData(), size_t(std::min<qsizetype>(name.size(), kNoteSize)));
    const ssize_t w = ::pwrite(fd, record, sizeof record, 0);
    if (w >= 0 && w != kNoteSize)
        errno = ENOSPC;
    return w == kNoteSize;
}

} // namespace

bool locksReachEveryComputer(int fd)
{
    return onLocalDisk(fd);
}

int lockExclusive(int fd, int waitMs)
{
    int err = tryLock(fd);
    if (err != EWOULDBLOCK)
        return err;
    const QDeadlineTimer deadline(waitMs);
    // Short pauses first: a glance lets go within microseconds, a real holder takes longer.
    for (int pauseMs = 1; err == EWOULDBLOCK && !deadline.hasExpired(); pauseMs = std::min(pauseMs * 2, 50)) {
        QThread::msleep(std::clamp<qint64>(deadline.remainingTime(), 1, pauseMs));
        err = tryLock(fd);
    }
    return err;
}

long long lockTries()
{
    return g_tries.load(std::memory_order_relaxed);
}

bool stillNamed(int fd, const char* name, struct stat* held)
{
    struct stat own, named;
    struct stat& h = held ? *held : own;
    const heldfolder::At at = heldfolder::at(QByteArray(name));
    return ::fstat(fd, &h) == 0 && h.st_nlink > 0 && ::fstatat(at.fd, at.c(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && named.st_ino == h.st_ino && named.st_dev == h.st_dev;
}

void SaveLock::setPlaces(const Places& places)
{
    const std::lock_guard<std::mutex> guard(g_placesMutex);
    g_places = places;
}

SaveLock::Places SaveLock::places()
{
    const std::lock_guard<std::mutex> guard(g_placesMutex);
    return g_places;
}

void SaveLock::setUnlockedHook(UnlockedHook hook)
{
    Told& t = told();
    const std::lock_guard<std::mutex> guard(t.mutex);
    t.hook = std::move(hook);
}

SaveLock::SaveLock(const QString& path, int noteRefused)
{
    QString firstWhy;
    QByteArray dir = tempLockFolder(firstWhy);
    if (noteRefused && !dir.isEmpty()) {
        firstWhy = reasonFor(dir, sysReason(noteRefused));
        dir.clear();
    }
    bool inTemp = !dir.isEmpty();
    auto toHome = [&] {
        QString secondWhy;
        dir = homeLockFolder(secondWhy);
        inTemp = false;
        if (dir.isEmpty())
            unlocked(firstWhy + QStringLiteral("\r\n") + secondWhy);
        return !dir.isEmpty();
    };
    if (!inTemp && !toHome())
        return;
    const QDeadlineTimer deadline(waitMs.load());
    // The lock files stay: one removed as its holder lets go would let a waiter hold a file that
    // is gone while a newcomer holds a new one, and the newcomers would win every time. A cleaner
    // of old files may still remove one: a waiter then takes the file made since. The reasons
    // name the folder, so that the user is told once whichever file is saved.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = saveLockFile(dir, path);
        int err = 0;
        struct stat st;
        m_fd = openLocked(name, deadline, err, st);
        if (m_fd >= 0 && (err = readNote(st)) != 0 && inTemp) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd >= 0) {
            m_name = name;
            m_inTemp = inTemp;
            return;
        }
        if (err == EWOULDBLOCK)
            break;
        // A lock file the temporary folder cannot give (full, no lock support, a folder or a link
        // in its place): the home's is the one the other programs take then too.
        if (inTemp && err != 0) {
            firstWhy = reasonFor(dir, sysReason(err));
            if (!toHome())
                return;
        } else if (err != 0) {
            unlocked((firstWhy.isEmpty() ? QString() : firstWhy + QStringLiteral("\r\n")) + reasonFor(dir, sysReason(err)));
            return;
        }
    }
    m_refused = true;
    m_error = heldLockReason();
}

int SaveLock::readNote(const struct stat& file)
{
    // The note is written only into a lock file of a save's making: never through a hard link
    // into a file of the user's that was put in its place.
    m_notes = locksReachEveryComputer(m_fd) && S_ISREG(file.st_mode) && file.st_nlink == 1
        && file.st_uid == ::geteuid();
    if (!m_notes)
        return 0;
    char record[kNoteSize] = {};
    const ssize_t n = ::pread(m_fd, record, sizeof record, 0);
    // A new lock file (or an earlier version's, with a shorter note) gets its record now, so that
    // every note after is written over bytes the file holds already.
    if (n == kNoteSize || (n >= 0 && writeRecord(m_fd, QByteArray(record, n)))) {
        m_note = nameIn(record);
        return 0;
    }
    m_notes = false;
    return n >= 0 && (errno == ENOSPC || errno == EDQUOT) ? errno : 0;
}

bool SaveLock::setNote(const QByteArray& note)
{
    if (!m_notes || writeRecord(m_fd, note))
        return true;
    // A full copy-on-write disk needs new room even to write over the record. In the home the
    // lock stays, without notes, as where its record cannot be made.
    if (m_inTemp || (errno != ENOSPC && errno != EDQUOT))
        return false;
    m_notes = false;
    return true;
}

QByteArray SaveLock::rewriteBase(bool make) const
{
    if (!m_notes)
        return QByteArray();
    QByteArray dir;
    if (make) {
        QString why;
        dir = homeLockFolder(why);
    } else if (const QByteArray home = placedHome(); !home.isEmpty()) {
        dir = home + kHomeLocks;
    }
    const QByteArray lockName = m_name.mid(m_name.lastIndexOf('/') + 1);
    return dir.isEmpty() ? QByteArray() : dir + '/' + lockName.chopped(int(std::strlen(kLockEnd)));
}

void SaveLock::unlocked(const QString& why)
{
    m_error = why;
    Told& t = told();
    UnlockedHook hook;
    {
        const std::lock_guard<std::mutex> guard(t.mutex);
        if (t.reasons.contains(why))
            return;
        t.reasons.append(why);
        hook = t.hook;
    }
    qWarning("saving without a lock: %s", qPrintable(why));
    if (hook)
        hook(why);
}

SaveLock::~SaveLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}
