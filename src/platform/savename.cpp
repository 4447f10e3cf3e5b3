/*
 * Builds a race's proposed file name from its trimmed date, racecourse and race number.
 */
#include "platform/savename.h"

QString raceSaveName(const QString& date, const QString& course, const QString& raceNum, const QString& suffix)
{
    const QString day = date.trimmed();
    if (day.isEmpty())
        return QString();
    QString number = raceNum.trimmed();
    bool numeric = false;
    // "3" becomes "03", giving "03R"; text that is no integer stays as typed.
    if (const int n = number.toInt(&numeric); numeric)
        number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    QString name = day + course.trimmed() + (number.isEmpty() ? QString() : number + u'R') + u'.' + suffix;
    // A separator would make the name a path.
    name.replace(u'/', u'_');
    return name;
}
