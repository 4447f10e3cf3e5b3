// Program entry: the top window runs the start-up; when it succeeds the window is shown and
// the program runs until it closes.
#include "app/app_dclr.h"
#include "main/program_windows.h"
#include "platform/jvlink_local.h"
#include "platform/programfolder.h"
#include "platform/savefile.h"
#include "platform/ui/fonts.h"
#include "platform/ui/japanese.h"
#include "platform/ui/style.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(kAppTitle);
    installFontSubstitutions();
    installFormStyle();
    installJapaneseLocale();
    registerProgramWindows();

    TfrTop top(std::make_unique<LocalJVLink>(programFolder()));
    if (!top.FormCreate())
        return 0;
    top.show();
    return app.exec();
}
