#pragma once
// The demo feed's files in a program folder, as the program and the feed generator both use them:
// jvfeed/ is the feed, written as jvfeed.part/ and renamed when whole; jvfeed-from.txt holds the
// day its first setup starts on (yyyyMMdd); jvfeed.lock is locked by the one generator writing the
// feed for as long as that process lives.
#include <QDate>
#include <QString>

#include <optional>

class DemoFeedFiles {
public:
    // programDir ends in "/".
    explicit DemoFeedFiles(const QString& programDir) : m_dir(programDir) {}

    // The feed folder's name in the program folder, where the data source looks by default.
    static QString feedName() { return QStringLiteral("jvfeed"); }

    const QString& programDir() const { return m_dir; }
    QString feedDir() const { return m_dir + feedName(); }
    QString partDir() const { return m_dir + QStringLiteral("jvfeed.part"); }
    QString fromFile() const { return m_dir + QStringLiteral("jvfeed-from.txt"); }
    QString lockFile() const { return m_dir + QStringLiteral("jvfeed.lock"); }

    bool written() const;
    // The day writeFirstDay() wrote; invalid when there is none.
    QDate firstDay() const;
    // Writes the day whole, as the program's saves do; false with the reason.
    bool writeFirstDay(const QDate& day, QString* error) const;

    // A generator holds the writer's lock: the demo is being written now.
    bool beingWritten() const;
    // A stopped demo's jvfeed.part/ is there, and no generator writes it.
    bool partLeft() const;
    // Removes jvfeed.part/ and all it holds, for the holder of the writer's lock: 0, or the
    // system's error.
    int removePart() const;

private:
    QString m_dir;
};

// The writer's lock of a program folder's demo: held from take() until destroyed, or until the
// process ends however it ends.
class DemoWriterLock {
public:
    explicit DemoWriterLock(const DemoFeedFiles& files) : m_path(files.lockFile()) {}
    ~DemoWriterLock();
    DemoWriterLock(const DemoWriterLock&) = delete;
    DemoWriterLock& operator=(const DemoWriterLock&) = delete;

    // wait: until the writer that holds the lock ends. 0 when held, EWOULDBLOCK when another
    // writer holds it (not waiting), else the system's error. A folder whose file system keeps no
    // locks counts as held: nothing better can be known there.
    int take(bool wait);

private:
    QString m_path;
    int m_fd = -1;
};

// How far the generator is, in the line it prints and the program reads: days written of the
// whole.
struct DemoProgress {
    int done = 0;
    int total = 0;
};
QString demoProgressLine(const DemoProgress& p);
// The progress a line tells; none when it is another line.
std::optional<DemoProgress> readDemoProgress(const QString& line);
