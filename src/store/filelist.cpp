#include "store/filelist.h"

#include "platform/heldfolder.h"
#include "platform/mounts.h"
#include "platform/sysreason.h"
#include "store/progress.h"
#include "store/storeerror.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file system compares names by their upper-case forms, code unit by code unit.
QString upperKey(const QString& name)
{
    QString k = name;
    for (QChar& c : k)
        c = c.toUpper();
    return k;
}

bool wildMatch(const QChar* n, const QChar* nEnd, const QChar* m, const QChar* mEnd)
{
    // Greedy match with one backtrack point for the last "*" seen.
    const QChar* starM = nullptr;
    const QChar* starN = nullptr;
    while (n < nEnd) {
        if (m < mEnd && *m == u'*') {
            starM = ++m;
            starN = n;
        } else if (m < mEnd && (*m == u'?' || m->toUpper() == n->toUpper())) {
            ++m;
            ++n;
        } else if (starM) {
            m = starM;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mEnd && *m == u'*')
        ++m;
    return m == mEnd;
}

bool matchFileMask(QStringView name, QStringView mask)
{
    if (mask.isEmpty() || mask == u"*.*")
        return true;
    return wildMatch(name.begin(), name.end(), mask.begin(), mask.end());
}

ListFault& listFault()
{
    static ListFault fault;
    return fault;
}

// Whether a symbolic link lies on the path of `folder` (below the held folder where it lies in
// it), up to a part that is not there; the first that leads nowhere goes to `dangling` when
// given (a disk not mounted: the folder it led to went with it).
bool linksOnPath(const QString& folder, QString* dangling)
{
    const QByteArray path = QFile::encodeName(folder);
    const heldfolder::At a = heldfolder::at(path);
    bool found = false;
    struct stat st;
    for (qsizetype end = a.name.indexOf('/', 1);; end = a.name.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? a.name : a.name.left(end);
        if (::fstatat(a.fd, part.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return found;
        if (S_ISLNK(st.st_mode)) {
            if (!dangling)
                return true;
            found = true;
            if (::fstatat(a.fd, part.constData(), &st, 0) != 0 && errno == ENOENT) {
                *dangling = QFile::decodeName(path.left(path.size() - a.name.size() + part.size()));
                return true;
            }
        }
        if (end < 0 || end + 1 >= a.name.size())
            return found;
    }
}

// Why the folder d, open at `folder` and holding no entry at all, is no folder of the store but
// where a disk is not mounted, as the start judges a data folder: a point the file system table
// names with nothing mounted there (kNotMounted), or a folder reached through a link that this
// user may not write to, as a mount point is (kEmptyMountPoint); else 0.
int emptyReason(DIR* d, const QString& folder)
{
    const QString planned = mounts::plannedPointOf(folder);
    if (!planned.isEmpty() && !mounts::isMounted(planned))
        return kNotMounted;
    if (::faccessat(::dirfd(d), ".", W_OK, 0) != 0 && linksOnPath(folder, nullptr))
        return kEmptyMountPoint;
    return 0;
}

// Lists one folder (and with recursive its sub-folders). False at the first folder whose entries
// cannot be known: one that cannot be opened or read, one whose path holds a link that leads
// nowhere, or an empty one where a disk is not mounted (emptyReason); `failure` names it. A folder
// that is not there is an empty one. An entry that cannot be followed (a link that leads nowhere)
// is noted in `failure` too, and the walk goes on with it as a file. Without `failure` (the
// windows that only show) a folder is listed as far as it can be, with no look beyond it.
bool listFolder(const QString& folder, const QString& mask, bool recursive, QStringList& out, ListFailure* failure)
{
    struct Entry {
        QString key, name;
        bool dir;
    };
    QList<Entry> entries;
    const auto noted = [&](const QString& at, int err) {
        if (failure && !failure->err)
            *failure = {at, err};
        return false;
    };
    // Listed through the anchored data folder where it lies in it, as its files are written.
    DIR* d = heldfolder::openDir(QFile::encodeName(folder));
    if (!d) {
        if (errno != ENOENT)
            return noted(folder, errno);
        QString dangling;
        return !failure || !linksOnPath(folder, &dangling) || dangling.isEmpty() || noted(dangling, kDanglingLink);
    }
    bool any = false;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) {
            int err = errno;
            if (!err && listFault())
                err = listFault()(folder);
            if (!err && !any && failure)
                err = emptyReason(d, folder);
            ::closedir(d);
            if (err)
                return noted(folder, err);
            break;
        }
        const QByteArrayView raw(e->d_name);
        if (raw == "." || raw == "..")
            continue;
        any = true;
        const QString name = QFile::decodeName(e->d_name);
        if (!matchFileMask(name, mask))
            continue;
        bool dir = e->d_type == DT_DIR;
        struct stat st;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            if (::fstatat(::dirfd(d), e->d_name, &st, 0) == 0) {
                dir = S_ISDIR(st.st_mode);
            } else if (failure) {
                // ENOENT is a link that leads nowhere, or an entry removed meanwhile.
                const int err = errno;
                if (err != ENOENT)
                    noted(folder + name, err);
                else if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                    noted(folder + name, kDanglingLink);
            }
        }
        entries.append({upperKey(name), name, dir});
    }
    // Names that differ only in case (possible here, not on Windows) keep a fixed order too.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.name < b.name;
    });
    for (const Entry& e : std::as_const(entries)) {
        if (!e.dir)
            out.append(folder + e.name);
        else if (recursive && !listFolder(folder + e.name + u'/', mask, recursive, out, failure))
            return false;
    }
    return true;
}

bool listFrom(const QString& Folder, QStringList& List, const QString& Mask, bool Recursive, ListFailure* failure)
{
    List.clear();
    QString folder = Folder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return listFolder(folder, Mask, Recursive, List, failure);
}

} // namespace

bool Get_FileList(const QString& Folder, QStringList& List, const QString& Mask, bool Recursive,
                  ListFailure& Failure)
{
    Failure = {};
    return listFrom(Folder, List, Mask, Recursive, &Failure) && !Failure.err;
}

void Get_FileList(const QString& Folder, QStringList& List, const QString& Mask, bool Recursive)
{
    listFrom(Folder, List, Mask, Recursive, nullptr);
}

QStringList listStoreFiles(const QString& Folder, const QString& Mask, bool Recursive)
{
    QStringList files;
    ListFailure failure;
    if (!Get_FileList(Folder, files, Mask, Recursive, failure)) {
        storeprogress::checkGone(failure.folder, failure.err);
        QString why = sysReason(failure.err);
        // A record folder put on another disk on purpose, that disk not there: what to do.
        if (failure.err == kDanglingLink || failure.err == kNotMounted || failure.err == kEmptyMountPoint)
            why += QStringLiteral("。ディスクを接続してマウントしてから、もう一度実行してください");
        throw StoreError(failure.folder, QStringLiteral("フォルダーの中身を読み込めません（%1）").arg(why));
    }
    return files;
}

void setListFault(ListFault fault)
{
    listFault() = std::move(fault);
}
