/*
 * Registers with TfrTop one opener for each window, keyed by name, and each opener builds its
 * window with the top window as parent. The dialogs are made on the stack and run modally with
 * exec(), so they are gone when the opener returns. TfrDataGet and DataGuideWindow are made with
 * new and shown without waiting.
 */
#include "app/app_windows.h"

#include "app/data_guide.h"
#include "app/data_guide_window.h"

#include "app/frbabaupd.h"
#include "app/frdataget.h"
#include "app/frmdataconv.h"
#include "app/frnvdwn.h"
#include "app/froption.h"
#include "app/frtop.h"
#include "app/frverinfo.h"
#include "store/globals.h"

#include <QCoreApplication>

void registerAppWindows()
{
    TfrTop::setWindowOpener(QStringLiteral("TfrDataGet"), [](TfrTop& top) {
        // The global frDataGet is set to each new window; the top window, as its parent, owns it.
        frDataGet = new TfrDataGet(&top);
        frDataGet->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrmDataConv"), [](TfrTop& top) {
        TfrmDataConv conv(*top.JVLink1, &top);
        conv.exec();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrOption"), [](TfrTop& top) {
        TfrOption frOption(&top);
        // The options dialog opens only when FormCreate reports success.
        if (frOption.FormCreate())
            frOption.exec();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrBabaUpd"), [](TfrTop& top) { TfrBabaUpd(&top).exec(); });
    TfrTop::setWindowOpener(QStringLiteral("TfrBbUpdrg"), [](TfrTop& top) { TfrBbUpdrg(&top).exec(); });
    TfrTop::setWindowOpener(QStringLiteral("TfrVerInfo"), [](TfrTop& top) { TfrVerInfo(&top).exec(); });
    TfrTop::setWindowOpener(QStringLiteral("TfrNvDwn"), [](TfrTop& top) { TfrNvDwn(&top).exec(); });
    TfrTop::setWindowOpener(QStringLiteral("DataGuideWindow"), [](TfrTop& top) {
        // The guide window is numbered and added to the top window's menu before it is shown.
        auto* w = new DataGuideWindow(&top, gExeDir, top.JVLink1->feed().dir,
                                      demoGeneratorFor(QCoreApplication::applicationDirPath()));
        w->numberWindow();
        top.Add_MenuItem(w);
        w->show();
    });
}
