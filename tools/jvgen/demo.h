#pragma once
// The demo feed of a program folder, as a new user first sees the program: jvfeed/, written as
// jvfeed.part/ and renamed when whole, and jvfeed-from.txt with the day its first setup starts on.
#include "generator.h"

#include <QDate>
#include <QString>

namespace jvgen {

// A year and a half of races up to yesterday, so that the runners of the coming race days show
// their ten past runs, then the coming race days' cards and real-time data; before it the
// results of the races its horses' careers began in.
Options demoOptions(const QDate& today);

class DemoFeed {
public:
    // programDir ends in "/".
    explicit DemoFeed(const QString& programDir) : m_dir(programDir) {}

    QString feedDir() const { return m_dir + QStringLiteral("jvfeed"); }
    QString partDir() const { return m_dir + QStringLiteral("jvfeed.part"); }
    QString fromFile() const { return m_dir + QStringLiteral("jvfeed-from.txt"); }
    bool exists() const;
    // The day written by finish(); invalid when there is none.
    QDate firstDay() const;

    // Makes the program folder and clears what an interrupted run left; false with the reason.
    bool prepare(QString* error) const;
    // Renames the feed written to partDir() to feedDir() and records its first day.
    bool finish(const QDate& firstDay, QString* error) const;

private:
    QString m_dir;
};

// What a user is told: the day to set レースデータ開始日付 to in the first setup.
QString demoDayLine(const QDate& firstDay);

} // namespace jvgen
