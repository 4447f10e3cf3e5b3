#include "store/storefile.h"

#include "platform/cp932.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

StoreError::StoreError(const QString& path, const QString& what)
    : std::runtime_error((what + QStringLiteral(": ") + path).toStdString()), m_path(path), m_message(what)
{
}

namespace {

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Maps `size` bytes of an open file read-only; null for an empty file.
void* mapFile(int fd, qint64 size, const QString& path)
{
    if (size <= 0)
        return nullptr;
    void* m = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    if (m == MAP_FAILED)
        throw StoreError(path, QStringLiteral("cannot read file (%1)").arg(errnoText()));
    return m;
}

struct Unmap {
    void* p;
    size_t n;
    ~Unmap()
    {
        if (p)
            ::munmap(p, n);
    }
};

// An open store file, closed on every path. Opened without sharing: another writer of ours
// holding the file makes the open fail instead of interleaving.
class FileHandle {
public:
    FileHandle(const QString& path, int flags) : m_path(path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0644);
        if (m_fd < 0)
            throw StoreError(path, QStringLiteral("cannot open file (%1)").arg(errnoText()));
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const QString why = errno == EWOULDBLOCK ? QStringLiteral("file is in use") : errnoText();
            ::close(m_fd);
            m_fd = -1;
            throw StoreError(path, QStringLiteral("cannot lock file (%1)").arg(why));
        }
    }
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    qint64 size() const
    {
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            throw StoreError(m_path, QStringLiteral("cannot read file (%1)").arg(errnoText()));
        return st.st_size;
    }
    int fd() const { return m_fd; }
    void writeAt(const QByteArray& data, qint64 off) const
    {
        qint64 done = 0;
        while (done < data.size()) {
            const ssize_t w = ::pwrite(m_fd, data.constData() + done, static_cast<size_t>(data.size() - done), off + done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                throw StoreError(m_path, QStringLiteral("cannot write file (%1)").arg(errnoText()));
            done += w;
        }
    }
    void truncate(qint64 len) const
    {
        if (::ftruncate(m_fd, len) != 0)
            throw StoreError(m_path, QStringLiteral("cannot write file (%1)").arg(errnoText()));
    }

private:
    QString m_path;
    int m_fd = -1;
};

// Makes the folder of `path` when missing; true when it was missing (the file then counts as absent).
bool ensureFolder(const QString& path)
{
    const QString dir = QFileInfo(path).path();
    if (QFileInfo::exists(dir))
        return false;
    if (!QDir().mkpath(dir))
        throw StoreError(dir, QStringLiteral("cannot create folder"));
    return true;
}

bool sameKey(const char* a, const char* b, const KeyFields& key)
{
    for (const Field& f : key) {
        if (std::memcmp(a + f.pos - 1, b + f.pos - 1, static_cast<size_t>(f.width)) != 0)
            return false;
    }
    return true;
}

WriteResult createWith(const QString& path, const QByteArray& line)
{
    FileHandle fh(path, O_RDWR | O_CREAT | O_TRUNC);
    fh.writeAt(line, 0);
    return WriteResult::Created;
}

} // namespace

WriteResult writeStoreLine(const QString& path, const QByteArray& line, const KeyFields& key, const MergeFn& merge)
{
    if (ensureFolder(path) || !QFileInfo::exists(path))
        return createWith(path, line);
    FileHandle fh(path, O_RDWR);
    const qint64 size = fh.size();
    const Unmap view{mapFile(fh.fd(), size, path), static_cast<size_t>(size)};
    const char* contents = static_cast<const char*>(view.p);
    const qint64 len = line.size();
    const qint64 full = size - size % len;
    for (qint64 off = 0; off < full; off += len) {
        const char* stored = contents + off;
        if (!sameKey(stored, line.constData(), key))
            continue;
        if (merge) {
            QByteArray merged = line;
            if (!merge(stored, merged))
                return WriteResult::Kept;
            fh.writeAt(merged, off);
        } else {
            fh.writeAt(line, off);
        }
        return WriteResult::Replaced;
    }
    if (full != size)
        fh.truncate(full);
    fh.writeAt(line, full);
    return WriteResult::Appended;
}

WriteResult appendStoreLine(const QString& path, const QByteArray& line)
{
    if (ensureFolder(path) || !QFileInfo::exists(path))
        return createWith(path, line);
    FileHandle fh(path, O_RDWR);
    const qint64 size = fh.size();
    const qint64 full = size - size % line.size();
    if (full != size)
        fh.truncate(full);
    fh.writeAt(line, full);
    return WriteResult::Appended;
}

QByteArray readStoreFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QByteArray();
        throw StoreError(path, QStringLiteral("cannot open file (%1)").arg(errnoText()));
    }
    QByteArray buf;
    struct stat st;
    if (::fstat(fd, &st) == 0)
        buf.reserve(st.st_size);
    char chunk[1 << 16];
    for (;;) {
        const ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            const QString why = errnoText();
            ::close(fd);
            throw StoreError(path, QStringLiteral("cannot read file (%1)").arg(why));
        }
        if (r == 0)
            break;
        buf.append(chunk, r);
    }
    ::close(fd);
    return buf;
}

bool keyEquals(const char* line, qsizetype n, const KeyFields& fields, const QByteArray& key)
{
    qsizetype at = 0;
    for (const Field& f : fields) {
        // A field beyond the line's end is cut short, as the reader cuts it.
        const qsizetype start = f.pos - 1;
        const qsizetype w = start >= n ? 0 : qMin<qsizetype>(f.width, n - start);
        if (at + w > key.size() || std::memcmp(line + start, key.constData() + at, static_cast<size_t>(w)) != 0)
            return false;
        at += w;
    }
    return at == key.size();
}

StoreFileView::StoreFileView(const QString& path)
{
    if (path.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        throw StoreError(path, QStringLiteral("cannot open file (%1)").arg(errnoText()));
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const QString why = errnoText();
        ::close(fd);
        throw StoreError(path, QStringLiteral("cannot read file (%1)").arg(why));
    }
    try {
        m_map = mapFile(fd, st.st_size, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd); // the mapping stays valid without the descriptor
    m_data = static_cast<const char*>(m_map);
    m_size = m_map ? st.st_size : 0;
}

StoreFileView::~StoreFileView()
{
    if (m_map)
        ::munmap(m_map, static_cast<size_t>(m_size));
}

QByteArray findStoreLine(const QString& path, int lineLen, const KeyFields& fields, const QByteArray& key)
{
    const StoreFileView view(path);
    return findLine(view.data(), view.size(), lineLen, fields, key);
}

QByteArray findLine(const char* data, qsizetype size, int lineLen, const KeyFields& fields, const QByteArray& key)
{
    QByteArray found;
    forEachLine(data, size, lineLen, [&](const char* p, qsizetype n) {
        if (!keyEquals(p, n, fields, key))
            return true;
        found = QByteArray(p, n);
        return false;
    });
    return found;
}

QByteArray joinKey(std::initializer_list<QString> parts)
{
    QString joined;
    for (const QString& p : parts)
        joined += p;
    return cp932::encode(joined);
}
