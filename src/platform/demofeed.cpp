#include "platform/demofeed.h"

#include "platform/filelock.h"
#include "platform/filereason.h"
#include "platform/foldersync.h"
#include "platform/savefile.h"
#include "platform/sysreason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace {

const QString kOwnPartPrefix = QStringLiteral("jvfeed.part-");

const QString kDayFormat = QStringLiteral("yyyyMMdd");

int flockRetried(int fd, int op)
{
    while (::flock(fd, op) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// This computer's name as a part of a folder's name.
QString computerName()
{
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    QString out = QString::fromLatin1(name);
    for (QChar& c : out)
        if (c.unicode() > 127 || (!c.isLetterOrNumber() && c != u'-' && c != u'.'))
            c = u'_';
    return out.isEmpty() ? QStringLiteral("localhost") : out;
}

bool processLives(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The system's own words for an error, as a command-line tool gives them.
QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// A live generator of this computer writes a part folder of its own in dir.
bool ownPartWritten(const QString& dir)
{
    const QString prefix = kOwnPartPrefix + computerName() + u'-';
    for (const QString& name : QDir(dir).entryList({prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        bool number = false;
        const qint64 pid = name.mid(prefix.size()).toLongLong(&number);
        if (number && processLives(pid))
            return true;
    }
    return false;
}

QByteArray dayText(const QDate& day)
{
    return day.toString(kDayFormat).toLatin1() + '\n';
}

// Writes the day to the new file `path`: 0 or the errno.
int writeDay(const QString& path, const QDate& day)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const QByteArray text = dayText(day);
    const ssize_t n = ::write(fd, text.constData(), size_t(text.size()));
    const int err = n == text.size() ? 0 : n < 0 ? errno : EIO;
    return ::close(fd) != 0 && err == 0 ? errno : err;
}

// The day a file holds; invalid when it holds none.
QDate dayIn(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QDate();
    return QDate::fromString(QString::fromLatin1(f.read(64).trimmed()), kDayFormat);
}

// The feed folder renamed into `programDir` as `feedDir`, on the disk: the program folder synced
// and, where a folder's sync may not carry the rename (see syncRename), first the feed's day file
// and the feed folder under their new names: btrfs beneath a FUSE server, which ignores a
// folder's sync, commits a folder's rename with the sync of a file under it. 0, or the errno.
int syncRenamedFeed(const QString& programDir, const QString& feedDir)
{
    const int fd = ::open(QFile::encodeName(feedDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = 0;
    if (!onLocalFileSystem(fd)) {
        const QByteArray dayFile = QFile::encodeName(DemoFeedFiles::dayFileIn(feedDir));
        const int day = ::open(dayFile.constData(), O_RDONLY | O_CLOEXEC);
        err = day < 0 || ::fsync(day) != 0 ? errno : 0;
        if (day >= 0)
            ::close(day);
    }
    if (err == 0)
        err = syncRename(QFile::encodeName(programDir), fd);
    ::close(fd);
    return err;
}

} // namespace

QString DemoFeedFiles::ownPartDir(qint64 pid) const
{
    return m_dir + kOwnPartPrefix + computerName() + u'-' + QString::number(pid);
}

bool DemoFeedFiles::written() const
{
    return QFileInfo(feedDir()).isDir();
}

QDate DemoFeedFiles::firstDay() const
{
    const QDate own = dayIn(dayFileIn(feedDir()));
    return own.isValid() ? own : dayIn(fromFile());
}

bool DemoFeedFiles::writeFirstDay(const QDate& day, QString* error) const
{
    return saveWholeFile(fromFile(), dayText(day), error);
}

bool DemoFeedFiles::keepFirstDayBeside(QString* error) const
{
    const QDate own = dayIn(dayFileIn(feedDir()));
    return !own.isValid() || dayIn(fromFile()) == own || writeFirstDay(own, error);
}

DemoFeedFiles::LockSeen DemoFeedFiles::writersLock() const
{
    const int fd = ::open(QFile::encodeName(lockFile()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return LockSeen::Free; // a writer makes it before anything else
    // A shared lock is enough to see a writer's and keeps no other reader out.
    const int err = flockRetried(fd, LOCK_SH | LOCK_NB);
    const LockSeen seen = err == EWOULDBLOCK                          ? LockSeen::Held
                          : err == 0 && locksReachEveryComputer(fd) ? LockSeen::Free
                                                                    : LockSeen::Unknown;
    ::close(fd);
    return seen;
}

bool DemoFeedFiles::beingWritten() const
{
    return writersLock() == LockSeen::Held || ownPartWritten(m_dir);
}

bool DemoFeedFiles::partLeft() const
{
    return QFileInfo::exists(partDir()) && writersLock() == LockSeen::Free;
}

int removeDemoPart(const QString& dir)
{
    std::error_code ec;
    std::filesystem::remove_all(QFile::encodeName(dir).toStdString(), ec);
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
    // A lock of a network folder may keep out only the programs of this computer.
    m_keepsOthersOut = err == 0 && locksReachEveryComputer(fd);
    m_fd = fd;
    return 0;
}

bool DemoFeedWriter::prepare(QTextStream& out, QString* error)
{
    if (const int err = makeFolderPath(m_files.programDir())) {
        *error = said(QStringLiteral("cannot make the folder %1: %2"), QStringLiteral("フォルダー %1 を作成できません（%2）"))
                     .arg(m_files.programDir(), reason(err));
        return false;
    }
    int err = m_lock.take(false);
    if (err == EWOULDBLOCK) {
        out << said(QStringLiteral("Another generator is writing the demo feed to %1: waiting for it to end ..."),
                    QStringLiteral("ほかの生成プログラムが %1 にデモデータを作成しています。終わるまで待ちます…"))
                   .arg(m_files.feedDir())
            << Qt::endl;
        err = m_lock.take(true);
    }
    if (err != 0) {
        *error = said(QStringLiteral("cannot lock %1: %2"), QStringLiteral("%1 をロックできません（%2）"))
                     .arg(m_files.lockFile(), reason(err));
        return false;
    }
    // An own part folder found is a stopped writer's whose process number this one has now.
    m_part = m_lock.keepsOthersOut() ? m_files.partDir() : m_files.ownPartDir(::getpid());
    if (!QFileInfo::exists(m_part))
        return true;
    if ((err = removeDemoPart(m_part)) != 0) {
        *error = cannotRemove(m_part, err);
        return false;
    }
    out << said(QStringLiteral("Removed the unfinished demo feed left in %1"), QStringLiteral("作成途中のデータ %1 を削除しました。"))
               .arg(m_part)
        << Qt::endl;
    return true;
}

bool DemoFeedWriter::finish(const QDate& firstDay, QTextStream& out, QString* error) const
{
    const auto cannotWrite = [&](const QString& path, int err) {
        *error = said(QStringLiteral("cannot write %1 to the disk: %2"), QStringLiteral("%1 をディスクに書き込めません（%2）"))
                     .arg(path, reason(err));
        return false;
    };
    // A feed renamed before its bytes are on the disk may come back from a power cut as empty
    // files that count as a written demo; one renamed before its day would have none.
    const QString day = DemoFeedFiles::dayFileIn(m_part);
    if (const int err = writeDay(day, firstDay))
        return cannotWrite(day, err);
    if (const int err = syncTree(QFile::encodeName(m_part)))
        return cannotWrite(m_part, err);
    if (::rename(QFile::encodeName(m_part).constData(), QFile::encodeName(m_files.feedDir()).constData()) != 0) {
        const int err = errno;
        // A folder is not renamed onto one that holds files: the feed there is another writer's.
        if ((err == ENOTEMPTY || err == EEXIST) && m_files.written()) {
            out << said(QStringLiteral("Another generator wrote the demo feed to %1 meanwhile: it stays."),
                        QStringLiteral("その間にほかの生成プログラムが %1 にデモデータを作成しました。そちらを使います。"))
                       .arg(m_files.feedDir())
                << Qt::endl;
            if (const int gone = removeDemoPart(m_part))
                out << cannotRemove(m_part, gone) << Qt::endl;
            return keepDayBeside(error);
        }
        *error = said(QStringLiteral("cannot rename %1 to %2: %3"), QStringLiteral("%1 を %2 に名前を変えられません（%3）"))
                     .arg(m_part, m_files.feedDir(), reason(err));
        return false;
    }
    if (const int err = syncRenamedFeed(m_files.programDir(), m_files.feedDir()))
        return cannotWrite(m_files.programDir(), err);
    return keepDayBeside(error);
}

bool DemoFeedWriter::keepDayBeside(QString* error) const
{
    QString why;
    if (m_files.keepFirstDayBeside(&why))
        return true;
    *error = said(QStringLiteral("cannot write ") + why, why);
    return false;
}

QString DemoFeedWriter::reason(int err) const
{
    return m_japanese ? sysReason(err) : errnoText(err);
}

QString DemoFeedWriter::cannotRemove(const QString& path, int err) const
{
    return said(QStringLiteral("cannot remove %1: %2"), QStringLiteral("%1 を削除できません（%2）")).arg(path, reason(err));
}

bool japaneseSession(const QProcessEnvironment& env)
{
    QString locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = env.value(QLatin1String(name));
        if (!locale.isEmpty())
            break;
    }
    const QString base = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    if (base.isEmpty() || base == u"C" || base == u"POSIX")
        return false;
    const QStringList languages = env.value(QStringLiteral("LANGUAGE")).split(u':', Qt::SkipEmptyParts) << locale;
    for (const QString& l : languages) {
        if (l.startsWith(u"ja"))
            return true;
        if (l.startsWith(u"en"))
            return false;
    }
    return false;
}

void DemoProgressPrinter::operator()(int done, int total)
{
    const int step = int(qint64(done) * (m_form == DemoProgressForm::Tenths ? 10 : 100) / total);
    if (step == m_shown)
        return;
    m_shown = step;
    if (m_form != DemoProgressForm::InPlace) {
        m_out << demoProgressLine({done, total}) << Qt::endl;
        return;
    }
    m_out << '\r' << demoProgressLine({done, total});
    m_open = done < total;
    m_out << (m_open ? Qt::flush : Qt::endl);
}

void DemoProgressPrinter::end()
{
    if (m_open)
        m_out << Qt::endl;
    m_open = false;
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
