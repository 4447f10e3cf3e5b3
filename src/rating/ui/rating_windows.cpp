/*
 * The totals window is created on the heap without waiting, while the other dialog runs modally on
 * the stack.
 */
#include "rating/ui/rating_windows.h"

#include "app/frtop.h"
#include "rating/ui/frshkmain.h"
#include "rating/ui/smbdtmk.h"

void registerRatingWindows()
{
    // Each use of the command opens another totals window.
    TfrTop::setWindowOpener(QStringLiteral("TfrShkMain"), [](TfrTop& top) { (new TfrShkMain(&top))->show(); });
    TfrTop::setWindowOpener(QStringLiteral("TfrSmbDtMk"), [](TfrTop& top) {
        TfrSmbDtMk dlg(&top);
        frSmbDtMk = &dlg;
        // When the lambda returns, this guard resets frSmbDtMk to null.
        struct Release {
            ~Release() { frSmbDtMk = nullptr; }
        } release;
        dlg.exec();
    });
}
