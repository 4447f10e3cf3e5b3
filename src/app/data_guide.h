#pragma once
// A first start without data: what the top window tells a user whose program folder holds neither
// a store nor a feed, and the demo feed written from the window by the feed generator.
#include <QDate>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringDecoder>

// Whether a record folder of the data folder holds a file: something was registered.
bool storeHasRecords(const QString& dataDir);
// Whether the user is told how to get data: the store holds no record and the JV-Link
// stand-in's feed folder is not there.
bool needsDataGuide(const QString& dataDir, const QString& feedDir);

// The generator beside the program file: quorvel-jvgen where the program is installed, the
// build's tools/jvgen/jvgen in the build tree; empty when neither can be run.
QString demoGeneratorFor(const QString& programFileDir);

// The command that writes the demo of programDir from a terminal. onPath: a shell finds the
// generator by its name. generatorsFolder: the program folder the generator takes by itself; the
// command names programDir when that differs.
QString demoCommandLine(const QString& generator, bool onPath, const QString& programDir,
                        const QString& generatorsFolder);
// demoCommandLine as this user's terminal sees the generator (empty: the installed name).
QString demoCommand(const QString& generator, const QString& programDir);

// The guidance of a first start; canWrite: the window offers to write the demo itself.
QString dataGuideText(const QString& command, bool canWrite);

// The first day of the demo feed of programDir (its jvfeed-from.txt); invalid when none.
QDate demoFirstDay(const QString& programDir);

// The demo feed written by the generator as a child process, with QUORVEL_HOME set to the program
// folder; what it prints is its progress. Destroying the run kills a generator still running.
class DemoFeedRun : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Running, Written, Failed, Cancelled };

    // feedDir: the folder the JV-Link stand-in reads; when it is not the demo's, the user is told
    // to set it.
    DemoFeedRun(const QString& generator, const QString& programDir, const QString& feedDir,
                QObject* parent = nullptr);
    ~DemoFeedRun() override;

    void start();
    // Kills the generator; ended() follows once it is gone.
    void cancel();

    State state() const { return m_state; }
    // What the generator printed so far, its errors included.
    const QString& output() const { return m_output; }
    // What the user is told once the run ended; empty before.
    const QString& endText() const { return m_endText; }

signals:
    void printed(const QString& text);
    void ended();

private:
    void readOutput();
    void processEnded(int exitCode, QProcess::ExitStatus status);
    void end(State state, const QString& text);

    QProcess m_process;
    QString m_programDir;
    QString m_feedDir;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    State m_state = State::Idle;
    bool m_cancelled = false;
    QString m_output;
    QString m_endText;
};
