#include "rating/ui/rating_windows.h"

#include "app/frtop.h"
#include "rating/ui/frshkmain.h"

void registerRatingWindows()
{
    // Each use of the command opens another totals window.
    TfrTop::setWindowOpener(QStringLiteral("TfrShkMain"), [](TfrTop& top) { (new TfrShkMain(&top))->show(); });
}
