#include "platform/filereason.h"

#include "platform/heldfolder.h"
#include "platform/sysreason.h"

#include <QFile>
#include <QFileDevice>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int readWholeFile(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    // A FIFO or a device at the name is refused, not waited on.
    const heldfolder::At at = heldfolder::at(path);
    const int fd = ::openat(at.fd, at.c(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return heldfolder::met(path, errno);
    struct stat st;
    int err = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    qint64 got = 0;
    while (!err) {
        // One byte more than the file holds shows its end without a second round, unless it grew.
        bytes.resize(std::max<qint64>(st.st_size, got) + 1);
        const ssize_t r = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            err = errno;
        else if (r == 0)
            break;
        else
            got += r;
    }
    ::close(fd);
    bytes.resize(err ? 0 : got);
    return heldfolder::met(path, err);
}

int makeFolderPath(const QString& dir)
{
    const std::filesystem::path path(QFile::encodeName(dir).toStdString());
    std::error_code made;
    std::filesystem::create_directories(path, made);
    std::error_code found;
    if (std::filesystem::is_directory(path, found))
        return 0;
    if (made)
        return made.value();
    // Nothing failed, yet no folder: a name in the way that is no folder.
    return found ? found.value() : EEXIST;
}

QString fileReason(const QFileDevice& f)
{
    // Qt words a system error as the C library does: the longest such text in it names the error
    // (one error's text can hold another's).
    const QString text = f.errorString();
    int found = 0;
    qsizetype foundLen = 0;
    for (int err = 1; err < 256; ++err) {
        const char* english = ::strerrordesc_np(err);
        if (!english)
            continue;
        for (const QString& s : {QString::fromUtf8(english), QString::fromLocal8Bit(std::strerror(err))})
            if (s.size() > foundLen && text.contains(s)) {
                found = err;
                foundLen = s.size();
            }
    }
    if (found)
        return sysReason(found);
    switch (f.error()) {
    case QFileDevice::OpenError: return QStringLiteral("ファイルを開けません");
    case QFileDevice::ReadError: return QStringLiteral("ファイルを読み込めません");
    case QFileDevice::WriteError: return QStringLiteral("ファイルに書き込めません");
    case QFileDevice::RemoveError: return QStringLiteral("ファイルを削除できません");
    case QFileDevice::RenameError: return QStringLiteral("ファイルの名前を変更できません");
    case QFileDevice::ResizeError: return QStringLiteral("ファイルの大きさを変更できません");
    case QFileDevice::PermissionsError: return sysReason(EACCES);
    case QFileDevice::ResourceError: return QStringLiteral("システムの資源が足りません");
    default: return QStringLiteral("原因の分からないエラーが発生しました");
    }
}
