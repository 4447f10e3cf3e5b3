#include "demo.h"

#include "platform/filereason.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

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
    // An own part folder found is a stopped writer's whose process number this one has now.
    m_part = m_lock.keepsOthersOut() ? m_files.partDir() : m_files.ownPartDir(::getpid());
    if (!QFileInfo::exists(m_part))
        return true;
    if ((err = removeDemoPart(m_part)) != 0) {
        *error = QStringLiteral("cannot remove ") + m_part + QStringLiteral(": ") + errnoText(err);
        return false;
    }
    out << "Removed the unfinished demo feed left in " << m_part << Qt::endl;
    return true;
}

bool DemoFeed::finish(const QDate& firstDay, QTextStream& out, QString* error) const
{
    if (::rename(QFile::encodeName(m_part).constData(), QFile::encodeName(m_files.feedDir()).constData()) != 0) {
        const int err = errno;
        // A folder is not renamed onto one that holds files: the feed there is another writer's.
        if ((err == ENOTEMPTY || err == EEXIST) && m_files.written()) {
            out << "Another generator wrote the demo feed to " << m_files.feedDir() << " meanwhile: it stays." << Qt::endl;
            if (const int gone = removeDemoPart(m_part))
                out << "cannot remove " << m_part << ": " << errnoText(gone) << Qt::endl;
            return true;
        }
        *error = QStringLiteral("cannot rename ") + m_part + QStringLiteral(" to ") + m_files.feedDir()
            + QStringLiteral(": ") + errnoText(err);
        return false;
    }
    QString why;
    if (!m_files.writeFirstDay(firstDay, &why)) {
        *error = QStringLiteral("cannot write ") + why;
        return false;
    }
    return true;
}

void ProgressPrinter::operator()(int done, int total)
{
    const int step = int(qint64(done) * (m_form == ProgressForm::Tenths ? 10 : 100) / total);
    if (step == m_shown)
        return;
    m_shown = step;
    if (m_form != ProgressForm::InPlace) {
        m_out << demoProgressLine({done, total}) << Qt::endl;
        return;
    }
    m_out << '\r' << demoProgressLine({done, total});
    m_open = done < total;
    m_out << (m_open ? Qt::flush : Qt::endl);
}

void ProgressPrinter::end()
{
    if (m_open)
        m_out << Qt::endl;
    m_open = false;
}

QString demoDayLine(const QDate& firstDay)
{
    return QStringLiteral("The demo feed starts on ") + firstDay.toString(QStringLiteral("yyyy/MM/dd"))
        + QStringLiteral(": set レースデータ開始日付 to that day in the first setup to register all of it.");
}

} // namespace jvgen
