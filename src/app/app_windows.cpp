#include "app/app_windows.h"

#include "app/frdataget.h"
#include "app/frmdataconv.h"
#include "app/frtop.h"

void registerAppWindows()
{
    TfrTop::setWindowOpener(QStringLiteral("TfrDataGet"), [](TfrTop& top) {
        frDataGet = new TfrDataGet(&top);
        frDataGet->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrmDataConv"), [](TfrTop& top) {
        TfrmDataConv conv(*top.JVLink1, &top);
        conv.exec();
    });
}
