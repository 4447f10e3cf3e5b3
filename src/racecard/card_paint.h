#pragma once
// How the race card's grids paint their cells, as styles that tests read without painting.
#include "platform/ui/cellpaint.h"

class StringGridModel;

// A frame-number cell: the frame's colour, white text on frames 2 and 4, black otherwise.
void Frame_Cell_Style(CellStyle& Style, const QString& Wakuban);

// The colours of every grid that begins with the runner grid's first twelve columns, in body
// rows: column 0 in its frame colour, the weight carried (7) red when column 8 is not empty, the
// jockey (9) red when column 11 is not empty; the marks (2, 3) shrunk to fit their cells.
void Shared_Block_Style(CellStyle& Style, const StringGridModel& Grid, int ACol, int ARow);

// A cell of the runner grid, from the grid's brush for the cell (`Base`): in body rows column 0
// in its frame colour, the weight carried (7) red when it was changed (column 8 not empty), the
// jockey (9) red when he was changed (column 11 not empty); columns 0-3, 7, 16, 18, 19 and 46
// centred, 40-42 right-aligned, the others left-aligned.
CellStyle UmaList_Cell_Style(const StringGridModel& Grid, int ACol, int ARow, CellStyle Base);
