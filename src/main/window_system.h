#pragma once
// The start of the window system. Qt ends a start whose window system it cannot reach or use with
// an abort and a core dump, and a display whose socket takes the connection and never answers holds
// the start for ever. While a WindowSystemStart lives, the toolkit's own decision is turned into the
// program's reason on standard error and exit status 1; no check of the program's own connects first.
#include <QString>
#include <QStringList>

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

    // How long the toolkit may take to make its application object before the start gives up.
    static constexpr int kAnswerSeconds = 10;
};
