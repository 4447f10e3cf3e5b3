#pragma once
// The demo feed of a program folder, as a new user first sees the program (its files are those
// DemoFeedFiles names): one generator's whole feed becomes it, whatever the folder's file system.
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

    // Makes the program folder and takes the writer's lock, waiting while another generator of
    // this computer writes this demo, then chooses partDir() and removes what a stopped writer
    // left there; what it waits for and removes is told on out. False with the reason. The lock
    // is held until this is destroyed.
    bool prepare(QTextStream& out, QString* error);
    // Where the feed is written: jvfeed.part/ where the lock keeps every other writer out, else
    // a part folder of this process's own. Set by prepare().
    const QString& partDir() const { return m_part; }
    // Renames the feed written to partDir() to feedDir() and records its first day. Where
    // another writer's feed got there first, that one stays: this one's part is removed, and
    // that is told on out.
    bool finish(const QDate& firstDay, QTextStream& out, QString* error) const;

private:
    DemoFeedFiles m_files;
    DemoWriterLock m_lock;
    QString m_part;
};

// How the progress of a run is printed: a line for each hundredth for a program that reads it
// (demoProgressLine), one line updated in place in a terminal, a line for each tenth elsewhere
// (a log).
enum class ProgressForm { Lines, InPlace, Tenths };

class ProgressPrinter {
public:
    ProgressPrinter(QTextStream& out, ProgressForm form) : m_out(out), m_form(form) {}
    void operator()(int done, int total);
    // Ends a line left open in place by a run that stopped midway.
    void end();

private:
    QTextStream& m_out;
    ProgressForm m_form;
    int m_shown = -1; // the last step printed
    bool m_open = false;
};

// What a user is told: the day to set レースデータ開始日付 to in the first setup.
QString demoDayLine(const QDate& firstDay);

} // namespace jvgen
