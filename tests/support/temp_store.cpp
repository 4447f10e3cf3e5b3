#include "temp_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Gives the owner every right on the folders below `dir` that a test took them from (a folder of
// mode 333 or 555), so that they can be removed by a user who is not root.
void giveRightsBack(const QByteArray& dir)
{
    struct stat st {};
    if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    if ((st.st_mode & S_IRWXU) != S_IRWXU)
        ::chmod(dir.constData(), st.st_mode | S_IRWXU);
    DIR* d = ::opendir(dir.constData());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != ".." && (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN))
            giveRightsBack(dir + '/' + name);
    }
    ::closedir(d);
}

} // namespace

TempDir::TempDir() : m_path(m_dir.path() + QLatin1Char('/')) {}

TempDir::TempDir(const QString& base) : m_dir(base + QStringLiteral("/qv-XXXXXX")), m_path(m_dir.path() + QLatin1Char('/')) {}

QString memoryFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

TempDir::~TempDir()
{
    if (!m_path.isEmpty())
        giveRightsBack(QFile::encodeName(m_path));
}

TempDir& TempDir::operator=(TempDir&& other) noexcept
{
    if (!m_path.isEmpty())
        giveRightsBack(QFile::encodeName(m_path));
    m_dir = std::move(other.m_dir);
    m_path = std::exchange(other.m_path, QString());
    return *this;
}

QByteArray readFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
