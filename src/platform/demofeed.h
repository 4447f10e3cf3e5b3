#pragma once
// The demo feed's files in a program folder, as the program and the feed generator both use them:
// jvfeed/ is the feed, written in a part folder and renamed when whole and on the disk; it holds
// the day its first setup starts on (yyyyMMdd) in first-day.txt, written before the rename so that
// no feed is ever without it, and jvfeed-from.txt beside it holds a copy for the user's commands
// (a feed of an older generator has that alone); jvfeed.lock is locked by the generator writing
// the feed for as long as that process lives.
//
// Where that lock keeps every other writer out, the one generator holding it writes jvfeed.part/.
// Where it does not (a file system without locks, or locks that stay on each computer), each
// generator writes a part folder of its own, named after its computer and process, and the first
// whole one renamed wins: a folder is never renamed onto a feed that is there.
#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QTextStream>

#include <optional>

class DemoFeedFiles {
public:
    // programDir ends in "/".
    explicit DemoFeedFiles(const QString& programDir) : m_dir(programDir) {}

    // The feed folder's name in the program folder, where the data source looks by default.
    static QString feedName() { return QStringLiteral("jvfeed"); }

    const QString& programDir() const { return m_dir; }
    QString feedDir() const { return m_dir + feedName(); }
    // The part folder of the generator that holds a lock keeping every other writer out.
    QString partDir() const { return m_dir + QStringLiteral("jvfeed.part"); }
    // The part folder of the generator `pid` of this computer where the lock keeps no other
    // writer out: no other writer takes that name while the process lives.
    QString ownPartDir(qint64 pid) const;
    QString fromFile() const { return m_dir + QStringLiteral("jvfeed-from.txt"); }
    // The feed's own day, inside the part folder `feed` (feedDir() once renamed).
    static QString dayFileIn(const QString& feed) { return feed + QStringLiteral("/first-day.txt"); }
    QString lockFile() const { return m_dir + QStringLiteral("jvfeed.lock"); }

    bool written() const;
    // The day the feed holds, else the one fromFile() holds; invalid when there is none.
    QDate firstDay() const;
    // Writes the day to fromFile() whole, as the program's saves do; false with the reason.
    bool writeFirstDay(const QDate& day, QString* error) const;
    // Puts the feed's own day in fromFile() unless it is there (a writer killed after its rename
    // wrote none); true when there is nothing to copy. False with the reason.
    bool keepFirstDayBeside(QString* error) const;

    // A generator is known to write the demo now: one holds the writer's lock, or a live one of
    // this computer writes a part folder of its own. (Another computer's is not known.)
    bool beingWritten() const;
    // A stopped demo's jvfeed.part/ is there: no generator holds the writer's lock, and that
    // lock would keep out every other.
    bool partLeft() const;

private:
    // What the writer's lock tells: held by a writer, free, or nothing (no lock support, or a
    // lock that a writer of another computer may hold).
    enum class LockSeen { Held, Free, Unknown };
    LockSeen writersLock() const;

    QString m_dir;
};

// Removes a part folder and all it holds: 0, or the system's error.
int removeDemoPart(const QString& dir);

// The writer's lock of a program folder's demo: held from take() until destroyed, or until the
// process ends however it ends.
class DemoWriterLock {
public:
    explicit DemoWriterLock(const DemoFeedFiles& files) : m_path(files.lockFile()) {}
    ~DemoWriterLock();
    DemoWriterLock(const DemoWriterLock&) = delete;
    DemoWriterLock& operator=(const DemoWriterLock&) = delete;

    // wait: until the writer that holds the lock ends. 0 when taken, EWOULDBLOCK when another
    // writer of this computer holds it (not waiting), else the system's error. A file system
    // that keeps no locks counts as taken: see keepsOthersOut().
    int take(bool wait);
    // The lock taken keeps out every other writer, of every computer: its holder alone writes
    // DemoFeedFiles::partDir().
    bool keepsOthersOut() const { return m_keepsOthersOut; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_keepsOthersOut = false;
};

// The generator's writing of the demo feed: one generator's whole feed becomes jvfeed/, whatever
// the program folder's file system.
class DemoFeedWriter {
public:
    // programDir ends in "/". japanese: what it tells is in Japanese, else in English.
    explicit DemoFeedWriter(const QString& programDir, bool japanese = false)
        : m_files(programDir), m_lock(m_files), m_japanese(japanese)
    {
    }

    const DemoFeedFiles& files() const { return m_files; }

    // Makes the program folder and takes the writer's lock, waiting while another generator of
    // this computer writes this demo, then chooses partDir() and removes what a stopped writer
    // left there; what it waits for and removes is told on out. False with the reason. The lock
    // is held until this is destroyed.
    bool prepare(QTextStream& out, QString* error);
    // Where the feed is written: jvfeed.part/ where the lock keeps every other writer out, else
    // a part folder of this process's own. Set by prepare().
    const QString& partDir() const { return m_part; }
    // Writes the first day into partDir(), puts all of it on the disk, renames it to feedDir()
    // and syncs that rename, then copies the day beside it. Where another writer's feed got there
    // first, that one stays: this one's part is removed, and that is told on out.
    bool finish(const QDate& firstDay, QTextStream& out, QString* error) const;
    // Copies the feed's own day beside it when it is not there (a writer killed right after its
    // rename left none); false with the reason.
    bool keepDayBeside(QString* error) const;

private:
    // The text of the writer's language.
    QString said(const QString& english, const QString& japanese) const { return m_japanese ? japanese : english; }
    QString reason(int err) const;
    QString cannotRemove(const QString& path, int err) const;

    DemoFeedFiles m_files;
    DemoWriterLock m_lock;
    bool m_japanese;
    QString m_part;
};

// Whether a session's messages are in Japanese, as env tells them: the locale of LC_ALL,
// LC_MESSAGES or LANG (the first set), and where that is not C or POSIX, LANGUAGE's list before
// it; the first Japanese or English entry decides, none means English.
bool japaneseSession(const QProcessEnvironment& env);

// How far the generator is, in the line it prints and the program reads: days written of the
// whole.
struct DemoProgress {
    int done = 0;
    int total = 0;
};
QString demoProgressLine(const DemoProgress& p);
// The progress a line tells; none when it is another line.
std::optional<DemoProgress> readDemoProgress(const QString& line);
// The environment variable that a program reading the generator's progress sets: the generator
// then prints a line for each hundredth whatever its output is, as a person sees it otherwise.
inline constexpr char kDemoProgressReader[] = "QUORVEL_PROGRESS_READER";

// How the generator prints its progress: a line for each hundredth for a program that reads it,
// one line updated in place in a terminal, a line for each tenth elsewhere (a log).
enum class DemoProgressForm { Lines, InPlace, Tenths };

class DemoProgressPrinter {
public:
    DemoProgressPrinter(QTextStream& out, DemoProgressForm form) : m_out(out), m_form(form) {}
    void operator()(int done, int total);
    // Ends a line left open in place by a run that stopped midway.
    void end();

private:
    QTextStream& m_out;
    DemoProgressForm m_form;
    int m_shown = -1; // the last step printed
    bool m_open = false;
};
