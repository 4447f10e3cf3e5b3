#include "demo.h"

#include "platform/filereason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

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

bool DemoFeed::exists() const
{
    return QFileInfo(feedDir()).isDir();
}

QDate DemoFeed::firstDay() const
{
    QFile f(fromFile());
    if (!f.open(QIODevice::ReadOnly))
        return QDate();
    return QDate::fromString(QString::fromLatin1(f.readAll().trimmed()), QStringLiteral("yyyyMMdd"));
}

bool DemoFeed::prepare(QString* error) const
{
    if (const int err = makeFolderPath(m_dir)) {
        *error = QStringLiteral("cannot make the folder ") + m_dir + QStringLiteral(": ") + errnoText(err);
        return false;
    }
    std::error_code ec;
    std::filesystem::remove_all(QFile::encodeName(partDir()).toStdString(), ec);
    if (ec) {
        *error = QStringLiteral("cannot remove ") + partDir() + QStringLiteral(": ") + errnoText(ec.value());
        return false;
    }
    return true;
}

bool DemoFeed::finish(const QDate& firstDay, QString* error) const
{
    if (::rename(QFile::encodeName(partDir()).constData(), QFile::encodeName(feedDir()).constData()) != 0) {
        *error = QStringLiteral("cannot rename ") + partDir() + QStringLiteral(" to ") + feedDir() + QStringLiteral(": ")
            + errnoText(errno);
        return false;
    }
    QFile f(fromFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(firstDay.toString(QStringLiteral("yyyyMMdd")).toLatin1() + '\n') < 0 || !f.flush()) {
        *error = QStringLiteral("cannot write ") + fromFile() + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return true;
}

QString demoDayLine(const QDate& firstDay)
{
    return QStringLiteral("The demo feed starts on ") + firstDay.toString(QStringLiteral("yyyy/MM/dd"))
        + QStringLiteral(": set レースデータ開始日付 to that day in the first setup to register all of it.");
}

} // namespace jvgen
