// The past-runs grid of the race card: painting, the hint of a past race, its pop-up and the
// double-click that opens its card.
#include "racecard/frmain.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/numfmt.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/fonts.h"
#include "platform/ui/formkit.h"
#include "platform/ui/stringgrid.h"
#include "racecard/kako_grid.h"
#include "racecard/racecard_dclr.h"
#include "store/storefile.h"
#include "store/text_helpers.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace {

// A past-run cell: the fixed-pitch font, the text from the top left, lines broken only at CR LF.
void drawKakoText(QPainter& Canvas, const QRect& Rect, const QString& Text, int stgPos)
{
    // The text starts stgPos pixels left of the cell, the same offset Draw_GridCell gets for the
    // background; save and restore keep the font change from reaching the next cell painted.
    QRect r = Rect;
    r.setLeft(Rect.left() - stgPos);
    Canvas.save();
    QFont f = Canvas.font();
    f.setFamily(kFontGothic);
    Canvas.setFont(f);
    Draw_CellLines(Canvas, r, Text);
    Canvas.restore();
}

} // namespace

void TfrMain::connectKakoGrid()
{
    // Default drawing is off, so stgKakoDrawCell alone paints every cell.
    stgKako->setDefaultDrawing(false);
    stgKako->OnDrawCell = [this](StringGrid* g, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                                 QPainter& Canvas) { stgKakoDrawCell(g, ACol, ARow, Rect, State, Canvas); };
    // The press point is kept before the handler runs: stgKakoDblClick maps it back to a cell to
    // judge whether the double-click fell on data.
    connect(stgKako, &StringGrid::MouseDown, this, [this](Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
        m_kakoDown = QPoint(X, Y);
        stgKakoMouseDown(Button, X, Y);
    });
    connect(stgKako, &StringGrid::DblClick, this, &TfrMain::stgKakoDblClick);
    connect(stgKako, &StringGrid::MouseMove, this,
            [this](Qt::KeyboardModifiers, int X, int Y) { stgKakoMouseMove(X, Y); });
    connect(pmnOpnShu, &QAction::triggered, this, &TfrMain::pmnOpnShuClick);
}

void TfrMain::stgKakoDrawCell(StringGrid* Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                              QPainter& Canvas)
{
    CellStyle s = gridCellStyle(*Grid, State);
    const QString text = Grid->Cells(ACol, ARow);
    const bool header = ARow < Grid->FixedRows();
    // Fixed rows and columns outside the past-run range draw as plain cells; past-run cells take a
    // brush chosen from the text, the column mode, gKakoClr and the first two characters of the
    // course label.
    if (header || !Is_Kako_Col(ACol)) {
        Draw_GridCell(Canvas, Rect, text, s, gStgPos, header);
        return;
    }
    const int mode = numfmt::strToIntDef(lbl_colmode->text(), 0);
    const QString today = Cnv_SJIS_Uni(Trm_Ansi_Both(Cnv_Uni_SJIS(lbl_Crs->text()).left(2)));
    s.brush = Kako_Cell_Brush(text, mode, gKakoClr, today, s.brush);
    // The background is painted with empty text so that drawKakoText alone writes the text, in
    // black, over it.
    Draw_GridCell(Canvas, Rect, QString(), s, gStgPos);
    Canvas.setPen(Qt::black);
    drawKakoText(Canvas, Rect, text, gStgPos);
}

void TfrMain::stgKakoMouseDown(Qt::MouseButton Button, int X, int Y)
{
    int c = -1, r = -1;
    stgKako->MouseToCell(X, Y, c, r);
    // Only a right-click on a data row inside the past-run columns opens the pop-up; the past
    // race's key lies in the column after the clicked cell.
    if (Button != Qt::RightButton || r < 1 || c < kKakoFirstCol || c > kKakoLastCol)
        return;
    gOpnPopKey = stgKako->Cells(c + 1, r).trimmed();
    if (gOpnPopKey.isEmpty())
        return;
    KakoPopup p;
    // A store error while reading the past race shows its box and opens no menu.
    try {
        p = Mk_Kako_Popup(gOpnPopKey);
    } catch (const StoreError& e) {
        if (frTop)
            frTop->storeErrorBox(e);
        return;
    }
    pmnPlayVTR->setEnabled(gRaceVtr);
    pmnPlayVTR->setText(Popup_VTR_Caption(p.Label));
    gOpnPopYear = p.Year;
    gOpnPopMonthDay = p.MonthDay;
    gOpnPopJyoCD = p.JyoCD;
    gOpnPopRaceNum = p.RaceNum;
    pmnOpnShu->setText(Popup_OpnShu_Caption(p.Label));
    pmnOpnShu->setEnabled(p.OpnShu);
    // The video entry is greyed again when the link's check of the key gives zero or less.
    if (gRaceVtr && frTop && frTop->JVLink1 && frTop->JVLink1->JVMVCheck(gOpnPopKey) <= 0)
        pmnPlayVTR->setEnabled(false);
    PopupMenu1->popup(stgKako->viewport()->mapToGlobal(QPoint(X, Y)));
}

void TfrMain::pmnOpnShuClick()
{
    // The opening flags are set before Try_Open_Race_Card; the race's parts were stored by
    // stgKakoMouseDown.
    gOpnShuPopup = 1;
    gOpnShuRcList = 0;
    gOpnShuToku = 0;
    Try_Open_Race_Card(this);
}

void TfrMain::stgKakoDblClick()
{
    int c = -1, r = -1;
    // The press before the double-click decides; a press on a fixed row or column opens nothing.
    stgKako->MouseToCell(m_kakoDown.x(), m_kakoDown.y(), c, r);
    if (c < stgKako->FixedCols() || r < stgKako->FixedRows())
        return;
    const int C = stgKako->Col(), W = stgKako->Row();
    gOpnFrmTop = geometry().top();
    gOpnFrmLeft = geometry().left();
    const QString cell = stgKako->Cells(C, W).trimmed();
    // Cells outside the past-run columns, empty cells and the newcomer summary, starting with 基,
    // open nothing.
    if (C < kKakoFirstCol || C > kKakoLastCol || cell.isEmpty() || cell.startsWith(u'基'))
        return;
    // The key packs the date in characters 0-7, the course code in 8-9 and the race number in
    // 10-11.
    const QString K = stgKako->Cells(C + 1, W);
    gOpnShuMode = QStringLiteral("過去");
    gOpnRaceDate = K.left(8);
    gOpnJyoCD = K.mid(8, 2);
    gOpnRaceNum = K.mid(10, 2);
    Try_Open_Race_Card(this);
}

void TfrMain::stgKakoMouseMove(int X, int Y)
{
    // The hint is built when the mouse enters another cell: it reads the past race's lines.
    int c = -1, r = -1;
    stgKako->MouseToCell(X, Y, c, r);
    const QPoint cellAt(c, r);
    // The hint is rebuilt only when the mouse enters another cell; moves within a cell return
    // here.
    if (cellAt == m_kakoHintCell)
        return;
    m_kakoHintCell = cellAt;
    if (r < stgKako->FixedRows() || c < kKakoFirstCol || c > kKakoLastCol) {
        setHint(stgKako, QString());
        return;
    }
    // Odd columns return with the hint unchanged; an even column reads its key from the column
    // after it.
    if (c % 2 == 1)
        return;
    const QString cell = stgKako->Cells(c, r).trimmed();
    // The newcomer summary is no race: its cell clears the hint too.
    if (cell.isEmpty() || cell.startsWith(u'基')) {
        setHint(stgKako, QString());
        return;
    }
    try {
        // The hint joins the past race found by its key with column 5 of the runner grid's same
        // row; a store error clears it.
        setHint(stgKako, Mk_Kako_Hint(stgKako->Cells(c + 1, r), stgUmaList->Cells(5, r)));
    } catch (const StoreError&) {
        setHint(stgKako, QString());
    }
}
