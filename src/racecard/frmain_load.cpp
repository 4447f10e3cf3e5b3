// Loading a race into the race card: the key, the header, the runners and the buttons that
// depend on the race.
#include "racecard/frmain.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/eventpump.h"
#include "platform/numfmt.h"
#include "platform/ui/controls.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "racecard/card_buttons.h"
#include "racecard/card_runners.h"
#include "racecard/handover.h"
#include "racecard/odds_tables.h"
#include "racecard/racecard_dclr.h"
#include "rating/compidx.h"
#include "rating/globals.h"
#include "store/odds.h"
#include "store/race.h"
#include "store/race_status.h"
#include "store/runcache.h"
#include "store/text_helpers.h"
#include "store/toku.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString trimmedField(const QByteArray& line, bool toku, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return Cnv_SJIS_Uni(Trm_Ansi_Both(toku ? Get_TK_FieldA(line, n, 0) : Get_RA_FieldA(line, n)));
}

} // namespace

void TfrMain::pumpLoad()
{
    // Often enough to repaint, not at every step: the user cannot touch the card meanwhile.
    m_pump.pump();
}

void TfrMain::setBetControlsVisible(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_Umaren, stgUmaren, lbl_Umatan1, stgUmatan1, lbl_Umatan2,
                                                      stgUmatan2, lbl_Renfuku, stgRenfuku, GroupBox1, rbtnPC, rbtnUS})
        w->setVisible(on);
}

void TfrMain::Swh_Odds_Ctrl(bool Show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_ave3f, Label8, stgOddsList, stgTanfuku, stgWakuren, GroupBox2,
                                                      rdbTanfuku, rdbUmaren, rdbUmatan, rdbWide, rdbRenhuku, rdbRentan,
                                                      cboTarget, stxtOddsDate, stxtKumi})
        w->setVisible(Show);
}

void TfrMain::Upd_Shutuba()
{
    const auto loading = loadingScope();
    // 1. Nothing of the old race shows while the new one loads.
    Clr_RaceHeader();
    for (StringGrid* g : {stgUmaList, stgKako}) {
        g->hide();
        g->setEnabled(false);
    }
    setBetControlsVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{pgcKaiFuku, dgrFuku, btnAllUpd, stgSubList1, stgSubList2,
                                                      stgSubList3, stgIdxList})
        w->hide();
    pumpLoad();
    btnOddsGet->setEnabled(false);
    btnResult->setEnabled(false);
    btnVtr->setEnabled(false);

    // 2. The race.
    Shutuba_shori();

    // 3. The grids and pages again; the bet grids for a race with post time and horse numbers.
    for (StringGrid* g : {stgUmaList, stgKako}) {
        g->setEnabled(true);
        g->show();
    }
    btnResult->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{pgcKaiFuku, dgrFuku, btnAllUpd, stgSubList1, stgSubList2,
                                                      stgSubList3, stgIdxList})
        w->show();
    if (!lbl_h_time->text().startsWith(QStringLiteral("--")) && stgUmaList->Cells(0, 1) != u"仮")
        setBetControlsVisible(true);

    // 4-5. The result tab; 6-7. the buttons by the state of the card's own race.
    RaceRes_shori();
    const RaceKey& k = m_key;
    const QString status = Get_RA_DataKubun(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    const QString oddsFinal = Chk_Odds_Fin(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    const LoadButtons b = Card_Load_Buttons(status, oddsFinal, k.isJra(), gUmaDbMode);
    btnOddsGet->setEnabled(b.oddsGet);
    // The result list has disabled the button for an overseas race: the state only takes away.
    btnResult->setEnabled(btnResult->isEnabled() && b.result);

    // 8. A cancelled race says so.
    if (status == u"9") {
        lbl_Cancel->setText(QStringLiteral("<中止>"));
        lbl_Cancel->show();
    } else {
        lbl_Cancel->hide();
        lbl_Cancel->clear();
    }

    // 9-10. A past race opens on its result.
    if (gOpnShuMode == u"過去")
        pgcMain->setCurrentWidget(tbsResult);
    for (StringGrid* g : {stgSubList1, stgSubList2, stgSubList3, stgSubList4, stgSubList5, stgIdxList})
        g->viewport()->update();
}

void TfrMain::Shutuba_shori()
{
    const auto loading = loadingScope();
    const StoreRunCache runCache;
    // 1-2. Settings and key: the opening variables only while the card is created or moved.
    Load_CompIdx_Set();
    m_key = Take_Opening_Key(m_key, m_creating || m_navigating);
    const RaceKey k = m_key;

    // 3-5. Header; odds take no part in rating a race outside the JRA's and local courses.
    Clr_RaceHeader();
    pumpLoad();
    if (k.jyo() > 10)
        gOddAdd = false;
    const RaceLines lines = Dsp_RaceHeader(QString(), k);
    pumpLoad();
    if (!btnTgtMark->isHidden())
        btnTgtMark->setEnabled(false);

    // 6-7. Runners, past runs and ratings.
    auto f = [&](const char* name) { return trimmedField(lines.first, m_toku, name); };
    Dsp_UmaList(k, f("JyokenCD5"), f("GradeCD"), f("JyuryoCD"), f("SyubetuCD"), f("KigoCD"), f("Ryakusyo6"));

    // 8. The exports see the new race when this card is theirs.
    if (holdsHandOver()) {
        publishHandOver();
        if (frTop) {
            frTop->mnuCsvOut->setEnabled(!lbl_Date->text().isEmpty());
            frTop->mnuPdfOut->setEnabled(!lbl_Date->text().isEmpty());
        }
    }

    // 9-10. Odds target list; the index tab over every going.
    if (!m_toku)
        Set_OddsTarget();
    Set_IdxRadio(rdbAllCrs);

    // 11. The sub tabs and the index tab; their grids repaint.
    Dsp_Ketto_List();
    Dsp_Joken_List();
    Dsp_Chokyo_List();
    Dsp_Banusi_List();
    Dsp_Mining_List();
    Dsp_Change_Info();
    Dsp_IdxList(QStringLiteral("1"));
    for (StringGrid* g : {stgSubList1, stgSubList2, stgSubList3, stgSubList4, stgSubList5, stgIdxList})
        g->viewport()->update();

    // 12.
    if (!btnTgtMark->isHidden() && k.isJra())
        btnTgtMark->setEnabled(true);
}

void TfrMain::Clr_RaceHeader()
{
    for (QLabel* l : {lbl_Date, lbl_RaceNum, lbl_RaceName, lbl_h_time, lbl_Crs, lbl_biko, lbl_WeBa, lbl_cls3f, lbl_ave3f,
                      lbl_pos, lbl_pace})
        l->clear();
    lbl_Cancel->hide();
    lbl_Cancel->clear();
    setProgressValue(prgExec, prgExec->minimum());
}

RaceLines TfrMain::Dsp_RaceHeader(const QString& Caller, const RaceKey& Key)
{
    if (Caller.isEmpty()) {
        for (QLabel* l : {lbl_cls3f, lbl_ave3f, lbl_pos, lbl_pace})
            l->clear();
        if (!btnTgtMark->isHidden())
            btnTgtMark->setEnabled(Key.isJra());
    }
    const RaceLines lines = Fnd_Race_Lines(Key, m_toku);
    const RaceHeaderText h = Mk_RaceHeader(Key, lines.last, m_toku);
    lbl_tkbflg->setText(h.Tkbflg);
    lbl_Date->setText(h.Date);
    lbl_RaceNum->setText(h.RaceNum);
    lbl_RaceName->setText(h.RaceName);
    lbl_biko->setText(h.Biko);
    lbl_WeBa->setText(h.WeBa);
    lbl_ShName->setText(h.ShName);
    lbl_Crs->setText(h.Crs);
    setTextColor(lbl_Crs, h.CrsRed ? Qt::red : Qt::black);
    lbl_h_time->setText(h.HTime);
    setTextColor(lbl_h_time, h.HTimeRed ? Qt::red : Qt::black);
    // The odds tab has tables only for a race with post time; a ↓/↑ move leaves it as it is.
    if (!h.hasPostTime())
        Swh_Odds_Ctrl(false);
    else if (!m_navigating)
        Swh_Odds_Ctrl(true);
    return lines;
}

void TfrMain::Dsp_UmaList(const RaceKey& Key, const QString& JyokenCD5, const QString& GradeCD,
                          const QString& JyuryoCD, const QString& SyubetuCD, const QString& KigoCD,
                          const QString& Ryakusyo6)
{
    RunnerLoadArgs a;
    a.key = Key;
    a.toku = m_toku;
    a.mode = numfmt::strToIntDef(lbl_colmode->text(), 1);
    a.crs = lbl_Crs->text();
    a.weba = lbl_WeBa->text();
    a.JyokenCD5 = JyokenCD5;
    a.GradeCD = GradeCD;
    a.JyuryoCD = JyuryoCD;
    a.SyubetuCD = SyubetuCD;
    a.KigoCD = KigoCD;
    a.Ryakusyo6 = Ryakusyo6;
    const RunnerLoad load = Load_Runner_Grids(stgUmaList->model(), stgKako->model(), a, [this](int done, int total) {
        prgExec->setMaximum(total);
        setProgressValue(prgExec, done);
        pumpLoad();
    });
    if (load.n == 0) {
        prgExec->setMaximum(100);
        setProgressValue(prgExec, 100);
    }
    // The newcomer summary of the past-runs grid, the bet tab and the silks grid load here.
    if (!m_toku)
        Dsp_Kaime(Key.Year, Key.MonthDay, Key.JyoCD, Key.RaceNum);
    Set_Fuku_Grid(load.n);
    const int height = a.mode == 4 ? 38 : 25;
    for (StringGrid* g : {stgUmaList, stgKako})
        for (int r = 1; r < g->RowCount(); ++r)
            g->setRowHeights(r, height);

    // The result button's font tells whether the race has results.
    if (load.status != u"1") {
        QFont f = btnResult->font();
        f.setBold(!(load.status == u"6" || load.status == u"7" || load.status == u"A"));
        btnResult->setFont(f);
    }
    const int version = JVLink_Version_Number(gJVLinkVer);
    btnCrsDsp->setEnabled(Card_CrsDsp_Enabled(version, Key.isJra(), load.surface));
    const VideoGates v = frTop && frTop->JVLink1 ? Card_Video_Gates(*frTop->JVLink1, version, gRaceVtr, Key)
                                                 : VideoGates();
    btnVtr->setEnabled(v.vtr);
    btnPdk->setEnabled(v.pdk);
    stgUmaList->viewport()->update();
    if (a.mode != 1)
        Scr_GridRight(stgKako);
}

void TfrMain::Set_OddsTarget()
{
    cboTarget->hide();
    cboTarget->clear();
    for (int r = 1; r < stgUmaList->RowCount(); ++r)
        cboTarget->addItem(stgUmaList->Cells(1, r).trimmed() + QStringLiteral("番：") + stgUmaList->Cells(4, r).trimmed());
    // The odds tab's win and place tables load here for a race with post time; the kind's button
    // follows, so that a reload never leaves another kind checked over these tables.
    m_oddsKind = oddskind::Tanfuku;
    const bool postTime = lbl_h_time->text() != kNoPostTime;
    if (postTime)
        Dsp_Odds_Tanfuku();
    rdbTanfuku->setChecked(true);
    if (stgUmaList->Cells(0, 1) != u"仮") {
        if (postTime) {
            if (lbl_Cancel->text().isEmpty())
                btnResult->setEnabled(true);
            setBetControlsVisible(true);
        }
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{Label8, stgOddsList, stgTanfuku, stgWakuren, GroupBox2,
                                                          rdbTanfuku, rdbUmaren, rdbUmatan, rdbWide, rdbRenhuku,
                                                          rdbRentan, cboTarget, stxtOddsDate, stxtKumi})
            w->hide();
        setBetControlsVisible(false);
        pgcKaiFuku->setCurrentWidget(tbsFuku);
    }
}

void TfrMain::Set_ArrSbDsp(int mxidx)
{
    ::Set_ArrSbDsp(stgUmaList->model(), mxidx);
}
