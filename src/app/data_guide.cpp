#include "app/data_guide.h"

#include "platform/programfolder.h"
#include "store/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString kDemoFailed = QStringLiteral("デモデータを作成できませんでした。");

QString demoFolderKey(const QString& dir)
{
    return QDir::cleanPath(QDir(dir).absolutePath());
}

// A word a POSIX shell reads back as it is.
QString shellWord(const QString& s)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+:=@%-]+$"));
    if (plain.match(s).hasMatch())
        return s;
    QString quoted = s;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

} // namespace

bool storeHasRecords(const QString& dataDir)
{
    for (const QString& folder : recordFolderNames())
        if (QDirIterator(dataDir + folder, QDir::Files, QDirIterator::Subdirectories).hasNext())
            return true;
    return false;
}

bool needsDataGuide(const QString& dataDir, const QString& feedDir)
{
    return !storeHasRecords(dataDir) && !QFileInfo(feedDir).isDir();
}

QString demoGeneratorFor(const QString& programFileDir)
{
    // Installed, the generator sits beside the program; the build tree keeps the program in
    // src/main/ and the generator in tools/jvgen/.
    for (const QString& rel : {QStringLiteral("quorvel-jvgen"), QStringLiteral("../../tools/jvgen/jvgen")}) {
        const QFileInfo f(programFileDir + u'/' + rel);
        if (f.isFile() && f.isExecutable())
            return QDir::cleanPath(f.absoluteFilePath());
    }
    return QString();
}

QString demoCommandLine(const QString& generator, bool onPath, const QString& programDir,
                        const QString& generatorsFolder)
{
    QString command = onPath ? QFileInfo(generator).fileName() : shellWord(generator);
    if (demoFolderKey(programDir) != demoFolderKey(generatorsFolder))
        command = QStringLiteral("QUORVEL_HOME=") + shellWord(demoFolderKey(programDir)) + u' ' + command;
    return command + QStringLiteral(" --demo");
}

QString demoCommand(const QString& generator, const QString& programDir)
{
    if (generator.isEmpty())
        return QStringLiteral("quorvel-jvgen --demo");
    const QFileInfo g(generator);
    const QString found = QStandardPaths::findExecutable(g.fileName());
    const bool onPath = !found.isEmpty() && QFileInfo(found).canonicalFilePath() == g.canonicalFilePath();
    // A terminal has no QUORVEL_HOME of this program's: the generator takes the folder its own rule gives.
    return demoCommandLine(generator, onPath, programDir, programFolderOf(g.absolutePath(), QString()));
}

QString dataGuideText(const QString& command, bool canWrite)
{
    return QStringLiteral("JRA-VANのデータ（JV-Link）はLinuxでは利用できません。\n"
                          "代わりに、架空のレースのデモデータを作成して使えます。\n")
           + (canWrite ? QStringLiteral("「デモデータを作成」を押すか、端末で次のコマンドを実行してください（1分ほどかかります）。\n")
                       : QStringLiteral("端末で次のコマンドを実行してください（1分ほどかかります）。\n"))
           + QStringLiteral("\n    ") + command + QStringLiteral("\n\n")
           + QStringLiteral("作成後、「更新」→「JRA-VANからデータを追加」で、表示された日付をレースデータ開始日付にしてセットアップしてください。");
}

QDate demoFirstDay(const QString& programDir)
{
    QFile f(programDir + QStringLiteral("jvfeed-from.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QDate();
    return QDate::fromString(QString::fromLatin1(f.readAll().trimmed()), QStringLiteral("yyyyMMdd"));
}

DemoFeedRun::DemoFeedRun(const QString& generator, const QString& programDir, const QString& feedDir,
                         QObject* parent)
    : QObject(parent), m_programDir(programDir), m_feedDir(feedDir)
{
    m_process.setProgram(generator);
    m_process.setArguments({QStringLiteral("--demo")});
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEL_HOME"), programDir);
    m_process.setProcessEnvironment(env);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &DemoFeedRun::readOutput);
    connect(&m_process, &QProcess::finished, this, &DemoFeedRun::processEnded);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart && m_state == State::Running)
            end(State::Failed, kDemoFailed + u'\n' + m_process.errorString());
    });
}

DemoFeedRun::~DemoFeedRun()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Nothing of the run is told any more; the generator must not outlive it.
    QObject::disconnect(&m_process, nullptr, this, nullptr);
    m_process.kill();
    m_process.waitForFinished(-1);
}

void DemoFeedRun::start()
{
    if (m_state == State::Running)
        return;
    m_state = State::Running;
    m_cancelled = false;
    m_output.clear();
    m_endText.clear();
    m_process.start(QIODevice::ReadOnly);
}

void DemoFeedRun::cancel()
{
    if (m_state != State::Running || m_process.state() == QProcess::NotRunning)
        return;
    m_cancelled = true;
    m_process.kill();
}

void DemoFeedRun::readOutput()
{
    const QString text = m_decoder.decode(m_process.readAllStandardOutput());
    if (text.isEmpty())
        return;
    m_output += text;
    emit printed(text);
}

void DemoFeedRun::processEnded(int exitCode, QProcess::ExitStatus status)
{
    readOutput();
    if (m_cancelled)
        return end(State::Cancelled, QStringLiteral("デモデータの作成を中止しました。"));
    if (status != QProcess::NormalExit)
        return end(State::Failed, kDemoFailed + u'\n' + m_process.errorString());
    if (exitCode != 0)
        return end(State::Failed, kDemoFailed + QStringLiteral("（終了コード %1）").arg(exitCode));
    const QDate day = demoFirstDay(m_programDir);
    const QString feed = m_programDir + QStringLiteral("jvfeed");
    if (!day.isValid() || !QFileInfo(feed).isDir())
        return end(State::Failed, kDemoFailed + u'\n' + feed + QStringLiteral(" がありません。"));
    QString text = QStringLiteral("デモデータを作成しました。\n");
    if (demoFolderKey(m_feedDir) != demoFolderKey(feed))
        text += QStringLiteral("「設定」→「JV-Linkの設定」で、データフォルダを %1 にしてください。\n").arg(feed);
    text += QStringLiteral("「更新」→「JRA-VANからデータを追加」で、レースデータ開始日付を %1 にしてセットアップしてください。")
                .arg(day.toString(QStringLiteral("yyyy/MM/dd")));
    end(State::Written, text);
}

void DemoFeedRun::end(State state, const QString& text)
{
    m_state = state;
    m_endText = text;
    emit ended();
}
