#pragma once
// The demo feed of a program folder, as a new user first sees the program (its files are those
// DemoFeedFiles names), written by one generator at a time.
#include "generator.h"
#include "platform/demofeed.h"

#include <QDate>
#include <QString>
#include <QTextStream>

#include <functional>

namespace jvgen {

// A year and a half of races up to yesterday, so that the runners of the coming race days show
// their ten past runs, then the coming race days' cards and real-time data; before it the
// results of the races its horses' careers began in.
Options demoOptions(const QDate& today);

class DemoFeed {
public:
    // programDir ends in "/".
    explicit DemoFeed(const QString& programDir) : m_files(programDir), m_lock(m_files) {}

    const DemoFeedFiles& files() const { return m_files; }

    // Makes the program folder and takes the writer's lock, waiting while another generator
    // writes this demo, then removes what a stopped one left; what it waits for and removes is
    // told on out. False with the reason. The lock is held until this is destroyed.
    bool prepare(QTextStream& out, QString* error);
    // Renames the feed written to partDir() to feedDir() and records its first day.
    bool finish(const QDate& firstDay, QString* error) const;

private:
    DemoFeedFiles m_files;
    DemoWriterLock m_lock;
};

// Prints the progress lines of a run on out, one each time another hundredth of it is done.
std::function<void(int done, int total)> progressPrinter(QTextStream& out);

// What a user is told: the day to set レースデータ開始日付 to in the first setup.
QString demoDayLine(const QDate& firstDay);

} // namespace jvgen
