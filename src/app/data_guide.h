#pragma once
// A start without data: what the top window tells a user whose program folder holds neither a
// store nor a feed (or whose data folder is a new, empty one), and the demo feed written from the
// window by the feed generator.
#include "platform/demofeed.h"

#include <QDate>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringDecoder>

// The written demo's first day while the store holds no record and the JV-Link stand-in reads the
// demo's feed (feedDir; empty: the real control): the day its first setup starts on. Invalid
// otherwise.
QDate demoSetupDay(const QString& dataDir, const QString& feedDir, const DemoFeedFiles& demo);
// Whether a setup finished and its records are in the data folder (storeSetup() is Done): the
// registration window updates, and the guide has done its work.
bool setupDone(const QString& dataDir);
// Whether the user is told how to get data: the store holds no record, and the JV-Link stand-in's
// feed folder is not there, or is the demo's with its day (told until the first setup).
bool needsDataGuide(const QString& dataDir, const QString& feedDir, const DemoFeedFiles& demo);

// The generator beside the program file, by the name the build and the install both give it
// there; empty when there is none to run.
QString demoGeneratorFor(const QString& programFileDir);

// The command that writes the demo of programDir from a terminal. onPath: a shell finds the
// generator by its name. generatorsFolder: the program folder the generator takes by itself; the
// command names programDir when that differs.
QString demoCommandLine(const QString& generator, bool onPath, const QString& programDir,
                        const QString& generatorsFolder);
// demoCommandLine as this user's terminal sees the generator (empty: the installed name).
QString demoCommand(const QString& generator, const QString& programDir);

// What the guide offers: the command alone, the window's button too, or neither while another
// generator is known to write the demo of this program folder, or once it is written.
enum class DemoOffer { Command, Button, BeingWritten, Written };
// canRun: the window has a generator to run.
DemoOffer demoOffer(bool canRun, const DemoFeedFiles& files);

// The guidance of a first start, with what a stopped demo left in the folder.
QString dataGuideText(const QString& command, DemoOffer offer, const DemoFeedFiles& files);
// What the guide tells first of the data folder: this run's without it (gMissingDataDir, the run
// read-only), or one that holds nothing while its record says a setup finished, or records
// without a record of how far they go, with the two ways on (another folder set as dir=, or a
// setup here). Empty when there is nothing to tell.
QString storeGuideText(const QString& dataDir);
// The guide window's text: storeGuideText, then dataGuideText. With the data folder missing only
// the first: that run sets nothing up, so the guide ends with bringing the folder back.
QString guideText(const QString& dataDir, const QString& command, DemoOffer offer, const DemoFeedFiles& files);
// What the user is told of a written demo: the feed folder to set when the JV-Link stand-in
// reads another (feedDir), and the day to set up from.
QString demoWrittenText(const DemoFeedFiles& files, const QString& feedDir);

// The time a run has taken so far, as the window shows it.
QString demoElapsedText(qint64 ms);

// The demo feed written by the generator as a child process, with QUORVEL_HOME set to the program
// folder; what it prints is shown, its progress lines read. The generator ends with the run or
// with the program, however the program ends; what a stopped generator left is removed.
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
    // What the generator printed so far, its errors included, but its progress lines.
    const QString& output() const { return m_output; }
    // Its last progress line's; none before the first.
    const std::optional<DemoProgress>& progress() const { return m_progress; }
    // Since start(), until the run ended.
    qint64 elapsedMs() const;
    // What the user is told once the run ended; empty before.
    const QString& endText() const { return m_endText; }

signals:
    // Whole lines, each ending in a line feed.
    void printed(const QString& text);
    void progressed();
    void ended();

private:
    void readOutput();
    void takeLine(const QString& line);
    void processEnded(int exitCode, QProcess::ExitStatus status);
    void end(State state, const QString& text);

    QProcess m_process;
    qint64 m_pid = 0; // the generator's, once started
    QString m_programDir;
    QString m_feedDir;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    State m_state = State::Idle;
    bool m_cancelled = false;
    QString m_output;
    QString m_line; // printed so far of a line not yet ended
    std::optional<DemoProgress> m_progress;
    QElapsedTimer m_clock;
    qint64 m_tookMs = 0;
    QString m_endText;
};
