// The race card's sub tabs and index tab: the loaders, the painters, the hints and the sort.
#include "racecard/frmain.h"

#include "app/globals.h"
#include "platform/ui/controls.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "racecard/index_tab.h"
#include "racecard/racecard_dclr.h"
#include "racecard/subtab_paint.h"
#include "racecard/subtabs.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

#include <functional>

namespace {

void setSubRowHeights(StringGrid* g, const QString& colmode)
{
    // Row 0 is the heading and keeps its height; data rows take the height for colmode.
    const int h = Sub_Row_Height(colmode);
    for (int r = 1; r < g->RowCount(); ++r)
        g->setRowHeights(r, h);
}

// The grid's hint follows the cell under the mouse.
void hintByCell(StringGrid* g, std::function<QString(int ACol, int ARow)> hint)
{
    QObject::connect(g, &StringGrid::MouseMove, g, [g, hint = std::move(hint)](Qt::KeyboardModifiers, int X, int Y) {
        int c, r;
        // MouseToCell returns a column below 0 outside any cell, and the hint is then cleared
        // instead of calling hint.
        g->MouseToCell(X, Y, c, r);
        setHint(g, c < 0 ? QString() : hint(c, r));
    });
}

} // namespace

SubTabRace TfrMain::subTabRace() const
{
    // Bundles the card's key, its course and post-time labels, m_toku and m_chiGrd for the sub-tab
    // fillers.
    return {m_key, lbl_Crs->text(), lbl_h_time->text(), m_toku, m_chiGrd};
}

void TfrMain::buildSubTabs()
{
    const std::pair<StringGrid*, SubGrid> subs[] = {{stgSubList1, SubGrid::Ketto},
                                                    {stgSubList2, SubGrid::Joken},
                                                    {stgSubList3, SubGrid::Chokyo},
                                                    {stgSubList4, SubGrid::Banusi},
                                                    {stgSubList5, SubGrid::Mining}};
    for (const auto& [grid, which] : subs) {
        grid->setDefaultDrawing(false);
        // which is copied into the lambda so each grid's painter keeps its own kind after the loop
        // ends.
        grid->OnDrawCell = [this, which = which](StringGrid* g, int ACol, int ARow, const QRect& Rect,
                                                 GridDrawState State, QPainter& Canvas) {
            const SubCellStyle s =
                Sub_Cell_Style(which, g->model(), stgUmaList->model(), ACol, ARow, gridCellStyle(*g, State));
            Draw_SubCell(Canvas, Rect, s, gStgPos, ARow == 0);
        };
    }
    // The PC marks, odds and weights these grids draw are the runner grid's.
    connect(&stgUmaList->model(), &StringGridModel::dataChanged, this, [this] {
        // Only visible grids are repainted, since a hidden grid paints afresh when it is shown.
        for (StringGrid* g : {stgSubList1, stgSubList2, stgSubList3, stgSubList4, stgSubList5})
            if (g->isVisible())
                g->viewport()->update();
    });
    connect(stgSubList3, &StringGrid::MouseDown, this, &TfrMain::stgSubList3MouseDown);
    hintByCell(stgSubList1, [this](int c, int r) { return Ketto_Hint(stgSubList1->model(), c, r); });
    hintByCell(stgSubList4, [this](int c, int r) { return Banusi_Hint(stgSubList4->model(), c, r); });
    // Mining_Hint needs no card state, so it is passed as a plain function.
    hintByCell(stgSubList5, &Mining_Hint);

    stgIdxList->setDefaultDrawing(false);
    stgIdxList->OnDrawCell = [this](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                                    QPainter& Canvas) {
        // The sort column is read back from the labels on every cell, so the highlight follows
        // Srt_IdxList and Dsp_IdxList without separate state.
        const int sortCol = IdxSort::fromLabels(lbl_SrCol->text(), lbl_SrAsc->text()).col;
        Draw_SubCell(Canvas, Rect, Idx_Cell_Style(g->model(), sortCol, ACol, ARow, gridCellStyle(*g, State)), gStgPos,
                     ARow == 0);
    };
    // DblClick carries no position, so each press is kept in m_idxDown for stgIdxListDblClick.
    connect(stgIdxList, &StringGrid::MouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) { m_idxDown = QPoint(X, Y); });
    connect(stgIdxList, &StringGrid::DblClick, this, &TfrMain::stgIdxListDblClick);
    // The card sets rdbAllCrs itself through Set_IdxRadio; only then do the handlers keep still.
    connect(rdbAllCrs, &QRadioButton::toggled, this, [this](bool on) {
        // toggled fires for both the button turned off and the one turned on, and only the newly
        // checked one reloads.
        if (on)
            rdbAllCrsClick();
    });
    connect(rdbTgtCrs, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rdbTgtCrsClick();
    });
    connect(rdbRgeCrs, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rdbRgeCrsClick();
    });
    connect(cboKako, &QComboBox::activated, this, &TfrMain::cboKakoClick);

    for (StringGrid* g : {stgCancel, stgChange}) {
        // Both grids share one painter, and this flag tells Change_Cell_Style which list it draws.
        const bool changeList = g == stgChange;
        g->setDefaultDrawing(false);
        g->OnDrawCell = [changeList](StringGrid* grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                                     QPainter& Canvas) {
            const CellStyle s = Change_Cell_Style(changeList, ACol, ARow, gridCellStyle(*grid, State));
            Draw_GridCell(Canvas, Rect, grid->Cells(ACol, ARow), s, gStgPos, ARow == 0);
        };
    }
    // The change panels show once a JRA race with post time has been loaded.
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_Ch_HTime, stxtBfTime, Label1, stxtAfTime, lbl_Ch_Crs, stxtBfCrs,
                                                      Label2, stxtAfCrs, lbl_Ch_Cancel, stgCancel, lbl_Ch_Jky,
                                                      stgChange})
        w->hide();
}

void TfrMain::Dsp_Ketto_List()
{
    Fill_Ketto_List(stgSubList1->model(), stgUmaList->model());
    setSubRowHeights(stgSubList1, lbl_colmode->text());
}

void TfrMain::Dsp_Joken_List()
{
    const JokenHeaders h = Fill_Joken_List(stgSubList2->model(), stgUmaList->model(), subTabRace());
    // When hideDirection is set, column 18 is hidden with width -1; otherwise it is 95 pixels
    // wide.
    stgSubList2->setColWidths(18, h.hideDirection ? -1 : 95);
    setSubRowHeights(stgSubList2, lbl_colmode->text());
}

void TfrMain::Dsp_Chokyo_List()
{
    Fill_Chokyo_List(stgSubList3->model(), stgUmaList->model(), stgSubList1->model(), subTabRace());
    setSubRowHeights(stgSubList3, lbl_colmode->text());
}

void TfrMain::Dsp_Banusi_List()
{
    Fill_Banusi_List(stgSubList4->model(), stgUmaList->model(), subTabRace());
    setSubRowHeights(stgSubList4, lbl_colmode->text());
}

void TfrMain::Dsp_Mining_List()
{
    // The grid's visibility follows the filler's result.
    const bool shown = Fill_Mining_List(stgSubList5->model(), stgUmaList->model(), stgKako->model(), subTabRace());
    stgSubList5->setVisible(shown);
    setSubRowHeights(stgSubList5, lbl_colmode->text());
}

void TfrMain::Dsp_Change_Info()
{
    const ChangeInfo info = Mk_Change_Info(stgUmaList->model(), subTabRace());
    Fill_Change_Lists(stgCancel->model(), stgChange->model(), info);
    // When shown is false, the lists are still filled but the panels keep their current
    // visibility.
    if (!info.shown)
        return;
    stxtBfTime->setText(info.bfTime);
    stxtAfTime->setText(info.afTime);
    stxtBfCrs->setText(info.bfCrs);
    stxtAfCrs->setText(info.afCrs);
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_Ch_HTime, lbl_Ch_Crs, lbl_Ch_Cancel, lbl_Ch_Jky, stxtBfTime,
                                                      stxtBfCrs, stgCancel, stgChange})
        w->show();
    // The after-time and after-course panels, with Label1 and Label2, show only when their text is
    // non-empty.
    const bool timeChanged = !info.afTime.isEmpty(), courseChanged = !info.afCrs.isEmpty();
    stxtAfTime->setVisible(timeChanged);
    Label1->setVisible(timeChanged);
    stxtAfCrs->setVisible(courseChanged);
    Label2->setVisible(courseChanged);
    stgCancel->viewport()->update();
    stgChange->viewport()->update();
}

void TfrMain::Dsp_IdxList(const QString& flgCrs)
{
    Fill_IdxList(stgIdxList->model(), stgUmaList->model(), lbl_Crs->text(), Idx_Run_Count(cboKako->currentIndex()),
                 flgCrs);
    // A default IdxSort goes to the labels, so every reload drops the previous sort marker.
    const IdxSort unsorted;
    lbl_SrCol->setText(unsorted.colText());
    lbl_SrAsc->setText(unsorted.ascText());
    setSubRowHeights(stgIdxList, lbl_colmode->text());
    stgIdxList->viewport()->update();
}

void TfrMain::Upd_IdxList(const StringGrid* shuList, StringGrid* idxList)
{
    ::Upd_IdxList(shuList->model(), idxList->model());
}

void TfrMain::Rfs_IdxList(const QString& flgCrs)
{
    Dsp_IdxList(flgCrs);
}

void TfrMain::Srt_IdxList(int Col)
{
    // The previous sort is read from the labels, and the returned one is written back for the next
    // click.
    const IdxSort s = ::Srt_IdxList(stgIdxList->model(), Col, IdxSort::fromLabels(lbl_SrCol->text(), lbl_SrAsc->text()));
    lbl_SrCol->setText(s.colText());
    lbl_SrAsc->setText(s.ascText());
    stgIdxList->viewport()->update();
}

void TfrMain::cboKakoClick()
{
    // The flags match the radio handlers: rdbTgtCrs gives 2, rdbRgeCrs gives 3, and anything else
    // gives 1.
    const QString flg = rdbTgtCrs->isChecked() ? QStringLiteral("2")
                        : rdbRgeCrs->isChecked() ? QStringLiteral("3")
                                                 : QStringLiteral("1");
    Dsp_IdxList(flg);
}

void TfrMain::Set_IdxRadio(QRadioButton* Button)
{
    // m_idxRadioOn is false while setChecked runs, so the toggled handlers skip the reload; it is
    // set back to true afterwards in every case.
    m_idxRadioOn = false;
    Button->setChecked(true);
    m_idxRadioOn = true;
}

void TfrMain::rdbAllCrsClick()
{
    if (m_idxRadioOn)
        Rfs_IdxList(QStringLiteral("1"));
}

void TfrMain::rdbTgtCrsClick()
{
    if (m_idxRadioOn)
        Rfs_IdxList(QStringLiteral("2"));
}

void TfrMain::rdbRgeCrsClick()
{
    if (m_idxRadioOn)
        Rfs_IdxList(QStringLiteral("3"));
}

void TfrMain::stgSubList3MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    int c, r;
    stgSubList3->MouseToCell(X, Y, c, r);
    // Only a right-press on a data row continues. The heading and presses outside the grid give r
    // below 1.
    if (Button != Qt::RightButton || r < 1)
        return;
    // gOpnPopKey is set before the menu opens, and pmnPlayCHVTRClick later plays this key.
    gOpnPopKey = stgSubList3->Cells(21, r).trimmed();
    const QString date = stgSubList3->Cells(20, r).trimmed();
    pmnPlayCHVTR->setEnabled(gRaceVtr);
    pmnPlayCHVTR->setText(QStringLiteral("調教映像を再生 [") + stgSubList3->Cells(4, r) + u' ' + date
                          + QStringLiteral("] (&R)"));
    // The key and caption are set even when the date is empty; the menu just does not open.
    if (!date.isEmpty())
        PopupMenu2->popup(stgSubList3->viewport()->mapToGlobal(QPoint(X, Y)));
}

void TfrMain::stgIdxListDblClick()
{
    int c, r;
    // Uses the press position saved by the MouseDown handler.
    stgIdxList->MouseToCell(m_idxDown.x(), m_idxDown.y(), c, r);
    if (c < 0 || r != 0)
        return; // data rows open the horse, jockey and user-mark windows (the openers)
    // The grid is disabled for the length of the sort and enabled again after it.
    stgIdxList->setEnabled(false);
    Srt_IdxList(c);
    stgIdxList->setEnabled(true);
}
