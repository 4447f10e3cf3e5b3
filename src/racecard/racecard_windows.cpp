#include "racecard/racecard_windows.h"

#include "app/frtop.h"
#include "racecard/frchigrd.h"
#include "racecard/frmain.h"
#include "racecard/frrcsel.h"
#include "racecard/fruseryoso.h"
#include "racecard/frwinf.h"
#include "racecard/local_windows.h"
#include "racecard/racecard_dclr.h"
#include "racecard/tgy_file.h"
#include "rating/shk_run.h"
#include "rating/ui/shk_hooks.h"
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
    TfrTop::setWindowOpener(QStringLiteral("TfrMain"), [](TfrTop&, QWidget* owner) { Try_Open_Race_Card(owner); });
    TfrTop::setWindowOpener(QStringLiteral("TfrRcSel"), [](TfrTop& top) { (new TfrRcSel(&top))->show(); });
    // The WIN5 window of the day in gOpnRaceDate, owned by the window that opens it (a race list
    // or a WIN5 list).
    TfrTop::setWindowOpener(QStringLiteral("TfrWinF"), [](TfrTop&, QWidget* owner) { (new TfrWinF(owner))->show(); });
    TfrTop::setWindowOpener(QStringLiteral("TfrChiGrd"), [](TfrTop& top) {
        frChiGrd = new TfrChiGrd(&top);
        frChiGrd->show();
    });
    registerUserYosoWindow();
    // The prediction totals open race cards as their own: a past race or a race pop-up's race.
    setOpenRaceCardHook([](const RaceCardOpening& o) {
        gOpnShuMode = o.mode;
        if (o.popup) {
            gOpnShuPopup = 1;
            gOpnShuRcList = gOpnShuToku = 0;
            gOpnPopYear = o.popYear;
            gOpnPopMonthDay = o.popMonthDay;
            gOpnPopJyoCD = o.popJyoCD;
            gOpnPopRaceNum = o.popRaceNum;
        } else {
            gOpnRaceDate = o.raceDate;
            gOpnJyoCD = o.jyoCD;
            gOpnRaceNum = o.raceNum;
        }
        Try_Open_Race_Card(o.owner);
    });
    // The prediction totals write their marks from the work set; a file that cannot be written
    // (its box already shown) stops the totals run after the race.
    setWriteMarkLineHook([](const QString& yr, const QString& md, const QString& jc, const QString& rn,
                            const QString& kai, const QString& nch, const QString& yflg, const QString& yso,
                            QStringList* unwritten) {
        if (!Upd_TGY_File(yr, md, jc, rn, kai, nch, yflg, yso, nullptr, nullptr, unwritten))
            gShkCancel = true;
    });
    registerLocalWindows();
}
