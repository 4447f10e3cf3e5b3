#include "rating/ui/rating_windows.h"

#include "app/frtop.h"
#include "rating/ui/smbdtmk.h"

void registerRatingWindows()
{
    TfrTop::setWindowOpener(QStringLiteral("TfrSmbDtMk"), [](TfrTop& top) {
        TfrSmbDtMk dlg(&top);
        frSmbDtMk = &dlg;
        struct Release {
            ~Release() { frSmbDtMk = nullptr; }
        } release;
        dlg.exec();
    });
}
