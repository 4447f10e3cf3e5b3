#include "platform/foldersync.h"

#include "platform/sysreason.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int syncFolder(const QByteArray& dir, int fileFd)
{
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && fileFd >= 0 && (errno == EACCES || errno == EPERM))
        return ::syncfs(fileFd) == 0 ? 0 : errno;
    if (fd < 0)
        return errno;
    int err = 0;
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            err = errno;
            break;
        }
    }
    ::close(fd);
    return err;
}

QByteArray folderOfPath(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray("./") : path.left(slash + 1);
}

QString folderSyncReason(int err)
{
    return QStringLiteral("フォルダーをディスクに書き込めないため、新しいファイルが残らないことがあります（%1）").arg(sysReason(err));
}
