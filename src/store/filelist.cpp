#include "store/filelist.h"

#include "platform/heldfolder.h"

#include <QFile>

#include <algorithm>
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

void listFolder(const QString& folder, const QString& mask, bool recursive, QStringList& out)
{
    struct Entry {
        QString key, name;
        bool dir;
    };
    QList<Entry> entries;
    // Listed through the anchored data folder where it lies in it, as its files are written.
    DIR* d = heldfolder::openDir(QFile::encodeName(folder));
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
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
    ::closedir(d);
    // Names that differ only in case (possible here, not on Windows) keep a fixed order too.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.name < b.name;
    });
    for (const Entry& e : std::as_const(entries)) {
        if (!e.dir)
            out.append(folder + e.name);
        else if (recursive)
            listFolder(folder + e.name + u'/', mask, recursive, out);
    }
}

} // namespace

void Get_FileList(const QString& Folder, QStringList& List, const QString& Mask, bool Recursive)
{
    List.clear();
    QString folder = Folder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    listFolder(folder, Mask, Recursive, List);
}
