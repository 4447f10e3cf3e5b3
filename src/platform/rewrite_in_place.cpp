#include "platform/rewrite_in_place.h"

#include "platform/filelock.h"
#include "platform/foldersync.h"
#include "platform/heldfolder.h"
#include "platform/savefile_io.h"
#include "platform/sysreason.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using saveio::readWhole;
using saveio::saveFailed;
using saveio::syncedAsItIs;
using saveio::writeAt;

namespace {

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

// What a rewrite in place leaves to undo a damage, named for its file (SaveLock::rewriteBase):
// the copy, the older text alone, which the user can take as it is; then the record, which makes
// the copy count: a line with the older and the new text's sizes and hashes, the device and
// inode of the file and the computer that made it, then the new text. Both are made new and are
// on the disk before the rewrite, and removed, on the disk too, once it is over.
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
    QByteArray bytes;   // what an Ours holds
    struct stat st {}; // and its status
};

// Reads the file `path` of the lock folder where it is a regular file of this user's that no
// other name links to, of at most `most` bytes (Ours). A link is not followed and a FIFO not
// waited on: Foreign, as anything else a save does not make, another user's too (which this one
// may not even open). Unread: it cannot be read now.
Found findKept(const QByteArray& path, qint64 most)
{
    Found f;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        const bool others = (err == EACCES || err == EPERM) && ::lstat(path.constData(), &f.st) == 0
            && f.st.st_uid != ::geteuid();
        f.kind = err == ENOENT ? Found::Absent
            : err == ELOOP || err == ENXIO || others ? Found::Foreign
                                                      : Found::Unread;
        return f;
    }
    if (::fstat(fd, &f.st) != 0)
        f.kind = Found::Unread;
    else if (!S_ISREG(f.st.st_mode) || f.st.st_nlink != 1 || f.st.st_uid != ::geteuid() || f.st.st_size > most)
        f.kind = Found::Foreign;
    else
        f.kind = readWhole(fd, f.bytes, f.st) ? Found::Ours : Found::Unread;
    ::close(fd);
    return f;
}

// This computer as its records name it, so that another computer that shares the home (a home on
// a network folder) leaves them: the lock keeps out the programs of this computer only. Empty
// where the system names none.
QByteArray thisComputer()
{
    static const QByteArray id = QSysInfo::machineUniqueId().toHex();
    return id;
}

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray recordOf(const QByteArray& old, const QByteArray& data, const struct stat& file)
{
    return QByteArray::number(old.size()) + ' ' + hashOf(old) + ' ' + QByteArray::number(data.size()) + ' '
        + hashOf(data) + ' ' + QByteArray::number(quint64(file.st_dev)) + ' ' + QByteArray::number(quint64(file.st_ino))
        + (thisComputer().isEmpty() ? QByteArray() : ' ' + thisComputer()) + '\n' + data;
}

// A rewrite as its record tells it: the older text's size and hash, the new text, the file's
// inode and the computer (none in an earlier version's record). Not the file's device: a disk in
// another port or a share mounted again has another number. Nor its times: the failed rewrite
// changed them after the record was made.
struct Recorded {
    QByteArray oldSize;
    QByteArray oldHash;
    QByteArray data;
    quint64 ino = 0;
    QByteArray computer;
};

// None when the record is not whole (no first line, or a new text whose size or hash differ).
std::optional<Recorded> readRecorded(const QByteArray& record)
{
    const qsizetype eol = record.indexOf('\n');
    const QList<QByteArray> f = record.left(eol).split(' ');
    if (eol < 0 || f.size() < 6 || f.size() > 7)
        return std::nullopt;
    Recorded r{f[0], f[1], record.mid(eol + 1), 0, f.value(6)};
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

// Cuts the record `record` to nothing on the disk where the lock folder is not on a local file
// system: there a folder's sync may carry no removal (a FUSE server ignores it), and a record a
// power cut brought back whole would put the older text back; one brought back empty is not whole
// and puts nothing back (F3). `emptied`: it was. 0, or the errno.
int emptiedOnDisk(const QByteArray& record, bool& emptied)
{
    emptied = false;
    const int fd = ::open(record.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    struct stat st;
    int err = 0;
    // Only the rewrite's own record: another user's file, or one another name links to, is not cut.
    if (!onLocalFileSystem(fd) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1
        && st.st_uid == ::geteuid()) {
        err = ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0 ? 0 : errno;
        emptied = !err;
    }
    ::close(fd);
    return err;
}

// Removes a rewrite's record, then its copy, on the disk before the save goes on: a record that
// a power cut brought back would put the older text over what was saved since. Where the folder's
// sync may not carry the removal, the record is cut to nothing on the disk first. False, saying
// why, when neither is sure: the copy then stays with its record.
bool removeRewrite(const Rewrite& files, QString* error)
{
    bool emptied = false;
    int err = emptiedOnDisk(files.record, emptied);
    if (!err)
        err = ::unlink(files.record.constData()) == 0 || errno == ENOENT ? 0 : errno;
    if (!err) {
        ::unlink(files.copy.constData());
        err = syncFolder(folderOfPath(files.record));
    }
    // A record cut to nothing on the disk puts nothing back, whatever comes back.
    return !err || emptied
        || saveFailed(error, QStringLiteral("元の内容の控え %1 を消せないため、次の保存で元の内容に戻ることがあります（%2）")
                                 .arg(QFile::decodeName(files.copy), sysReason(err)));
}

// Removes a record that can put nothing back, with its copy, without a word: one that is not
// whole (that rewrite never began, as its record is on the disk before the file's first byte is
// touched), or one without its copy. Where it cannot go now it stays for a later save.
void removeLeftovers(const Rewrite& files)
{
    if (::unlink(files.record.constData()) == 0 || errno == ENOENT)
        ::unlink(files.copy.constData());
}

std::mutex g_noticeMutex;
SaveNotice g_notice;
QList<QByteArray> g_told; // the entries of the lock folder named so far, and the copies kept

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

// Tells `text` about the entry `path` of the lock folder, once in a process.
void tellOnce(const QByteArray& path, const QString& text)
{
    {
        const std::lock_guard<std::mutex> guard(g_noticeMutex);
        if (g_told.contains(path))
            return;
        g_told.append(path);
    }
    tell(text);
}

// Names an entry of the lock folder that a save did not make, which it leaves.
void tellForeign(const QByteArray& path)
{
    tellOnce(path, QStringLiteral("%1 は保存で作られたファイルではないため、そのままにしてあります").arg(QFile::decodeName(path)));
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

// The names a copy is kept under: "<base>-<the rewrite's time in UTC>Z.old", then "-2", "-3" ...
// for rewrites within one second. Made from the record (its time), not the clock, and the same in
// every time zone, so that the next save finds a copy kept by a save killed before it named it.
// earlier: the name an earlier version gave, by the local time.
constexpr int kMostKeptNames = 100;

QByteArray keptName(const Rewrite& files, const struct stat& record, int n, bool earlier = false)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(record.st_mtim.tv_sec, earlier ? Qt::LocalTime : Qt::UTC);
    const QByteArray stamp = at.toString(QStringLiteral("yyyyMMdd-HHmmss")).toLatin1() + (earlier ? "" : "Z");
    return files.copy.chopped(4) + '-' + stamp + (n > 1 ? '-' + QByteArray::number(n) : QByteArray()) + ".old";
}

// The rename of a copy to `kept` on the disk: the lock folder synced, and where that is not on a
// local disk, the copy too under its new name (no FUSE server gets a folder's sync, and a file
// system that logs per file keeps a rename with its file). 0, or the errno.
int keptOnDisk(const QByteArray& kept)
{
    const int fd = ::open(kept.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno;
    const int err = onLocalFileSystem(fd) || ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err ? err : syncFolder(folderOfPath(kept));
}

// Names the copy kept as `kept` (whole: it holds the older text; else it does not match its
// record), once in a process, and then removes its record: a save killed before the removal leaves
// the record, by which the next save finds the copy and names it. A record that cannot be removed
// now stays for a later save: with its copy gone from its name it can put nothing back.
bool copyNamed(const Rewrite& files, const QByteArray& target, const QByteArray& kept, bool whole)
{
    const QString file = QFile::decodeName(target);
    tellOnce(kept, whole ? QStringLiteral("%1 は書き換えに失敗したあとで変更されていたため、元の内容に戻していません。"
                                          "書き換える前の内容は %2 に残してあります")
                               .arg(file, QFile::decodeName(kept))
                         : QStringLiteral("%1 を書き換える前の内容の控えが壊れているため、元の内容に戻していません。"
                                          "控えは %2 に残してあります")
                               .arg(file, QFile::decodeName(kept)));
    if (::unlink(files.record.constData()) == 0)
        syncFolder(folderOfPath(files.record));
    return true;
}

// The refusal of a save whose copy `copy` (whole, or not matching its record) cannot be kept:
// the lock folder's disk refused with err.
bool cannotKeep(const QByteArray& target, const QByteArray& copy, bool whole, int err, QString* error)
{
    const QString file = QFile::decodeName(target);
    return saveFailed(error, (whole ? QStringLiteral("%1 は書き換えに失敗したあとで変更されていますが、書き換える前の内容の控え %2 "
                                                     "を残せないため保存できません（%3）")
                                    : QStringLiteral("%1 を書き換える前の内容の控え %2 は壊れていますが、"
                                                     "残せないため保存できません（%3）"))
                                 .arg(file, QFile::decodeName(copy), inLockFolder(copy, err)));
}

// Step F7: keeps the copy of a rewrite as the user's, under a name of its own that no other file
// had, on the disk, before its record goes (copyNamed): a copy whose file changed since (whole),
// or one that does not match its record (damaged, or edited by hand), which is put back over
// nothing. False, naming the file and the copy where it is, when that cannot be done: the record
// then stays for a later save.
bool keepCopy(const Rewrite& files, const struct stat& record, const QByteArray& target, bool whole, QString* error)
{
    QByteArray kept;
    int err = EEXIST;
    for (int n = 1; err == EEXIST && n <= kMostKeptNames; ++n) {
        kept = keptName(files, record, n);
        err = renameFresh(files.copy, kept);
    }
    const QByteArray copy = err ? files.copy : kept;
    if (!err)
        err = keptOnDisk(kept);
    return err ? cannotKeep(target, copy, whole, err, error) : copyNamed(files, target, kept, whole);
}

// Step F5: a whole record whose copy is gone from its name, as a save killed while it kept the
// copy leaves it (the copy under a name the record's time gives: the last of those there that a
// save could have made, as names are taken in turn), or as a removal cut off or a hand leaves it
// (no copy there). The first is put on the disk and named, and the record goes; the second goes
// without a word. An entry there that a save did not make is named as such, never as the copy.
bool copyKeptBefore(const Rewrite& files, const Recorded& r, const struct stat& record, const QByteArray& target,
                    QString* error)
{
    // An earlier version's names too, so that a copy it kept is still named.
    for (const bool earlier : {false, true}) {
        for (int n = kMostKeptNames; n >= 1; --n) {
            const QByteArray kept = keptName(files, record, n, earlier);
            const Found copy = findKept(kept, kMostKept);
            if (copy.kind == Found::Foreign)
                tellForeign(kept);
            if (copy.kind == Found::Absent || copy.kind == Found::Foreign)
                continue;
            // One that cannot be read now is left with the record to a later save.
            if (copy.kind == Found::Unread)
                return true;
            // Damaged where it does not match.
            const bool whole = holdsOlder(r, copy.bytes);
            const int err = keptOnDisk(kept);
            return err ? cannotKeep(target, kept, whole, err, error) : copyNamed(files, target, kept, whole);
        }
    }
    removeLeftovers(files);
    return true;
}

// The reason of a rewrite that left the file damaged, naming where its older text is.
QString keptCopyReason(const QString& why, const QByteArray& copy)
{
    return QStringLiteral("%1（元の内容は %2 に残してあり、ファイルがこのままなら次の保存で元に戻します）")
        .arg(why, QFile::decodeName(copy));
}

} // namespace

namespace inplace {

bool rewriteWith(const QByteArray& target, const Make& make, const SaveLock& lock, const QString& noTemp,
                 QString* error, bool keepSame)
{
    // Step R1.
    const QByteArray base = lock.rewriteBase(true);
    if (base.isEmpty())
        return saveFailed(
            error, QStringLiteral("一時ファイルを作れず、元の内容を控える場所もないため保存できません（%1）").arg(noTemp));
    // Step R2.
    const heldfolder::At at = heldfolder::at(target);
    const int fd = ::openat(at.fd, at.c(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    QByteArray old;
    struct stat st;
    if (fd < 0 || !readWhole(fd, old, st)) {
        const int err = fd < 0 ? heldfolder::linkReason(at, errno) : errno;
        if (fd >= 0)
            ::close(fd);
        return saveFailed(error, sysReason(heldfolder::met(target, err)));
    }
    // Step R2: savefile.h's step 4 again, on the bytes read here.
    const std::optional<QByteArray> data = make(old);
    if (!data || (*data == old && !keepSame)) {
        ::close(fd);
        const QString why = data ? syncedAsItIs(target) : QString();
        return why.isEmpty() || saveFailed(error, why);
    }
    const Rewrite files = rewriteFiles(base);
    // Step R3. A copy without a record: a rewrite killed before it made its record never began (or
    // one from before removed its record first). A record left there keeps it, and its name
    // refuses the rewrite.
    struct stat recordThere;
    const bool recordLeft = ::lstat(files.record.constData(), &recordThere) == 0;
    if (!recordLeft) {
        const Found lone = findKept(files.copy, kMostKept);
        if (lone.kind == Found::Ours)
            ::unlink(files.copy.constData());
        else if (lone.kind == Found::Foreign)
            tellForeign(files.copy);
    }
    // Step R4; a text the next save could not read back is not rewritten (R3).
    bool copyMade = false;
    bool recordMade = false;
    const bool fits = old.size() <= kMostKept && data->size() <= kMostKept;
    if (recordLeft || !fits || !writeNewFile(files.copy, old, copyMade)
        || !writeNewFile(files.record, recordOf(old, *data, st), recordMade)) {
        const int err = recordLeft ? EEXIST : fits ? errno : EFBIG;
        ::close(fd);
        if (recordMade)
            ::unlink(files.record.constData());
        if (copyMade)
            ::unlink(files.copy.constData());
        // A name taken by an entry that is not this rewrite's is named itself.
        const QByteArray taken = recordLeft || copyMade ? files.record : files.copy;
        return saveFailed(error, QStringLiteral("元の内容を控えられないため保存できません（%1）")
                                     .arg(!fits ? sysReason(err)
                                              : err == EEXIST ? QFile::decodeName(taken) + QStringLiteral(": ") + sysReason(err)
                                                              : inLockFolder(files.copy, err)));
    }
    // Step R5: failed, the old text goes back; where even that fails the copy stays, recorded.
    const bool ok = overwrite(fd, *data, old.size());
    const int err = ok ? 0 : heldfolder::met(target, errno);
    const bool whole = ok || overwrite(fd, old, data->size());
    ::close(fd); // synced: nothing is left for the close to report
    if (!whole)
        return saveFailed(error, keptCopyReason(sysReason(err), files.copy));
    // Step R6.
    return removeRewrite(files, error) && (ok || saveFailed(error, sysReason(err)));
}

bool putBackCopy(const QByteArray& target, const SaveLock& lock, QString* error)
{
    const QByteArray base = lock.rewriteBase();
    if (base.isEmpty())
        return true;
    const Rewrite files = rewriteFiles(base);
    // Step F1.
    const Found record = findKept(files.record, kMostKept + kRecordHead);
    if (record.kind == Found::Absent)
        return true;
    // Step F2.
    const Found copy = findKept(files.copy, kMostKept);
    bool left = false;
    for (const auto& [found, path] : {std::pair(&record, files.record), std::pair(&copy, files.copy)}) {
        if (found->kind == Found::Foreign)
            tellForeign(path);
        left = left || found->kind == Found::Foreign || found->kind == Found::Unread;
    }
    if (left)
        return true;
    // Step F3.
    const std::optional<Recorded> r = readRecorded(record.bytes);
    if (!r) {
        removeLeftovers(files);
        return true;
    }
    // Step F4: another computer's, which a lock here does not keep out, may be rewriting now.
    if (!r->computer.isEmpty() && r->computer != thisComputer()) {
        tellOnce(files.record, QStringLiteral("%1 はほかのコンピューターの保存が残したものなので、そのままにしてあります")
                                   .arg(QFile::decodeName(files.record)));
        return true;
    }
    // Step F5.
    if (copy.kind == Found::Absent)
        return copyKeptBefore(files, *r, record.st, target, error);
    // Step F6.
    const heldfolder::At at = heldfolder::at(target);
    const int fd = ::openat(at.fd, at.c(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    QByteArray now;
    struct stat st;
    if (fd < 0 || !readWhole(fd, now, st)) {
        if (fd >= 0)
            ::close(fd);
        return true;
    }
    // A copy that does not match its record puts nothing back: the file is not judged by it.
    const bool whole = holdsOlder(*r, copy.bytes);
    const bool broken = whole && quint64(st.st_ino) == r->ino && brokenRewrite(now, copy.bytes, r->data);
    const bool back = broken && overwrite(fd, copy.bytes, now.size());
    const int err = errno;
    ::close(fd);
    if (broken && !back)
        return saveFailed(error, keptCopyReason(sysReason(err), files.copy));
    // Step F7 where it is not put back.
    return broken ? removeRewrite(files, error) : keepCopy(files, record.st, target, whole, error);
}

} // namespace inplace

bool rewriteInPlace(const QString& path, const QByteArray& data, QString* error)
{
    const SaveLock lock(path);
    if (lock.refused())
        return saveFailed(error, lock.error());
    const QByteArray target = QFile::encodeName(path);
    // Steps 1 and 2 of savefile.h, then R1-R6.
    return inplace::putBackCopy(target, lock, error)
        && inplace::rewriteWith(target, [&data](const QByteArray&) { return data; }, lock, sysReason(EACCES), error);
}

void setSaveNoticeHook(SaveNotice hook)
{
    const std::lock_guard<std::mutex> guard(g_noticeMutex);
    g_notice = std::move(hook);
}
