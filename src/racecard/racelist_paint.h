#pragma once
// How the race list's two grids paint their cells, as styles that tests read without painting.
#include "platform/ui/cellpaint.h"

class StringGridModel;

struct ListCellStyle {
    CellStyle style;
    bool onePixelIn = false; // left-aligned text starting one pixel in
};

// A cell of the race grid: columns 0-3 of a data row in the status colour (yellow for entries,
// green for race cards and provisional results), a changed post time (4) or track and distance
// (7) in red; columns 9-14 and a "中止" in column 4 centred.
ListCellStyle RcList_Cell_Style(const StringGridModel& Grid, int ACol, int ARow, CellStyle Base);
// A cell of the special-registration grid: data columns 8, 9 and the heading of 9 centred.
ListCellStyle TkList_Cell_Style(int ACol, int ARow, CellStyle Base);
// Paints a list cell by its style (the grid text offset gStgPos applied).
void Draw_ListCell(QPainter& Canvas, const QRect& Rect, const QString& Text, const ListCellStyle& Style);
