#include "racecard/racecard_windows.h"

#include "app/frtop.h"
#include "racecard/frmain.h"
#include "racecard/racecard_dclr.h"

TfrMain* Opn_Race_Card(QWidget* owner)
{
    auto* card = new TfrMain(owner);
    frMain = card;
    card->show();
    return card;
}

void registerRaceCardWindows()
{
    TfrTop::setWindowOpener(QStringLiteral("TfrMain"), [](TfrTop& top) { Opn_Race_Card(&top); });
}
