/*
 * Builds the demo's generator options from today's date, and the message naming the demo feed's
 * first day in Japanese or English.
 */
#include "demo.h"

namespace jvgen {

Options demoOptions(const QDate& today)
{
    Options o;
    // Eighteen months back up to yesterday, whichever day the tool runs.
    o.from = today.addMonths(-18);
    o.to = today.addDays(-1);
    o.seed = 1;
    o.nextWeekend = true;
    o.history = true;
    return o;
}

QString demoDayLine(const QDate& firstDay, bool japanese)
{
    const QString day = firstDay.toString(QStringLiteral("yyyy/MM/dd"));
    if (japanese)
        return QStringLiteral("デモデータは %1 からです。最初のセットアップでレースデータ開始日付を %1 にすると、すべて登録できます。").arg(day);
    return QStringLiteral("The demo feed starts on ") + day
        + QStringLiteral(": set レースデータ開始日付 to that day in the first setup to register all of it.");
}

} // namespace jvgen
