#include "demo.h"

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

QString demoDayLine(const QDate& firstDay)
{
    return QStringLiteral("The demo feed starts on ") + firstDay.toString(QStringLiteral("yyyy/MM/dd"))
        + QStringLiteral(": set レースデータ開始日付 to that day in the first setup to register all of it.");
}

} // namespace jvgen
