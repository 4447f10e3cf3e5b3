// Program entry: --help and --version are answered and then an unknown option or a missing value
// is refused first, without a display; a start that cannot open a window says why, as the toolkit
// found it, and ends with status 1; then the top window runs the start-up, and when it succeeds the
// window is shown and the program runs until it closes.
#include "app/app_dclr.h"
#include "main/program_windows.h"
#include "main/window_system.h"
#include "platform/commandline.h"
#include "platform/jvlink_local.h"
#include "platform/programfolder.h"
#include "platform/savefile.h"
#include "platform/ui/fonts.h"
#include "platform/ui/japanese.h"
#include "platform/ui/style.h"
#include "project_info.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

QString usage(const QString& name)
{
    return QStringLiteral("Usage: %1 [--help | --version]\n").arg(name);
}

QString helpText(const QString& name)
{
    return usage(name)
        + QStringLiteral("Race data, speed figures and race cards for horse-racing fans.\n"
                          "\n"
                          "  --help     show this text and exit\n"
                          "  --version  show the version and exit\n"
                          "\n"
                          "The settings, the store and the feed are kept in the program folder: $QUORVEL_HOME\n"
                          "when it is set, else the program file's folder when the user may write it and it is\n"
                          "no install prefix's bin/, else $XDG_DATA_HOME/quorvel (~/.local/share/quorvel).\n"
                          QV_GENERATOR_NAME " --demo writes a demo feed there. See the manual page %1(1).\n")
              .arg(name);
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList args = mainArguments(argc, argv);
    const QString name = commandName(args, QStringLiteral("quorvel"));
    const QString answer = helpOrVersionText(args, name, helpText);
    if (!answer.isEmpty()) {
        std::fputs(answer.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const RefusedOption refused = refusedWindowedOption(args);
    if (!refused.option.isEmpty()) {
        std::fputs((refusedOptionLine(name, refused) + usage(name)).toLocal8Bit().constData(), stderr);
        return 2;
    }

    ignoreFileSizeSignal();
    WindowSystemStart windowSystem(name, args);
    QApplication app(argc, argv);
    const QString noWindow = windowSystem.applicationMade();
    if (!noWindow.isEmpty()) {
        std::fputs((name + QStringLiteral(": ") + noWindow + u'\n').toLocal8Bit().constData(), stderr);
        return 1;
    }
    // The window class and the desktop file name tie the windows to the menu entry, for its icon,
    // the grouping of the windows and the start-up notification.
    QApplication::setApplicationName(QStringLiteral(QV_WINDOW_CLASS));
    QGuiApplication::setDesktopFileName(QStringLiteral(QV_APP_ID));
    installFontSubstitutions();
    installFormStyle();
    installJapaneseLocale();
    registerProgramWindows();

    TfrTop top(std::make_unique<LocalJVLink>(programFolder()));
    // A start that failed has shown its box.
    if (!top.FormCreate())
        return 1;
    top.show();
    windowSystem.windowShown();
    return app.exec();
}
