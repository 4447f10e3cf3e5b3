#include "details/details_windows.h"

#include "app/frtop.h"
#include "details/fruma.h"

void registerDetailWindows()
{
    TfrTop::setWindowOpener(QStringLiteral("TfrUmaRes"), [](TfrTop&, QWidget* owner) {
        frUmaRes = new TfrUmaRes(owner);
        frUmaRes->show();
    });
}
