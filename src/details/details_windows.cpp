#include "details/details_windows.h"

#include "app/frtop.h"
#include "details/frsbdata.h"
#include "details/fruma.h"

void registerDetailWindows()
{
    TfrTop::setWindowOpener(QStringLiteral("TfrUmaRes"), [](TfrTop&, QWidget* owner) {
        frUmaRes = new TfrUmaRes(owner);
        frUmaRes->show();
    });
    TfrTop::setWindowOpener(QStringLiteral("TfrSbData"), [](TfrTop&, QWidget* owner) {
        frSbData = new TfrSbData(owner);
        frSbData->show();
    });
}
