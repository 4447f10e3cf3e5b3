#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeWhole(int fd, const QByteArray& data)
{
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t w = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            if (w == 0)
                errno = ENOSPC;
            return false;
        }
        done += w;
    }
    return true;
}

// The new file's permissions: the old file's, else what a plain create would give.
mode_t modeFor(const QByteArray& path)
{
    struct stat st;
    if (::stat(path.constData(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool saveFailed(QString* error, const QString& what, int err)
{
    if (error)
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    return false;
}

} // namespace

bool isSaveTempOf(const QString& path, const QString& name)
{
    const QString prefix = QFileInfo(path).fileName() + QLatin1String(kSaveTempMark);
    return name.size() == prefix.size() + 6 && name.startsWith(prefix);
}

bool saveWholeFile(const QString& path, const QByteArray& data, QString* error, bool directFallback)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray tmp = target + kSaveTempMark + "XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (directFallback && (err == EACCES || err == EPERM || err == EROFS)) {
            QFile f(path);
            const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size() && f.flush();
            if (!ok && error)
                *error = f.errorString();
            return ok;
        }
        return saveFailed(error, QStringLiteral("Cannot create a temporary file beside %1").arg(path), err);
    }
    const bool ok = ::fchmod(fd, modeFor(target)) == 0 && writeWhole(fd, data) && ::fdatasync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0 || !ok || ::rename(tmp.constData(), target.constData()) != 0) {
        const int why = ok ? errno : err;
        ::unlink(tmp.constData());
        return saveFailed(error, QStringLiteral("Cannot write %1").arg(path), why);
    }
    return true;
}
