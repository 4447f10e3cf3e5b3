#include "store/filelist.h"

#include "platform/heldfolder.h"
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

// Lists one folder (and with recursive its sub-folders); false at the first that cannot be opened
// or read, which `failure` names. A folder that is not there is an empty one.
bool listFolder(const QString& folder, const QString& mask, bool recursive, QStringList& out, ListFailure& failure)
{
    struct Entry {
        QString key, name;
        bool dir;
    };
    QList<Entry> entries;
    const auto failed = [&](int err) {
        failure = {folder, err};
        return false;
    };
    // Listed through the anchored data folder where it lies in it, as its files are written.
    DIR* d = heldfolder::openDir(QFile::encodeName(folder));
    if (!d)
        return errno == ENOENT || failed(errno);
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) {
            int err = errno;
            if (!err && listFault())
                err = listFault()(folder);
            ::closedir(d);
            if (err)
                return failed(err);
            break;
        }
        const QByteArrayView raw(e->d_name);
        if (raw == "." || raw == "..")
            continue;
        const QString name = QFile::decodeName(e->d_name);
        if (!matchFileMask(name, mask))
            continue;
        bool dir = e->d_type == DT_DIR;
        struct stat st;
        if ((e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) && ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0)
            dir = S_ISDIR(st.st_mode);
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

} // namespace

bool Get_FileList(const QString& Folder, QStringList& List, const QString& Mask, bool Recursive,
                  ListFailure& Failure)
{
    List.clear();
    Failure = {};
    QString folder = Folder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return listFolder(folder, Mask, Recursive, List, Failure);
}

void Get_FileList(const QString& Folder, QStringList& List, const QString& Mask, bool Recursive)
{
    ListFailure ignored;
    Get_FileList(Folder, List, Mask, Recursive, ignored);
}

QStringList listStoreFiles(const QString& Folder, const QString& Mask, bool Recursive)
{
    QStringList files;
    ListFailure failure;
    if (!Get_FileList(Folder, files, Mask, Recursive, failure)) {
        storeprogress::checkGone(failure.folder, failure.err);
        throw StoreError(failure.folder, QStringLiteral("フォルダーの中身を読み込めません（%1）").arg(sysReason(failure.err)));
    }
    return files;
}

void setListFault(ListFault fault)
{
    listFault() = std::move(fault);
}
