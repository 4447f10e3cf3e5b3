#include "racecard/racecard_windows.h"

#include "app/frtop.h"
#include "racecard/frmain.h"
#include "racecard/frrcsel.h"
#include "racecard/local_windows.h"
#include "racecard/racecard_dclr.h"
#include "store/storefile.h"

TfrMain* Opn_Race_Card(QWidget* owner)
{
    auto* card = new TfrMain(owner);
    frMain = card;
    card->show();
    return card;
}

TfrMain* Try_Open_Race_Card(QWidget* owner)
{
    try {
        return Opn_Race_Card(owner);
    } catch (const StoreError& e) {
        gOpnShuMode.clear();
        gOpnShuRcList = gOpnShuToku = gOpnShuPopup = 0;
        for (QString* s : {&gOpnRaceDate, &gOpnJyoCD, &gOpnRaceNum, &gOpnPopYear, &gOpnPopMonthDay, &gOpnPopJyoCD,
                           &gOpnPopRaceNum})
            s->clear();
        if (frTop)
            frTop->storeErrorBox(e);
        return nullptr;
    }
}

void registerRaceCardWindows()
{
    TfrTop::setWindowOpener(QStringLiteral("TfrMain"), [](TfrTop& top) { Opn_Race_Card(&top); });
    TfrTop::setWindowOpener(QStringLiteral("TfrRcSel"), [](TfrTop& top) { (new TfrRcSel(&top))->show(); });
    registerLocalWindows();
}
