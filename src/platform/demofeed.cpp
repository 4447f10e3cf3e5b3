#include "platform/demofeed.h"

#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace {

const QString kDayFormat = QStringLiteral("yyyyMMdd");

int flockRetried(int fd, int op)
{
    while (::flock(fd, op) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace

bool DemoFeedFiles::written() const
{
    return QFileInfo(feedDir()).isDir();
}

QDate DemoFeedFiles::firstDay() const
{
    QFile f(fromFile());
    if (!f.open(QIODevice::ReadOnly))
        return QDate();
    return QDate::fromString(QString::fromLatin1(f.readAll().trimmed()), kDayFormat);
}

bool DemoFeedFiles::writeFirstDay(const QDate& day, QString* error) const
{
    return saveWholeFile(fromFile(), day.toString(kDayFormat).toLatin1() + '\n', error);
}

bool DemoFeedFiles::beingWritten() const
{
    // A shared lock is enough to see a writer's and keeps no other reader out.
    const int fd = ::open(QFile::encodeName(lockFile()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flockRetried(fd, LOCK_SH | LOCK_NB) == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool DemoFeedFiles::partLeft() const
{
    return QFileInfo::exists(partDir()) && !beingWritten();
}

int DemoFeedFiles::removePart() const
{
    std::error_code ec;
    std::filesystem::remove_all(QFile::encodeName(partDir()).toStdString(), ec);
    return ec.value();
}

DemoWriterLock::~DemoWriterLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int DemoWriterLock::take(bool wait)
{
    if (m_fd >= 0)
        return 0;
    // Opened for writing: a network file system grants an exclusive lock only then.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const int err = flockRetried(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    if (err != 0 && err != ENOLCK) {
        ::close(fd);
        return err;
    }
    m_fd = fd;
    return 0;
}

QString demoProgressLine(const DemoProgress& p)
{
    return QStringLiteral("progress: %1/%2 days").arg(p.done).arg(p.total);
}

std::optional<DemoProgress> readDemoProgress(const QString& line)
{
    static const QRegularExpression form(QStringLiteral("^progress: ([0-9]{1,9})/([0-9]{1,9}) days$"));
    const QRegularExpressionMatch m = form.match(line.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const DemoProgress p{m.captured(1).toInt(), m.captured(2).toInt()};
    if (p.total <= 0 || p.done > p.total)
        return std::nullopt;
    return p;
}
