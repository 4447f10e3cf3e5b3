/*
 * Derives the styles of race card cells as data. The shared block sets the frame colour, the red
 * change markers and the fit of the marks, and the runner grid adds each column's alignment.
 */
#include "racecard/card_paint.h"

#include "platform/stringgrid_model.h"
#include "store/code_tables.h"

void Frame_Cell_Style(CellStyle& Style, const QString& Wakuban)
{
    Style.brush = Cnv_Wakuban_Color(Wakuban);
    Style.font = Wakuban == u"2" || Wakuban == u"4" ? QColor(Qt::white) : QColor(Qt::black);
}

void Shared_Block_Style(CellStyle& Style, const StringGridModel& Grid, int ACol, int ARow)
{
    Style.fit = ACol == 2 || ACol == 3; // the marks
    if (ACol == 0)
        Frame_Cell_Style(Style, Grid.Cells(0, ARow));
    else if (ACol == 7 && !Grid.Cells(8, ARow).isEmpty())
        Style.font = Qt::red;
    else if (ACol == 9 && !Grid.Cells(11, ARow).isEmpty())
        Style.font = Qt::red;
}

CellStyle UmaList_Cell_Style(const StringGridModel& Grid, int ACol, int ARow, CellStyle Base)
{
    CellStyle s = Base;
    // The header row keeps the brush it came with.
    if (ARow < 1)
        return s;
    // The shared block runs first; the switch below then sets only the alignment.
    Shared_Block_Style(s, Grid, ACol, ARow);
    switch (ACol) {
    case 0: case 1: case 2: case 3: case 7: case 16: case 18: case 19: case 46: s.align = Qt::AlignHCenter; break;
    case 40: case 41: case 42: s.align = Qt::AlignRight; break;
    default: s.align = Qt::AlignLeft; break;
    }
    return s;
}
