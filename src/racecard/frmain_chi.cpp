// The race card of a local graded race assembled in the entry window: its header and runners come
// from the local opening variables, its past runs and ratings from the store and the engine.
#include "racecard/frmain.h"

#include "app/frtop.h"
#include "platform/numfmt.h"
#include "platform/ui/controls.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "racecard/chigrd_card.h"
#include "racecard/racecard_dclr.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

void TfrMain::Upd_Shutuba_Chi()
{
    // 1. Header cleared; the layout of the past runs.
    Clr_RaceHeader();
    const int mode = numfmt::strToIntDef(lbl_colmode->text(), 1);

    // 2. What a local race lacks: odds, bets, results, videos, navigation.
    pgcKaiFuku->setCurrentWidget(tbsFuku);
    for (QWidget* w : std::initializer_list<QWidget*>{pgcKaiFuku, stgSubList3, btnCKGet, stgSubList5, dgrFuku, btnAllUpd})
        w->hide();
    setBetControlsVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{btnFrw, btnBkw, btnVtr, btnPdk, btnCrsDsp, btnOddsGet, btnResult,
                                                      tbsOdds})
        w->setEnabled(false);
    Swh_Odds_Ctrl(false);

    // 3-4. The header.
    const ChiCardHeader h = Mk_Chi_Header(gOpnChiDate, gOpnChiJyoName, gOpnChiDist, gOpnChiRaceName, gOpnChiRaceNum,
                                          gOpnChiHour, gOpnChiMinute);
    m_key = h.key;
    lbl_Date->setText(gOpnChiDate);
    lbl_RaceNum->setText(h.RaceNum);
    lbl_h_time->setText(h.HTime);
    lbl_Crs->setText(h.Crs);
    lbl_RaceName->setText(h.RaceName);
    lbl_biko->clear();

    // 5-8. Runners, past runs and the engine.
    for (StringGrid* g : {stgUmaList, stgKako}) {
        g->setEnabled(true);
        g->show();
    }
    StringGridModel empty;
    const StringGridModel& entrants = gOpnChiGrid ? *gOpnChiGrid : empty;
    setProgressValue(prgExec, 0);
    const int n = Load_Chi_Runner_Grids(stgUmaList->model(), stgKako->model(), entrants, {h, gOpnChiDist, mode},
                                        [this](int done, int total) {
                                            prgExec->setMaximum(total);
                                            setProgressValue(prgExec, done);
                                            pumpLoad();
                                        });
    if (n == 0) {
        prgExec->setMaximum(100);
        setProgressValue(prgExec, 100);
    }
    const int height = mode == 4 ? 38 : 25;
    for (StringGrid* g : {stgUmaList, stgKako})
        for (int r = 1; r < g->RowCount(); ++r)
            g->setRowHeights(r, height);

    // 9. The caption marks the card as local: the race list's refresh passes it over.
    setWindowTitle(QStringLiteral("出馬表<地方重賞予想>- ") + lbl_RaceNum->text().trimmed() + u' '
                   + lbl_RaceName->text().trimmed());

    // 10. The silks page again; the pedigree, results-by-condition and owner tabs; the index tab
    // over every going.
    Set_Fuku_Grid(n);
    for (QWidget* w : std::initializer_list<QWidget*>{pgcKaiFuku, dgrFuku, btnAllUpd})
        w->show();
    Dsp_Ketto_List();
    Dsp_Joken_List();
    Dsp_Banusi_List();
    Set_IdxRadio(rdbAllCrs);
    Dsp_IdxList(QStringLiteral("1"));
    if (mode != 1)
        Scr_GridRight(stgKako);
    stgUmaList->viewport()->update();

    // 11. The exports.
    if (frTop) {
        frTop->mnuCsvOut->setEnabled(!lbl_Date->text().isEmpty());
        frTop->mnuPdfOut->setEnabled(!lbl_Date->text().isEmpty());
    }

    // 12. The local opening variables are used up; the race number and post time stay.
    for (QString* s : {&gOpnChiDate, &gOpnChiJyoName, &gOpnChiDist, &gOpnChiRaceName})
        s->clear();
    gOpnChiGrid = nullptr;
}
