#include "lists/lists_windows.h"

#include "app/frtop.h"
#include "lists/frcholist.h"

void registerListWindows()
{
    TfrTop::setWindowOpener(QStringLiteral("TfrChoList"), [](TfrTop& top) {
        frChoList = new TfrChoList(&top);
        frChoList->show();
    });
}
