#include "main/window_system.h"

#include <QGuiApplication>
#include <QList>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

const QString kCannot = QStringLiteral("ウィンドウを開けません。");

// A message held back while the application object is made. Qt's file, function and category
// texts are literals, which outlive the start.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

struct StartState {
    std::mutex mutex;
    QtMessageHandler previous = nullptr;
    bool installed = false;
    QString name;
    bool holding = false;
    QList<HeldMessage> held;
    // Each platform the toolkit gave up on, in turn: its reason, or for one it could not find, its
    // name (the reason needs the list that comes with the fatal message).
    QStringList reasons;
    QStringList missing;
    QString displayReason; // the last platform's display that refused it, not yet taken
    QString lastWords;     // the toolkit's last other message, for a platform that gives no reason
};

StartState& state()
{
    static StartState s;
    return s;
}

// The bytes the watch writes when the toolkit does not answer, made before it is set.
std::string g_silentLine;

// The value of the last -option or --option among the arguments, else `fallback`.
QString optionValue(const QStringList& args, const QString& option, const QString& fallback)
{
    QString value = fallback;
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u'-' + option || args[i] == QStringLiteral("--") + option)
            value = args[++i];
    }
    return value;
}

[[noreturn]] void endWith(const QString& name, const QString& reason)
{
    std::fputs((name + QStringLiteral(": ") + kCannot + reason + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Qt is half made: no destructor may run.
    std::_Exit(1);
}

void onSilence(int)
{
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, g_silentLine.data(), g_silentLine.size());
    ::_exit(1);
}

QString firstLine(const QString& text)
{
    return text.section(u'\n', 0, 0).trimmed();
}

// Why the start ends, from the toolkit's fatal message and what it said before.
QString fatalReason(StartState& s, const QString& fatal)
{
    static const QRegularExpression available(QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));
    const QRegularExpressionMatch list = available.match(fatal);
    if (!list.hasMatch()) {
        // A platform's own failure, after Qt chose it.
        const QString platform = QGuiApplication::platformName();
        const QString why = firstLine(fatal);
        if (platform.isEmpty())
            return QStringLiteral("ウィンドウシステムを使えません（%1）。").arg(why);
        return QStringLiteral("プラットフォーム「%1」を使えません（%2）。").arg(platform, why);
    }
    QStringList keys = list.captured(1).split(QStringLiteral(", "), Qt::SkipEmptyParts);
    keys.sort();
    QString why;
    for (const QString& reason : s.reasons) {
        if (reason.isEmpty())
            why += QStringLiteral("プラットフォーム「%1」はありません（使えるもの：%2）。").arg(s.missing.takeFirst(), keys.join(u'、'));
        else
            why += reason;
    }
    if (why.isEmpty())
        why = s.displayReason.isEmpty() ? firstLine(fatal) : s.displayReason;
    return why;
}

void onStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QRegularExpression noDisplay(QStringLiteral("^could not connect to display ?(.*)$"));
    static const QRegularExpression notFound(QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression notLoaded(QStringLiteral("^Could not load the Qt platform plugin \"([^\"]*)\""));
    StartState& s = state();
    std::unique_lock lock(s.mutex);
    if (type == QtFatalMsg)
        endWith(s.name, fatalReason(s, message));
    if (!s.holding) {
        lock.unlock();
        s.previous(type, context, message);
        return;
    }
    if (const QRegularExpressionMatch m = noDisplay.match(message); m.hasMatch()) {
        const QString display = m.captured(1).trimmed();
        s.displayReason = display.isEmpty()
            ? QStringLiteral("ディスプレイがありません（環境変数 DISPLAY も -display の指定もありません）。")
            : QStringLiteral("ディスプレイ「%1」に接続できません。").arg(display);
    } else if (const QRegularExpressionMatch m = notFound.match(message); m.hasMatch()) {
        s.reasons << QString();
        s.missing << m.captured(1).toLower();
        s.lastWords.clear();
    } else if (const QRegularExpressionMatch m = notLoaded.match(message); m.hasMatch()) {
        QString reason = std::exchange(s.displayReason, QString());
        if (reason.isEmpty()) {
            reason = s.lastWords.isEmpty() ? QStringLiteral("プラットフォーム「%1」を開始できません。").arg(m.captured(1))
                                          : QStringLiteral("プラットフォーム「%1」を開始できません（%2）。").arg(m.captured(1), s.lastWords);
        }
        s.reasons << reason;
        s.lastWords.clear();
    } else {
        s.lastWords = firstLine(message);
    }
    s.held.append({type, context.file, context.line, context.function, context.category, message});
}

} // namespace

WindowSystemStart::WindowSystemStart(const QString& name, const QStringList& args)
{
    StartState& s = state();
    {
        const std::lock_guard lock(s.mutex);
        s.name = name;
        s.holding = true;
        s.previous = qInstallMessageHandler(onStartMessage);
        s.installed = true;
    }

    const QString display = optionValue(args, QStringLiteral("display"), qEnvironmentVariable("DISPLAY"));
    QString silent = QStringLiteral("ウィンドウシステムが%1秒たっても応えません").arg(kAnswerSeconds);
    if (!display.isEmpty())
        silent += QStringLiteral("（ディスプレイ「%1」）").arg(display);
    g_silentLine = (name + QStringLiteral(": ") + kCannot + silent + QStringLiteral("。\n")).toLocal8Bit().toStdString();
    struct sigaction action = {};
    action.sa_handler = onSilence;
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    alarm(kAnswerSeconds);
}

WindowSystemStart::~WindowSystemStart()
{
    windowShown();
}

QString WindowSystemStart::applicationMade()
{
    alarm(0);
    signal(SIGALRM, SIG_DFL);
    StartState& s = state();
    QList<HeldMessage> held;
    {
        const std::lock_guard lock(s.mutex);
        s.holding = false;
        held.swap(s.held);
    }
    for (const HeldMessage& m : held)
        s.previous(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
    if (QGuiApplication::screens().isEmpty())
        return kCannot + QStringLiteral("プラットフォーム「%1」に画面がありません。").arg(QGuiApplication::platformName());
    return QString();
}

void WindowSystemStart::windowShown()
{
    StartState& s = state();
    if (std::exchange(s.installed, false))
        qInstallMessageHandler(s.previous);
}
