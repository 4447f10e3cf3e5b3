#include "main/window_system.h"

#include <QGuiApplication>
#include <QList>
#include <QRegularExpression>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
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

// What the kernel counts of a thread's runs: it changes each time the thread wakes or runs on.
// A thread that waits for a display wakes at each answer; one that waits for a display that
// sends nothing stays in one sleep. Empty when the counts cannot be read.
std::string runCounts(pid_t tid)
{
    std::string out;
    char buffer[4096];
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    const int fd = ::open((task + "/schedstat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        if (n > 0)
            return std::string(buffer, size_t(n));
    }
    // A kernel without scheduler statistics still counts the thread's switches.
    const int status = ::open((task + "/status").c_str(), O_RDONLY | O_CLOEXEC);
    if (status < 0)
        return out;
    const ssize_t n = ::read(status, buffer, sizeof buffer - 1);
    ::close(status);
    if (n <= 0)
        return out;
    buffer[n] = '\0';
    for (const char* line = std::strstr(buffer, "ctxt_switches:"); line; line = std::strstr(line + 1, "ctxt_switches:"))
        out += std::string(line, std::strcspn(line, "\n"));
    return out;
}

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

// Ends the start when the thread that makes the application object has not woken or run for the
// whole limit: the toolkit waits there for a display that sends nothing. Each answer of a slow
// display wakes the thread and gives the limit again.
class WindowSystemStart::Watch {
public:
    Watch()
        : m_thread([this, tid = ::gettid()] { watch(tid); })
    {
    }
    ~Watch()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    void watch(pid_t tid)
    {
        using Clock = std::chrono::steady_clock;
        std::string counts = runCounts(tid);
        Clock::time_point heard = Clock::now();
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return m_done; })) {
            // Counts that cannot be read tell nothing: the limit then runs from the start alone.
            if (std::string now = runCounts(tid); !now.empty() && now != counts) {
                counts = std::move(now);
                heard = Clock::now();
            }
            if (Clock::now() - heard >= std::chrono::seconds(kAnswerSeconds)) {
                [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, g_silentLine.data(), g_silentLine.size());
                ::_exit(1);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread; // last: it reads the members above
};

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
    m_watch = std::make_unique<Watch>();
}

WindowSystemStart::~WindowSystemStart()
{
    windowShown();
}

QString WindowSystemStart::applicationMade()
{
    m_watch.reset();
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
