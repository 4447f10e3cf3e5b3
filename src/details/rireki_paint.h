#pragma once
// How the race history grid paints its cells, as styles that tests read without painting.
#include "platform/ui/cellpaint.h"

// In data rows: the place (9) and jockey (10) cells in the colour of their own text as a place,
// the time (13) red for a record (column 24 "*"), the indices (21, 22) in their index colours.
// Columns 4, 10, 11, 15 and 17 are left-aligned; 20-22 centred in the header and right-aligned
// below; 0 and 18 left-aligned in the header and centred below; the others centred.
CellStyle Rireki_Cell_Style(const StringGrid& Grid, int ACol, int ARow, GridDrawState State);
// The grid's draw-cell handler.
void Paint_Rireki_Cell(StringGrid& Grid, int ACol, int ARow, const QRect& Rect, GridDrawState State,
                       QPainter& Canvas);
