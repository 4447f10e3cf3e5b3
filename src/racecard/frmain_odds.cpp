// The race card's odds tab, bet tab and TARGET marks: the window side of odds_tables, bet_tab and
// tgy_file (painters, handlers, the odds refresh).
#include "racecard/frmain.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/controls.h"
#include "platform/ui/stringgrid.h"
#include "platform/vclcolor.h"
#include "racecard/bet_tab.h"
#include "racecard/card_paint.h"
#include "racecard/card_runners.h"
#include "racecard/odds_tables.h"
#include "racecard/racecard_dclr.h"
#include "racecard/tgy_file.h"
#include "rating/compidx.h"
#include "rating/evaluation.h"
#include "rating/globals.h"
#include "rating/pc_marks.h"
#include "store/race.h"
#include "store/race_status.h"
#include "store/text_helpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

namespace {

// A paid combination's cell.
constexpr QColor kHitColor = vclColor(0x00C8FF);
// Row heights in pixels: 20 for every row of the three odds grids, and 12 for the bet grids' data
// rows only, since their resizing starts at row 1 and leaves the heading row as it was.
constexpr int kOddsRowHeight = 20;
constexpr int kBetRowHeight = 12;

// True only when the hidden flag grid holds exactly "*" at that cell; the painters pass
// coordinates shifted up and left by one so that the shown grid's heading row and column are
// skipped.
bool flaggedAt(const StringGrid* Kumi, int ACol, int ARow)
{
    return Kumi->Cells(ACol, ARow) == u"*";
}

// Gives every row from `from` to the last the same height; a `from` at or past RowCount changes
// nothing.
void setRowHeights(StringGrid* g, int from, int height)
{
    for (int r = from; r < g->RowCount(); ++r)
        g->setRowHeights(r, height);
}

} // namespace

// Default drawing is turned off for all seven grids, so the painters assigned below draw every
// cell, headings included.
void TfrMain::setupOddsAndBetTabs()
{
    stgWakuren->setFixedRows(0);
    stgOddsList->setFixedCols(1);
    for (StringGrid* g : {stgTanfuku, stgWakuren, stgOddsList, stgUmaren, stgUmatan1, stgUmatan2, stgRenfuku})
        g->setDefaultDrawing(false);

    // Single/place painter: row 0 is drawn as a heading. For data row r, column 11 is coloured
    // when stg_Kumi(0, r-1) is "*" and column 13 when stg_Kumi(1, r-1) is; e.g. row 3, column 11
    // reads stg_Kumi(0, 2). Column 2 shows the runner grid's column 2 rather than its own cell, so
    // a mark written there appears here without copying.
    stgTanfuku->OnDrawCell = [this](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                                    QPainter& Canvas) {
        CellStyle s = gridCellStyle(*g, State);
        QString text = g->Cells(ACol, ARow);
        if (ARow > 0) {
            if (ACol == 0)
                Frame_Cell_Style(s, text);
            if ((ACol == 11 && flaggedAt(stg_Kumi, 0, ARow - 1)) || (ACol == 13 && flaggedAt(stg_Kumi, 1, ARow - 1)))
                s.brush = kHitColor;
            if (ACol == 2)
                text = stgUmaList->Cells(2, ARow).trimmed();
            // Columns 0–3 and 12 are centred, 11 is right-aligned and every other column is
            // left-aligned, so column 13 sits left.
            s.align = ACol <= 3 || ACol == 12 ? Qt::AlignHCenter : ACol == 11 ? Qt::AlignRight : Qt::AlignLeft;
            s.fit = ACol == 2 || ACol == 3; // the marks
        }
        Draw_GridCell(Canvas, Rect, text, s, gStgPos, ARow == 0);
    };
    // Bracket painter: column 0 and row 0 are headings; data cell (c, r) is coloured when
    // stg_Kumi2(c-1, r-1) is "*".
    stgWakuren->OnDrawCell = [this](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                                    QPainter& Canvas) {
        CellStyle s = gridCellStyle(*g, State);
        const QString text = g->Cells(ACol, ARow);
        const bool heading = ACol == 0 || ARow == 0;
        if (!heading) {
            if (flaggedAt(stg_Kumi2, ACol - 1, ARow - 1))
                s.brush = kHitColor;
            s.align = Qt::AlignRight;
        } else if (ACol != ARow) {
            Frame_Cell_Style(s, text.left(1));
        }
        Draw_GridCell(Canvas, Rect, text, s, gStgPos, heading);
    };
    // List painter: data cell (c, r) is coloured when stg_Kumi(c-1, r-1) is "*"; column 0 holds
    // the row labels and is left-aligned.
    stgOddsList->OnDrawCell = [this](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                                     QPainter& Canvas) {
        CellStyle s = gridCellStyle(*g, State);
        if (ACol > 0 && ARow > 0 && flaggedAt(stg_Kumi, ACol - 1, ARow - 1))
            s.brush = kHitColor;
        s.align = ACol == 0 ? Qt::AlignLeft : Qt::AlignRight;
        Draw_GridCell(Canvas, Rect, g->Cells(ACol, ARow), s, gStgPos);
    };
    // The four bet grids get no hit colour: centred headings, right-aligned values.
    for (StringGrid* bet : {stgUmaren, stgUmatan1, stgUmatan2, stgRenfuku})
        bet->OnDrawCell = [](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                             QPainter& Canvas) {
            CellStyle s = gridCellStyle(*g, State);
            s.align = ARow == 0 ? Qt::AlignHCenter : Qt::AlignRight;
            Draw_GridCell(Canvas, Rect, g->Cells(ACol, ARow), s, gStgPos);
        };

    // Radio buttons act when they become checked, also when set by code.
    const std::pair<QRadioButton*, void (TfrMain::*)()> radios[] = {
        {rdbTanfuku, &TfrMain::rdbTanfukuClick}, {rdbUmaren, &TfrMain::rdbUmarenClick},
        {rdbUmatan, &TfrMain::rdbUmatanClick},   {rdbWide, &TfrMain::rdbWideClick},
        {rdbRenhuku, &TfrMain::rdbRenhukuClick}, {rdbRentan, &TfrMain::rdbRentanClick},
        {rbtnPC, &TfrMain::rbtnPCClick},         {rbtnUS, &TfrMain::rbtnUSClick}};
    // toggled fires for the button losing its check as well as the one gaining it, so testing `on`
    // runs one handler per change. It also fires on setChecked, so Mov_Race_To's
    // rdbTanfuku->setChecked(true) reaches rdbTanfukuClick, but only if single/place was not
    // already checked.
    for (const auto& [button, handler] : radios)
        connect(button, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on)
                (this->*handler)();
        });
    connect(cboTarget, &QComboBox::activated, this, &TfrMain::cboTargetChange);
    // CanSelect is left as it is, so selection is never refused; heading cells are ignored inside
    // the handler.
    stgOddsList->OnSelectCell = [this](StringGrid*, int ACol, int ARow, bool& CanSelect) {
        stgOddsListSelectCell(ACol, ARow, CanSelect);
    };
    connect(btnOddsGet, &QPushButton::clicked, this, &TfrMain::btnOddsGetClick);
    connect(btnTgtMark, &QPushButton::clicked, this, &TfrMain::btnTgtMarkClick);
}

void TfrMain::Dsp_Odds_Tanfuku()
{
    Dsp_Odds_Table(oddskind::Tanfuku);
}

// TargetIndex picks the combo item whose text is passed to Build_Odds_Table; non-trio kinds pass 0
// and the combo stays hidden. Build_Odds_Table fills the grid models, then row heights, the fetch
// button and the announcement label follow from its result.
void TfrMain::Dsp_Odds_Table(const QString& Kind, int TargetIndex)
{
    // The table of the kind shows in place of the others, unless the odds tab's controls are off
    // (no post time, a move to a race outside the JRA's).
    const bool on = !GroupBox2->isHidden();
    const bool tanfuku = Kind == oddskind::Tanfuku;
    stgTanfuku->setVisible(on && tanfuku);
    stgWakuren->setVisible(on && tanfuku);
    stgOddsList->setVisible(on && !tanfuku);
    cboTarget->setVisible(on && (Kind == oddskind::Renhuku || Kind == oddskind::Rentan));

    const RaceKey& k = m_key;
    const OddsGrids grids{stgUmaList->model(), stgTanfuku->model(), stgWakuren->model(),
                          stgOddsList->model(), stg_Kumi->model(),  stg_Kumi2->model()};
    const OddsBuild b = Build_Odds_Table(Kind, grids, k.Year, k.MonthDay, k.JyoCD, k.RaceNum,
                                         cboTarget->itemText(TargetIndex));
    if (tanfuku) {
        setRowHeights(stgTanfuku, 0, kOddsRowHeight);
        setRowHeights(stgWakuren, 0, kOddsRowHeight);
    } else {
        // A matrix of one runner had no room for its headings to stay fixed.
        stgOddsList->setFixedRows(1);
        stgOddsList->setFixedCols(1);
        setRowHeights(stgOddsList, 0, kOddsRowHeight);
    }
    // The fetch button follows the status of the table just built, not of the card's earlier
    // state.
    btnOddsGet->setEnabled(Odds_Get_Enabled(b.DataKubun, b.RaceStatus, k.isJra(), gUmaDbMode));
    stxtOddsDate->setText(Dsp_Odds_Happyo(b.DataKubun, b.HappyoTime));
    for (StringGrid* g : {stgTanfuku, stgWakuren, stgOddsList})
        g->viewport()->update();
}

// Every click shows or hides the combo and clears the combination text, but the table is rebuilt
// only when the kind changes: clicking Wide twice builds once. Choosing a trio kind resets the
// combo to its first item.
void TfrMain::oddsKindClick(const QString& Kind)
{
    const bool trio = Kind == oddskind::Renhuku || Kind == oddskind::Rentan;
    cboTarget->setVisible(trio);
    stxtKumi->clear();
    if (m_oddsKind == Kind)
        return;
    m_oddsKind = Kind;
    if (trio)
        cboTarget->setCurrentIndex(0);
    Dsp_Odds_Table(Kind, 0);
}

void TfrMain::rdbTanfukuClick()
{
    oddsKindClick(oddskind::Tanfuku);
}

void TfrMain::rdbUmarenClick()
{
    oddsKindClick(oddskind::Umaren);
}

void TfrMain::rdbUmatanClick()
{
    oddsKindClick(oddskind::Umatan);
}

void TfrMain::rdbWideClick()
{
    oddsKindClick(oddskind::Wide);
}

void TfrMain::rdbRenhukuClick()
{
    oddsKindClick(oddskind::Renhuku);
}

void TfrMain::rdbRentanClick()
{
    oddsKindClick(oddskind::Rentan);
}

// Rebuilds only while a trio kind is checked; for any other kind the combination text is cleared
// and nothing else happens.
void TfrMain::cboTargetChange()
{
    stxtKumi->clear();
    if (rdbRenhuku->isChecked())
        Dsp_Odds_Table(oddskind::Renhuku, cboTarget->currentIndex());
    else if (rdbRentan->isChecked())
        Dsp_Odds_Table(oddskind::Rentan, cboTarget->currentIndex());
}

// The text is built from the selected value, its row heading, its column heading and the combo's
// current item.
void TfrMain::stgOddsListSelectCell(int ACol, int ARow, bool& /*CanSelect*/)
{
    if (ACol < 1 || ARow < 1)
        return;
    stxtKumi->setText(Odds_Kumi_Text(m_oddsKind, stgOddsList->Cells(ACol, ARow), stgOddsList->Cells(0, ARow),
                                     stgOddsList->Cells(ACol, 0), cboTarget->currentText(), stgUmaList->model()));
}

void TfrMain::Upd_OddsList()
{
    // An empty date label means no race is loaded, so the refresh does nothing.
    if (lbl_Date->text().trimmed().isEmpty())
        return;
    // A card refreshing its odds refuses to close meanwhile.
    const auto loading = loadingScope();

    // 2-3. Key, course, going, status; the odds commands wait.
    stxtKumi->clear();
    // A copy of the key is taken, so the calls below all use the same race even if m_key changes.
    const RaceKey k = m_key;
    const QString course = Crs_Course_Key(lbl_Crs->text());
    const QString going = WeBa_Going_Key(lbl_WeBa->text());
    const QString status = Get_RA_DataKubun(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    const std::initializer_list<QWidget*> commands{btnResult, cboTarget,  rdbTanfuku, rdbUmaren,
                                                   rdbUmatan, rdbWide,    rdbRenhuku, rdbRentan};
    btnOddsGet->setEnabled(false);
    for (QWidget* w : commands)
        w->setEnabled(false);

    // 4-5. Fresh arrays; the race's real-time odds unless its results are final (and never in the
    // read-only mode, in which the card fetches nothing).
    const int n = stgUmaList->RowCount() - 1;
    Init_Race_Arrays(QStringLiteral("frmMain"), n);
    if (status != u"7" && status != u"A" && gUmaDbMode != u"禁止" && frTop)
        frTop->Update_Race_Odds(stgUmaList, QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, k.RaceNum);

    // 6-7. Re-rated with the new odds; new PC marks from five runners on.
    const QByteArray ra = Fnd_RA_Rec(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    // Race fields are trimmed and converted from Shift-JIS before being used for rating.
    auto field = [&](const char* name) {
        return Cnv_SJIS_Uni(Trm_Ansi_Both(Get_RA_FieldA(ra, QString::fromLatin1(name))));
    };
    const QString GradeCD = field("GradeCD"), JyokenCD5 = field("JyokenCD5"), SyubetuCD = field("SyubetuCD"),
                  KigoCD = field("KigoCD");
    Load_CompIdx_Set();
    Set_ArrSbDsp(n);
    Eval_Runners(QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, k.RaceNum, course, going, GradeCD, JyokenCD5,
                 SyubetuCD, KigoCD, field("JyuryoCD"), field("Ryakusyo6"));
    if (n >= 5) {
        Set_PC_Marks(QStringLiteral("frmMain"), k.Year, k.MonthDay, k.JyoCD, k.RaceNum, course, going, GradeCD,
                     JyokenCD5, SyubetuCD, KigoCD, n);
        // Runner i goes to row i+1 because of the heading row; column 2 is also the column the
        // single/place painter reads, so the new PC marks show there.
        for (int i = 0; i < n; ++i)
            stgUmaList->setCells(2, i + 1, gCardCols[0][i]);
    }

    // 8-10. Bet tab, the table in view; the arrays are emptied again.
    Dsp_Kaime(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    Dsp_Odds_Table(m_oddsKind, cboTarget->currentIndex());
    // The shared arrays are emptied only after the bet tab and the odds table have been rebuilt.
    for (QStringList& col : gCardCols)
        col.fill(QString());
    gCardOdds.fill(QString());
    gCardNinki.fill(QString());

    // 11. btnOddsGet keeps what the table gave it.
    for (QWidget* w : commands)
        w->setEnabled(true);
    stgUmaList->viewport()->update();
}

// The top window's timer is stopped for the refresh and restarted only when gVtrChk is set, so
// with gVtrChk off it stays stopped after a click.
void TfrMain::btnOddsGetClick()
{
    if (frTop)
        frTop->tmRVchk->stop();
    Upd_OddsList();
    const RaceKey k = m_key;
    if (frTop)
        frTop->Update_Cancel_Race(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    // For a cancelled race the card is reloaded, marked "<中止>" with results disabled, and the top
    // window's race selection is refreshed for the day given by the year and month-day strings
    // joined.
    if (Chk_Race_Stop(k.Year, k.MonthDay, k.JyoCD, k.RaceNum)) {
        Shutuba_shori();
        lbl_Cancel->setText(QStringLiteral("<中止>"));
        lbl_Cancel->show();
        btnResult->setEnabled(false);
        if (frTop)
            frTop->Upd_Opn_Rcsel(k.Year + k.MonthDay);
    }
    Upd_IdxList(stgUmaList, stgIdxList);
    for (StringGrid* g : {stgSubList1, stgSubList2, stgSubList3, stgSubList4, stgSubList5, stgIdxList})
        g->viewport()->update();
    if (frTop && gVtrChk)
        frTop->tmRVchk->start();
}

// Forwards to the free function, adding the runner grid's model and the card.
bool TfrMain::Upd_TGY_File(const QString& yr, const QString& md, const QString& jc, const QString& rn,
                           const QString& kai, const QString& nch, const QString& yflg, const QString& yso)
{
    return ::Upd_TGY_File(yr, md, jc, rn, kai, nch, yflg, yso, &stgUmaList->model(), this);
}

// The button is disabled while the file is written; the meeting and day numbers are read as
// Latin-1, without the Shift-JIS conversion used in Upd_OddsList. The write's result is ignored.
void TfrMain::btnTgtMarkClick()
{
    btnTgtMark->setEnabled(false);
    const RaceKey k = m_key;
    const QByteArray ra = Fnd_RA_Rec(k.Year, k.MonthDay, k.JyoCD, k.RaceNum);
    auto field = [&](const char* name) {
        return QString::fromLatin1(Trm_Ansi_Both(Get_RA_FieldA(ra, QString::fromLatin1(name))));
    };
    Upd_TGY_File(k.Year, k.MonthDay, k.JyoCD, k.RaceNum, field("Kaiji"), field("Nichiji"), QStringLiteral("frmMain"),
                 QStringLiteral("CPU"));
    btnTgtMark->setEnabled(true);
}

void TfrMain::Dsp_Kaime(const QString& Year, const QString& MonthDay, const QString& JyoCD, const QString& RaceNum)
{
    const KaimeGrids grids{stgUmaren->model(), stgUmatan1->model(), stgUmatan2->model(), stgRenfuku->model()};
    // The marks come from the PC column when rbtnPC is checked, otherwise from the user column;
    // the free function fills the four grid models and returns the label texts.
    const KaimeLabels l = ::Dsp_Kaime(stgUmaList->model(), rbtnPC->isChecked() ? kPcMarkCol : kUserMarkCol, grids,
                                      Year, MonthDay, JyoCD, RaceNum);
    lbl_Umaren->setText(l.Umaren);
    lbl_Umatan1->setText(l.Umatan1);
    lbl_Umatan2->setText(l.Umatan2);
    lbl_Renfuku->setText(l.Renfuku);
    for (StringGrid* g : {stgUmaren, stgUmatan1, stgUmatan2, stgRenfuku}) {
        setRowHeights(g, 1, kBetRowHeight);
        g->viewport()->update();
    }
}

// Only when gKaimeRadioOn is set do the three pair grids get PairRows rows; with row 0 as heading,
// 6 leaves five data rows and 2 leaves one. stgRenfuku is not resized. The bet tab is rebuilt only
// when a race is loaded.
void TfrMain::kaimeRadioClick(int PairRows)
{
    if (gKaimeRadioOn)
        for (StringGrid* g : {stgUmaren, stgUmatan1, stgUmatan2}) {
            g->setRowCount(PairRows);
            setRowHeights(g, 1, kBetRowHeight);
        }
    if (!lbl_Date->text().trimmed().isEmpty())
        Dsp_Kaime(m_key.Year, m_key.MonthDay, m_key.JyoCD, m_key.RaceNum);
}

void TfrMain::rbtnPCClick()
{
    kaimeRadioClick(6);
}

void TfrMain::rbtnUSClick()
{
    kaimeRadioClick(2);
}
