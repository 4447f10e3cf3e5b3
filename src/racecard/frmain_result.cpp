// The race card's result tab, its results by condition and its result button.
#include "racecard/frmain.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/eventpump.h"
#include "platform/ui/controls.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "platform/ui/winlock.h"
#include "racecard/card_buttons.h"
#include "racecard/card_header.h"
#include "racecard/joken_seiseki.h"
#include "racecard/racecard_dclr.h"
#include "racecard/result_button.h"
#include "racecard/result_tab.h"
#include "rating/compidx.h"
#include "rating/evaluation.h"
#include "rating/globals.h"
#include "rating/index_formulas.h"
#include "rating/pc_marks.h"
#include "store/odds.h"
#include "store/race.h"
#include "store/race_status.h"
#include "store/runcache.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Counts a run of the card's own while it lasts: meanwhile the card refuses to close.
void setBold(QWidget* w, bool bold)
{
    // The widget's current font is copied so only its weight changes and its family and size stay
    // as they are.
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

} // namespace

void TfrMain::buildResultControls()
{
    // レース結果: the finishing list, the payouts, the corners and section times; they show once a
    // race with results fills them.
    stgRList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgRList->setFixedRows(1);
    // With default drawing off, every cell goes through OnDrawCell, so the lambda alone decides
    // each cell's style and weight.
    stgRList->setDefaultDrawing(false);
    stgRList->OnDrawCell = [](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                              QPainter& Canvas) {
        // The bold flag from RList_Cell_Style is set on a fresh copy of the grid's font for each
        // cell, so one bold cell does not carry over to the next. Row 0 is drawn as the heading.
        const ResCellStyle s = RList_Cell_Style(g->model(), ACol, ARow, gridCellStyle(*g, State));
        QFont f = g->font();
        f.setBold(s.bold);
        Canvas.setFont(f);
        Draw_GridCell(Canvas, Rect, g->Cells(ACol, ARow), s.style, gStgPos, ARow == 0);
    };
    lstHarai->setGeometry(4, 370, 420, 130);
    // Places a caption at x 440 and a sunken value panel at x 552 on the same row y of the result
    // tab. The pointers are taken by reference so the members themselves are set. The calls below
    // use rows 24 pixels apart: 374, 398, 422 and 446.
    auto pair = [&](QLabel*& l, TStaticText*& t, const char* lname, const char* text, const char* tname, int y) {
        l = named(new QLabel(QString::fromUtf8(text), tbsResult), lname);
        l->setGeometry(440, y, 110, 18);
        t = named(new TStaticText(tbsResult), tname);
        t->setFrameShape(QFrame::Panel);
        t->setFrameShadow(QFrame::Sunken);
        t->setGeometry(552, y, 400, 18);
    };
    pair(Label7, stxt3cnr, "Label7", "３角：", "stxt3cnr", 374);
    pair(Label9, stxt4cnr, "Label9", "４角：", "stxt4cnr", 398);
    pair(Label10, stxtMae, "Label10", "スタート(3F/4F)", "stxtMae", 422);
    pair(Label11, stxtAgari, "Label11", "上がり  (3F/4F)", "stxtAgari", 446);
    // Every result widget starts hidden, and RaceRes_shori is what shows them.
    for (QWidget* w : std::initializer_list<QWidget*>{stgRList, lstHarai, Label7, stxt3cnr, Label9, stxt4cnr, Label10,
                                                      stxtMae, Label11, stxtAgari})
        w->hide();
    setHint(btnResult, QStringLiteral("レース結果を表示します（オッズ更新も行います）"));
    connect(btnResult, &QPushButton::clicked, this, &TfrMain::btnResultClick);

    // 各成績: the button and its progress above the grid.
    stgSubList2->setGeometry(4, 30, 950, 474);
    btnGetJkn = named(new QPushButton(QStringLiteral("成績取得"), tbsKyori), "btnGetJkn");
    btnGetJkn->setGeometry(4, 4, 90, 22);
    // The button takes focus only by tabbing, not by clicking.
    btnGetJkn->setFocusPolicy(Qt::TabFocus);
    setHint(btnGetJkn, QStringLiteral("各馬の条件別成績を取得します"));
    connect(btnGetJkn, &QPushButton::clicked, this, &TfrMain::btnGetJknClick);
    prgKyori = named(new QProgressBar(tbsKyori), "prgKyori");
    prgKyori->setTextVisible(false);
    prgKyori->setGeometry(100, 9, 200, 12);
}

void TfrMain::RaceRes_shori()
{
    // runCache lives until the method returns, so every store read below runs while it exists.
    const StoreRunCache runCache(m_storeCache);
    // The card's own race (its labels only show it).
    const RaceKey& k = m_key;
    // When the race's data kind does not report results, no widget is touched and they stay as
    // they were.
    if (!Res_Has_Results(Get_RA_DataKubun(k.Year, k.MonthDay, k.JyoCD, k.RaceNum)))
        return;
    // When the list fails, only the result button is turned off; the payouts and corner times
    // below are still filled.
    if (!Dsp_RaceResList(stgRList->model(), stgUmaList->model(), lbl_Crs->text(), k.Year, k.MonthDay, k.JyoCD,
                         k.RaceNum, ratingFormulas()))
        btnResult->setEnabled(false);
    // Row 0 is the heading; only data rows get 17 pixels.
    for (int r = 1; r < stgRList->RowCount(); ++r)
        stgRList->setRowHeights(r, 17);
    stgRList->viewport()->update();
    lstHarai->clear();
    lstHarai->addItems(Dsp_HaraiList(k.Year, k.MonthDay, k.JyoCD, k.RaceNum));
    const CornerLap c = Dsp_CornerLap(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    stxt3cnr->setText(c.cnr3);
    stxt4cnr->setText(c.cnr4);
    stxtMae->setText(c.mae);
    stxtAgari->setText(c.agari);
    // For a card whose label reads 特別登録 the widgets are filled but stay hidden.
    if (lbl_tkbflg->text().trimmed() != u"特別登録")
        for (QWidget* w : std::initializer_list<QWidget*>{stgRList, lstHarai, Label7, stxt3cnr, Label9, stxt4cnr,
                                                          Label10, stxtMae, Label11, stxtAgari})
            w->show();
}

void TfrMain::Dsp_Race_taiju(const QString& yr, const QString& md, const QString& jc, const QString& rn)
{
    ::Dsp_Race_taiju(stgUmaList->model(), yr, md, jc, rn);
    stgUmaList->viewport()->update();
}

void TfrMain::btnGetJknClick()
{
    // The tag is read up front so the same id both locks and then unlocks the other windows.
    const int fid = Tag();
    // self becomes null if the card is deleted while Dsp_JknSeiseki pumps events. The button is
    // re-enabled only when self is still set and m_closed is false.
    QPointer<TfrMain> self(this);
    btnGetJkn->setEnabled(false);
    TWindowLocking* locking = TWindowLocking::instance();
    if (locking)
        locking->swc_enable_tag(fid, false);
    // A StoreError is shown through frTop and not rethrown, so the unlock below still runs after
    // it.
    try {
        Dsp_JknSeiseki();
    } catch (const StoreError& e) {
        if (frTop)
            frTop->storeErrorBox(e);
    }
    // The other windows are unlocked also when this card was closed meanwhile.
    if (locking)
        locking->swc_enable(QString(), true);
    if (self && !m_closed)
        btnGetJkn->setEnabled(true);
}

void TfrMain::Dsp_JknSeiseki()
{
    // 1. The card's buttons are off while it counts; their states come back afterwards.
    QPushButton* const buttons[] = {btnBkw, btnFrw, btnVtr, btnOddsGet, btnResult, btnClose, btnTgtMark};
    // was[i] keeps each button's state in the order of buttons, so step 5 restores exactly what
    // was there.
    bool was[std::size(buttons)];
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        was[i] = buttons[i]->isEnabled();
        // A hidden btnTgtMark is skipped both here and at restore, so its state is never changed
        // while hidden.
        if (buttons[i] != btnTgtMark || !btnTgtMark->isHidden())
            buttons[i]->setEnabled(false);
    }

    // 2-4. Every runner, the window's messages after each; a card closed meanwhile stops.
    QPointer<TfrMain> self(this);
    // The conditions and the key are copied before any events run, so every row uses the race the
    // run began with.
    const JknConditions conditions = Jkn_Conditions(stgSubList2->model());
    const RaceKey key = m_key;
    const int rows = stgSubList2->RowCount();
    // The maximum counts the heading row too. With 17 rows the loop sets 1 to 16, and the end sets
    // 17.
    prgKyori->setMaximum(rows);
    prgKyori->setValue(0);
    {
        // This cache is scoped to the row loop only.
        const StoreRunCache runCache;
        for (int r = 1; r < rows; ++r) {
            Dsp_JknSeiseki_Row(stgSubList2->model(), r, key, conditions);
            prgKyori->setValue(r);
            // When pump returns false or the card is closed, the method returns at once. The
            // buttons then stay disabled and the bar stays where it stopped.
            if (!eventpump::pump(self) || m_closed)
                return;
        }
    }

    // 5.
    prgKyori->setValue(rows);
    for (std::size_t i = 0; i < std::size(buttons); ++i)
        if (buttons[i] != btnTgtMark || !btnTgtMark->isHidden())
            buttons[i]->setEnabled(was[i]);
    stgSubList2->viewport()->update();
}

void TfrMain::btnResultClick()
{
    // 1-2. The card's own race.
    if (lbl_Date->text().trimmed().isEmpty())
        return;
    // busy is held through every return and any caught StoreError.
    const auto busy = loadingScope();
    const RaceKey k = m_key;
    try {
        // 3-4. The videos may have been published meanwhile.
        const VideoGates v = Result_Video_Gates(frTop ? frTop->JVLink1 : nullptr, JVLink_Version_Number(gJVLinkVer),
                                                gRaceVtr, k, {btnVtr->isEnabled(), btnPdk->isEnabled()});
        // Result_Video_Gates receives the current enabled states and returns the new ones. Without
        // frTop it gets a null link.
        btnVtr->setEnabled(v.vtr);
        btnPdk->setEnabled(v.pdk);
        gOpnShuMode = QStringLiteral("通常");

        // 6. Without a result in the store: fetch, refresh, re-rate.
        const bool resultsIn = Chk_RaceRes(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
        QString status;
        if (!resultsIn) {
            // n is the runner count: the grid's rows less the heading row.
            const int n = stgUmaList->RowCount() - 1;
            Init_Race_Arrays(QStringLiteral("frmMain"), n);
            // The fetches and reloads run only when gUmaDbMode is not 禁止 and frTop exists; the
            // re-rating below runs either way.
            if (gUmaDbMode != u"禁止" && frTop) {
                frTop->Update_Race_sokuho(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
                frTop->Update_Race_Odds(stgUmaList, QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
                frTop->Update_Data_Mining(k.Year, k.MonthDay, QStringLiteral("TIME"));
                frTop->Update_Data_Mining(k.Year, k.MonthDay, QStringLiteral("COMP"));
                Dsp_Race_taiju(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
                Dsp_Mining_List();
                Dsp_Change_Info();
                Dsp_RaceHeader(QStringLiteral("btnResult"), k);
                frTop->Upd_Opn_Rcsel(k.Year + k.MonthDay);
            }

            // 6.3. The runners rated again on the new data, with new PC marks; the user marks go
            // to the engine.
            const QString course = Crs_Course_Key(lbl_Crs->text()), going = WeBa_Going_Key(lbl_WeBa->text());
            const QByteArray ra = Fnd_RA_Rec(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
            // Reads an RA field by name, trims both ends and converts it from SJIS.
            auto f = [&](const char* name) {
                return Cnv_SJIS_Uni(Trm_Ansi_Both(Get_RA_FieldA(ra, QString::fromLatin1(name))));
            };
            const QString grade = f("GradeCD"), jyoken = f("JyokenCD5"), syubetu = f("SyubetuCD"), kigo = f("KigoCD");
            Load_CompIdx_Set();
            if (k.jyo() > 10)
                gOddAdd = false;
            Set_ArrSbDsp(n);
            Eval_Runners(QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, k.RaceNum, course, going, grade, jyoken,
                         syubetu, kigo, f("JyuryoCD"), f("Ryakusyo6"));
            // PC marks are set and copied only for 5 or more runners. The loop also stops at
            // gCardCols[0]'s length: column 2 takes the marks, and gCardCols[1] takes column 3
            // trimmed.
            if (n >= 5) {
                Set_PC_Marks(QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, k.RaceNum, course, going, grade,
                             jyoken, syubetu, kigo, n);
                for (int i = 0; i < n && i < gCardCols[0].size(); ++i) {
                    stgUmaList->setCells(2, i + 1, gCardCols[0][i]);
                    gCardCols[1][i] = stgUmaList->Cells(3, i + 1).trimmed();
                }
            }
            stgUmaList->viewport()->update();

            // 6.4. Bet tab and odds.
            Dsp_Kaime(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
            // A result of FIN turns the odds button off.
            if (Chk_Odds_Fin(k.Year, k.MonthDay, k.JyoCD, k.RaceNum) == u"FIN")
                btnOddsGet->setEnabled(false);
            Upd_OddsList();

            // 6.5. Still no result: the odds were all there was to refresh.
            status = Get_RA_DataKubun(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
            // When Res_Not_Yet holds for the fresh status, the click ends here: no result widgets
            // are shown, the bold is kept and the tab does not switch.
            if (Res_Not_Yet(status))
                return;
        }

        // 7-9.
        if (resultsIn || status == u"6" || status == u"7" || status == u"9")
            setBold(btnResult, false);
        // The button loses bold only when results were stored or the status is 6, 7 or 9.
        // RaceRes_shori then checks the data kind again itself.
        RaceRes_shori();
        Upd_IdxList(stgUmaList, stgIdxList);
        stgIdxList->viewport()->update();
        // Status 9 shows <中止> and disables the result button instead of switching tabs. With
        // stored results the status is empty, so the tab switches.
        if (status == u"9") {
            lbl_Cancel->setText(QStringLiteral("<中止>"));
            lbl_Cancel->show();
            btnResult->setEnabled(false);
        } else {
            pgcMain->setCurrentWidget(tbsResult);
        }
    } catch (const StoreError& e) {
        if (frTop)
            frTop->storeErrorBox(e);
    }
}
