/*
 * Decides whether the first-start guide is shown and what it says, and runs the demo feed
 * generator as a child process. The free functions compare folders by their cleaned absolute path
 * and read the program folder's demo state through DemoFeedFiles. They build the guide from the
 * data folder's state first and the demo's second. DemoFeedRun wraps a QProcess: start() resets
 * the run and launches it, and readOutput() splits the output into lines, keeping progress apart
 * from printed text. processEnded() or a failed launch closes the run through end(), and a run
 * that wrote no demo, or is destroyed while running, has its leftovers removed by
 * clearStoppedDemo.
 */
#include "app/data_guide.h"

#include "app/globals.h"
#include "app/regist_form.h"
#include "app/settings.h"
#include "platform/commandline.h"
#include "platform/programfolder.h"
#include "platform/sysreason.h"
#include "project_info.h"
#include "store/ini_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString kDemoFailed = QStringLiteral("デモデータを作成できませんでした。");

QString demoFolderKey(const QString& dir)
{
    // Two spellings of one folder compare equal: with working folder /home/u, "data/../data/" and
    // "/home/u/data" both give "/home/u/data". Symbolic links are not resolved.
    return QDir::cleanPath(QDir(dir).absolutePath());
}

// Removes what the generator `pid` left in the program folder when it stopped: its own part
// folder, and jvfeed.part/ where the writer's lock keeps every other writer out and no other
// holds it. What was done, for the user.
QString clearStoppedDemo(const QString& programDir, qint64 pid)
{
    const DemoFeedFiles files(programDir);
    DemoWriterLock lock(files);
    QStringList parts = {files.ownPartDir(pid)};
    if (lock.take(false) == 0 && lock.keepsOthersOut())
        parts << files.partDir();
    QStringList told;
    for (const QString& part : parts) {
        // A part that is not there is skipped, so the result is empty when nothing was left
        // behind.
        if (!QFileInfo::exists(part))
            continue;
        // removeDemoPart gives a nonzero error number on failure, which sysReason turns into the
        // reason; each part gets a line of its own.
        if (const int err = removeDemoPart(part))
            told << QStringLiteral("作成途中のデータ %1 を削除できませんでした（%2）。").arg(part, sysReason(err));
        else
            told << QStringLiteral("作成途中のデータ %1 を削除しました。").arg(part);
    }
    return told.join(u'\n');
}

} // namespace

QDate demoSetupDay(const QString& dataDir, const QString& feedDir, const DemoFeedFiles& demo)
{
    // An empty feedDir is tested first because demoFolderKey of an empty path would give the
    // working folder, which could match the demo's.
    const bool readsDemo = !feedDir.isEmpty() && demoFolderKey(feedDir) == demoFolderKey(demo.feedDir());
    return readsDemo && demo.written() && !storeHasRecords(dataDir) ? demo.firstDay() : QDate();
}

bool setupDone(const QString& dataDir)
{
    return storeSetup(dataDir) == StoreSetup::Done;
}

bool needsDataGuide(const QString& dataDir, const QString& feedDir, const DemoFeedFiles& demo)
{
    // Without a feed folder, the guide is needed just when the store holds no record; with one,
    // only while it is the demo's, written and not yet set up.
    if (!QFileInfo(feedDir).isDir())
        return !storeHasRecords(dataDir);
    return demoSetupDay(dataDir, feedDir, demo).isValid();
}

QString demoGeneratorFor(const QString& programFileDir)
{
    const QFileInfo f(programFileDir + QStringLiteral("/" QV_GENERATOR_NAME));
    // The path is cleaned so demoCommand can compare it with the one found on PATH.
    return f.isFile() && f.isExecutable() ? QDir::cleanPath(f.absoluteFilePath()) : QString();
}

QString demoCommandLine(const QString& generator, bool onPath, const QString& programDir,
                        const QString& generatorsFolder)
{
    // Example: a generator at /opt/q/gen not on PATH, with programDir /home/u/q and a different
    // generatorsFolder, gives QUORVEL_HOME=, then the quoted /home/u/q, then the quoted
    // /opt/q/gen, then --demo.
    QString command = onPath ? QFileInfo(generator).fileName() : shellWord(generator);
    if (demoFolderKey(programDir) != demoFolderKey(generatorsFolder))
        command = QStringLiteral("QUORVEL_HOME=") + shellWord(demoFolderKey(programDir)) + u' ' + command;
    return command + QStringLiteral(" --demo");
}

QString demoCommand(const QString& generator, const QString& programDir)
{
    if (generator.isEmpty())
        return QStringLiteral(QV_GENERATOR_NAME " --demo");
    const QFileInfo g(generator);
    const QString found = QStandardPaths::findExecutable(g.fileName());
    // Only a PATH lookup that resolves to the same canonical file counts; another program of the
    // same name on PATH makes the full path be written.
    const bool onPath = !found.isEmpty() && QFileInfo(found).canonicalFilePath() == g.canonicalFilePath();
    // A terminal has no QUORVEL_HOME of this program's: the generator takes the folder its own rule gives.
    return demoCommandLine(generator, onPath, programDir, programFolderOf(g.absolutePath(), QString()));
}

DemoOffer demoOffer(bool canRun, const DemoFeedFiles& files)
{
    // A written demo wins over one still being written; canRun only decides between the button and
    // the command when neither holds.
    if (files.written())
        return DemoOffer::Written;
    if (files.beingWritten())
        return DemoOffer::BeingWritten;
    return canRun ? DemoOffer::Button : DemoOffer::Command;
}

QString dataGuideText(const QString& command, DemoOffer offer, const DemoFeedFiles& files)
{
    QString text = QStringLiteral("JRA-VANのデータ（JV-Link）はLinuxでは利用できません。\n");
    // A written demo ends the guide here: no command and no note of a leftover part.
    if (offer == DemoOffer::Written)
        return text + QStringLiteral("代わりに使える架空のレースのデモデータを %1 に作成しました。").arg(files.feedDir());
    // The day appears in this window however the demo is written: the poll sees it written.
    const QString setUp = QStringLiteral("作成後、ここにレースデータ開始日付を表示します。「更新」→「JRA-VANからデータを追加」で、その日付からセットアップしてください。");
    if (offer == DemoOffer::BeingWritten)
        return text
               + QStringLiteral("代わりに使える架空のレースのデモデータを、ほかのウィンドウか端末で %1 に作成しています（1分ほどかかります）。\n\n")
                     .arg(files.feedDir())
               + setUp;
    text += QStringLiteral("代わりに、架空のレースのデモデータを作成して使えます。\n")
            + (offer == DemoOffer::Button ? QStringLiteral("「デモデータを作成」を押すか、端末で次のコマンドを実行してください（1分ほどかかります）。\n")
                                          : QStringLiteral("端末で次のコマンドを実行してください（1分ほどかかります）。\n"))
            + QStringLiteral("\n    ") + command + QStringLiteral("\n\n") + setUp;
    // The leftover part is only mentioned when a new run can be started from the guide.
    if (files.partLeft())
        text += QStringLiteral("\n\n中断された作成の途中のデータ %1 が残っています。次の作成で削除してから作り直します。").arg(files.partDir());
    return text;
}

QString storeGuideText(const QString& dataDir)
{
    // With the data folder missing, dataDir is passed only when it holds records, and CRLF line
    // ends are turned into the label's line feeds.
    if (storeAbsent())
        return missingDataDirText(storeHasRecords(dataDir) ? dataDir : QString())
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const StoreSetup state = storeSetup(dataDir);
    const QString told = storeStateText(dataDir, state);
    if (told.isEmpty())
        return QString();
    return told + u'\n' + pointBackText(dataDir)
           + QStringLiteral("このフォルダにセットアップする場合は、「更新」→「JRA-VANからデータを追加」で登録開始を押してください。");
}

QString guideText(const QString& dataDir, const QString& command, DemoOffer offer, const DemoFeedFiles& files)
{
    const QString told = storeGuideText(dataDir);
    // storeAbsent is checked again so that a missing folder's text is never followed by the demo
    // guidance.
    if (storeAbsent())
        return told;
    return (told.isEmpty() ? told : told + QStringLiteral("\n\n")) + dataGuideText(command, offer, files);
}

QString demoWrittenText(const DemoFeedFiles& files, const QString& feedDir)
{
    QString text = QStringLiteral("デモデータを作成しました。\n");
    if (demoFolderKey(feedDir) != demoFolderKey(files.feedDir()))
        text += QStringLiteral("「設定」→「JV-Linkの設定」で、データフォルダを %1 にしてください。\n").arg(files.feedDir());
    const QDate day = files.firstDay();
    if (!day.isValid())
        return text + QStringLiteral("「更新」→「JRA-VANからデータを追加」でセットアップしてください。");
    return text
           + QStringLiteral("「更新」→「JRA-VANからデータを追加」で、レースデータ開始日付を %1 にしてセットアップしてください。")
                 .arg(day.toString(QStringLiteral("yyyy/MM/dd")));
}

QString demoElapsedText(qint64 ms)
{
    // Example: 125400 ms gives s = 125, shown as "経過 2:05"; seconds are padded to two digits,
    // minutes are not.
    const qint64 s = ms / 1000;
    return QStringLiteral("経過 %1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

DemoFeedRun::DemoFeedRun(const QString& generator, const QString& programDir, const QString& feedDir,
                         QObject* parent)
    : QObject(parent), m_programDir(programDir), m_feedDir(feedDir)
{
    m_process.setProgram(generator);
    m_process.setArguments({QStringLiteral("--demo")});
    // Standard error joins standard output, so output() holds the generator's errors, and
    // readOutput reads the one channel.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The generator writes the demo of this program folder rather than of the folder its own rule
    // gives.
    env.insert(QStringLiteral("QUORVEL_HOME"), programDir);
    env.insert(QString::fromLatin1(kDemoProgressReader), QStringLiteral("1"));
    m_process.setProcessEnvironment(env);
    // A program ended by a signal or a crash runs no destructor: the system ends the generator
    // then. A program gone before the request was made is seen as a new parent.
    const pid_t program = ::getpid();
    // The modifier runs in the child between fork and exec; the getppid check catches a parent
    // that died before prctl, and exit 127 reaches processEnded as a failure.
    m_process.setChildProcessModifier([program] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program)
            ::_exit(127);
    });
    // The pid is kept because processEnded needs it for the own part folder after the process is
    // gone.
    connect(&m_process, &QProcess::started, this, [this] { m_pid = m_process.processId(); });
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &DemoFeedRun::readOutput);
    connect(&m_process, &QProcess::finished, this, &DemoFeedRun::processEnded);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // Only a failed launch ends the run here, since QProcess sends no finished() for it; a
        // crash reaches processEnded through finished().
        if (e == QProcess::FailedToStart && m_state == State::Running)
            end(State::Failed, kDemoFailed + u'\n' + m_process.errorString());
    });
}

DemoFeedRun::~DemoFeedRun()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Nothing of the run is told any more; the generator must not outlive it, nor its files.
    QObject::disconnect(&m_process, nullptr, this, nullptr);
    const qint64 pid = m_process.processId();
    m_process.kill();
    // Waits with no timeout so the folders are removed only once the generator has stopped writing
    // into them.
    m_process.waitForFinished(-1);
    clearStoppedDemo(m_programDir, pid);
}

void DemoFeedRun::start()
{
    // A start during a run is ignored; otherwise every per-run field is reset, so a run after an
    // ended one starts clean.
    if (m_state == State::Running)
        return;
    m_state = State::Running;
    m_cancelled = false;
    m_output.clear();
    m_line.clear();
    m_progress.reset();
    m_endText.clear();
    m_pid = 0;
    m_clock.start();
    m_process.start(QIODevice::ReadOnly);
}

void DemoFeedRun::cancel()
{
    if (m_state != State::Running || m_process.state() == QProcess::NotRunning)
        return;
    // Set before the kill so processEnded reports Cancelled instead of an abnormal exit.
    m_cancelled = true;
    m_process.kill();
}

qint64 DemoFeedRun::elapsedMs() const
{
    return m_state == State::Running ? m_clock.elapsed() : m_tookMs;
}

void DemoFeedRun::readOutput()
{
    // The decoder keeps a split UTF-8 sequence between reads, and m_line keeps an unfinished line:
    // the chunk "ab\ncd" calls takeLine("ab") and leaves "cd".
    m_line += m_decoder.decode(m_process.readAllStandardOutput());
    for (qsizetype at; (at = m_line.indexOf(u'\n')) >= 0;) {
        const QString line = m_line.left(at);
        m_line.remove(0, at + 1);
        takeLine(line);
    }
}

void DemoFeedRun::takeLine(const QString& line)
{
    if (const std::optional<DemoProgress> p = readDemoProgress(line)) {
        m_progress = p;
        emit progressed();
        return;
    }
    m_output += line + u'\n';
    emit printed(line + u'\n');
}

void DemoFeedRun::processEnded(int exitCode, QProcess::ExitStatus status)
{
    // Reads what is left, then passes on a last line that lacks its line feed, so printed() still
    // gets whole lines.
    readOutput();
    if (!m_line.isEmpty())
        takeLine(std::exchange(m_line, QString()));
    const DemoFeedFiles files(m_programDir);
    const QDate day = files.firstDay();
    // Cancellation is checked first, then an abnormal exit, the exit code and the written files;
    // only a run passing all four is Written.
    State state = State::Written;
    QString text;
    if (m_cancelled) {
        state = State::Cancelled;
        text = QStringLiteral("デモデータの作成を中止しました。");
    } else if (status != QProcess::NormalExit) {
        state = State::Failed;
        text = kDemoFailed + u'\n' + m_process.errorString();
    } else if (exitCode != 0) {
        state = State::Failed;
        text = kDemoFailed + QStringLiteral("（終了コード %1）").arg(exitCode);
    } else if (!day.isValid() || !files.written()) {
        state = State::Failed;
        text = kDemoFailed + u'\n' + files.feedDir() + QStringLiteral(" がありません。");
    }
    if (state != State::Written) {
        // m_pid is used because the ended process no longer reports its id.
        const QString cleared = clearStoppedDemo(m_programDir, m_pid);
        return end(state, cleared.isEmpty() ? text : text + u'\n' + cleared);
    }
    end(State::Written, demoWrittenText(files, m_feedDir));
}

void DemoFeedRun::end(State state, const QString& text)
{
    m_state = state;
    // Gives 0 when the clock was never started.
    m_tookMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    m_endText = text;
    emit ended();
}
