#pragma once
// The start of the window system. Qt ends a start whose window system it cannot reach or use with
// an abort and a core dump, and a display whose socket takes the connection and never answers holds
// the start for ever. While a WindowSystemStart lives, the toolkit's own decision is turned into the
// program's reason on standard error and exit status 1; no check of the program's own connects first.
// Until the application object is made, a window system that sends nothing for kAnswerSeconds ends
// the start too; one that answers, however slowly, is waited for.
#include <QString>
#include <QStringList>

#include <memory>

class WindowSystemStart {
public:
    // Made before the application object; `name` heads the reason, `args` are the program's.
    WindowSystemStart(const QString& name, const QStringList& args);
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart&) = delete;
    WindowSystemStart& operator=(const WindowSystemStart&) = delete;

    // Once the application object is made: the messages held back while it was made go out, and
    // the reason why no window can be opened when the toolkit has no screen, else an empty text.
    QString applicationMade();

    // Once the first window is shown, a fatal message of the toolkit ends the program as Qt does.
    void windowShown();

    // How long the toolkit may wait for the window system without a word from it, while it makes
    // its application object, before the start gives up.
    static constexpr int kAnswerSeconds = 10;

private:
    class Watch;
    std::unique_ptr<Watch> m_watch;
};
