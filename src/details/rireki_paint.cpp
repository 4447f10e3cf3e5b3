/*
 * Builds the style of each race history cell from its column and its own text, then hands it to
 * the shared cell painter. Rireki_Cell_Style decides colour, font and alignment without drawing,
 * and Paint_Rireki_Cell only draws the cell text with that style.
 */
#include "details/rireki_paint.h"

#include "app/globals.h"
#include "details/uma_rireki.h"
#include "store/code_tables.h"

CellStyle Rireki_Cell_Style(const StringGrid& Grid, int ACol, int ARow, GridDrawState State)
{
    CellStyle l = gridCellStyle(Grid, State);
    // Rows above FixedRows are header rows. They keep the base colours and take only the column's
    // header alignment from the switch below.
    const bool header = ARow < Grid.FixedRows();
    if (!header) {
        const QString text = Grid.Cells(ACol, ARow);
        if (ACol == kRkJyuni || ACol == kRkKisyu)
            l.brush = Cnv_Jyuni_Color(text);
        else if (ACol == kRkTime && Grid.Cells(kRkRecord, ARow) == u"*")
            l.font = Qt::red;
        else if (ACol == kRkRw || ACol == kRkLs)
            l.brush = Cnv_Idx_Color(text);
    }
    switch (ACol) {
    case kRkRaceName: case kRkKisyu: case kRkDist: case kRkFutan: case kRkL3F:
        l.align = Qt::AlignLeft;
        break;
    case kRkZogen: case kRkRw: case kRkLs:
        l.align = header ? Qt::AlignHCenter : Qt::AlignRight;
        break;
    case kRkDate: case kRkCorners:
        l.align = header ? Qt::AlignLeft : Qt::AlignHCenter;
        break;
    default:
        l.align = Qt::AlignHCenter;
        break;
    }
    return l;
}

void Paint_Rireki_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                       QPainter& Canvas)
{
    // The header keeps the alignment of its column.
    Draw_GridCell(Canvas, Rect, Grid.Cells(ACol, ARow), Rireki_Cell_Style(Grid, ACol, ARow, State), gStgPos);
}
