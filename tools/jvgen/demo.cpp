#include "demo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jvgen {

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
    if (!QDir().mkpath(m_dir)) {
        *error = QStringLiteral("cannot make the folder ") + m_dir;
        return false;
    }
    QDir part(partDir());
    if (part.exists() && !part.removeRecursively()) {
        *error = QStringLiteral("cannot remove ") + partDir();
        return false;
    }
    return true;
}

bool DemoFeed::finish(const QDate& firstDay, QString* error) const
{
    if (!QDir().rename(partDir(), feedDir())) {
        *error = QStringLiteral("cannot rename ") + partDir() + QStringLiteral(" to ") + feedDir();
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
