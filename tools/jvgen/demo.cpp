#include "demo.h"

#include "platform/filereason.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace jvgen {

namespace {
// The system's own words for an error, as a command-line tool gives them.
QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}
} // namespace

Options demoOptions(const QDate& today)
{
    Options o;
    o.from = today.addMonths(-18);
    o.to = today.addDays(-1);
    o.seed = 1;
    o.nextWeekend = true;
    o.history = true;
    return o;
}

bool DemoFeed::prepare(QTextStream& out, QString* error)
{
    if (const int err = makeFolderPath(m_files.programDir())) {
        *error = QStringLiteral("cannot make the folder ") + m_files.programDir() + QStringLiteral(": ") + errnoText(err);
        return false;
    }
    int err = m_lock.take(false);
    if (err == EWOULDBLOCK) {
        out << "Another generator is writing the demo feed to " << m_files.feedDir() << ": waiting for it to end ..."
            << Qt::endl;
        err = m_lock.take(true);
    }
    if (err != 0) {
        *error = QStringLiteral("cannot lock ") + m_files.lockFile() + QStringLiteral(": ") + errnoText(err);
        return false;
    }
    if (!QFileInfo::exists(m_files.partDir()))
        return true;
    if ((err = m_files.removePart()) != 0) {
        *error = QStringLiteral("cannot remove ") + m_files.partDir() + QStringLiteral(": ") + errnoText(err);
        return false;
    }
    out << "Removed the unfinished demo feed left in " << m_files.partDir() << Qt::endl;
    return true;
}

bool DemoFeed::finish(const QDate& firstDay, QString* error) const
{
    if (::rename(QFile::encodeName(m_files.partDir()).constData(), QFile::encodeName(m_files.feedDir()).constData()) != 0) {
        *error = QStringLiteral("cannot rename ") + m_files.partDir() + QStringLiteral(" to ") + m_files.feedDir()
            + QStringLiteral(": ") + errnoText(errno);
        return false;
    }
    QString why;
    if (!m_files.writeFirstDay(firstDay, &why)) {
        *error = QStringLiteral("cannot write ") + why;
        return false;
    }
    return true;
}

std::function<void(int, int)> progressPrinter(QTextStream& out)
{
    return [&out, shown = -1](int done, int total) mutable {
        const int hundredths = int(qint64(done) * 100 / total);
        if (hundredths == shown)
            return;
        shown = hundredths;
        out << demoProgressLine({done, total}) << Qt::endl;
    };
}

QString demoDayLine(const QDate& firstDay)
{
    return QStringLiteral("The demo feed starts on ") + firstDay.toString(QStringLiteral("yyyy/MM/dd"))
        + QStringLiteral(": set レースデータ開始日付 to that day in the first setup to register all of it.");
}

} // namespace jvgen
