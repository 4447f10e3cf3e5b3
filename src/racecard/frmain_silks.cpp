// The silks page of the race card: the side grid of the runners' silks and the fetch of every
// runner's picture.
#include "racecard/frmain.h"

#include "app/frtop.h"
#include "app/globals.h"
#include "platform/ui/cellpaint.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabsheet.h"
#include "racecard/card_paint.h"
#include "racecard/card_silks.h"
#include "store/text_helpers.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

void TfrMain::Set_Fuku_Grid(int RowCount)
{
    // There are no fixed rows, so silks row 0 is the first runner; that is why the painter reads
    // runner row ARow + 1.
    dgrFuku->setFixedRows(0);
    dgrFuku->setFixedCols(0);
    dgrFuku->setColCount(4);
    // Column 2, 25 pixels wide, holds the picture; column 3 holds runner column 4's text.
    const int widths[] = {12, 12, 25, 50};
    for (int c = 0; c < 4; ++c)
        dgrFuku->setColWidths(c, widths[c]);
    dgrFuku->setRowCount(RowCount);
    for (int r = 0; r < RowCount; ++r)
        dgrFuku->setRowHeights(r, 25);
    dgrFuku->viewport()->update();
}

void TfrMain::dgrFukuDrawCell(int ACol, int ARow, const QRect& Rect, QPainter& Canvas)
{
    // Silks row r shows runner row r + 1.
    const int R = ARow + 1;
    // Every column starts from the grid's base colour, and column 0 then takes its colours from
    // Frame_Cell_Style.
    CellStyle s;
    s.brush = dgrFuku->palette().color(QPalette::Base);
    switch (ACol) {
    case 0:
        Frame_Cell_Style(s, stgUmaList->Cells(0, R));
        s.align = Qt::AlignHCenter;
        Draw_GridCell(Canvas, Rect, stgUmaList->Cells(0, R), s, gStgPos);
        break;
    case 1:
        s.align = Qt::AlignHCenter;
        Draw_GridCell(Canvas, Rect, stgUmaList->Cells(1, R), s, gStgPos);
        break;
    case 2:
        // Nothing is drawn when the path is empty or the file fails to load.
        if (const QString path = Silks_Bitmap_Path(stgUmaList->Cells(45, R)); !path.isEmpty()) {
            const QImage bitmap(path);
            if (!bitmap.isNull())
                Canvas.drawImage(Rect, bitmap);
        }
        break;
    case 3: {
        QFont f = dgrFuku->font();
        // Column 3 uses an 8-point copy of the grid's font.
        f.setPointSize(8);
        Canvas.setFont(f);
        Draw_GridCell(Canvas, Rect, Cnv_Str_HalfWidth(stgUmaList->Cells(4, R)), s, gStgPos);
        break;
    }
    default:
        break;
    }
}

void TfrMain::btnAllUpdClick()
{
    // With no silks rows there is nothing to fetch, and no control is touched.
    if (dgrFuku->RowCount() < 1)
        return;
    // The timer is stopped for the fetch and restarted at the end only when gVtrChk is set.
    if (frTop)
        frTop->tmRVchk->stop();
    QPushButton* const noted[] = {btnVtr, btnPdk, btnOddsGet, btnResult};
    bool wasEnabled[4];
    // The four buttons' states are saved before they are disabled, so each one gets back its own
    // state rather than a blanket enable.
    for (int i = 0; i < 4; ++i) {
        wasEnabled[i] = noted[i]->isEnabled();
        noted[i]->setEnabled(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{stgUmaList, stgKako, pgcKaiFuku, btnAllUpd})
        w->setEnabled(false);
    const bool tgtMark = !btnTgtMark->isHidden();
    if (tgtMark)
        btnTgtMark->setEnabled(false);

    // No events run meanwhile: the card cannot change under the fetch.
    if (frTop && frTop->JVLink1)
        Get_All_Fuku(stgUmaList->model(), dgrFuku->RowCount(), *frTop->JVLink1);
    // Every silks row is set back to 25 pixels, as in Set_Fuku_Grid.
    for (int r = 0; r < dgrFuku->RowCount(); ++r)
        dgrFuku->setRowHeights(r, 25);

    dgrFuku->viewport()->update();
    for (QWidget* w : std::initializer_list<QWidget*>{stgUmaList, stgKako, pgcKaiFuku, btnAllUpd})
        w->setEnabled(true);
    for (int i = 0; i < 4; ++i)
        noted[i]->setEnabled(wasEnabled[i]);
    if (tgtMark)
        btnTgtMark->setEnabled(true);
    if (frTop && gVtrChk)
        frTop->tmRVchk->start();
}

void TfrMain::btnFukuDataClick()
{
    // The owner tab's "服色取得": the same fetch, then the owner grid shows the new pictures.
    auto* button = findChild<QPushButton*>(QStringLiteral("btnFukuData"));
    if (button)
        button->setEnabled(false);
    btnAllUpdClick();
    stgSubList4->viewport()->update();
    if (button)
        button->setEnabled(true);
}
