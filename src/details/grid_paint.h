#pragma once
// Cell painting of the detail and browse grids: a cell is filled with its brush from a left edge
// moved by the grid text offset, then its text is drawn on one line, vertically centred, in the
// cell's font colour and alignment, `indent` pixels in from the aligned edge. The data cells of a
// sorted column are tinted.
#include "platform/ui/stringgrid.h"

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

struct GridCellLook {
    QColor brush;
    QColor font = Qt::black;
    Qt::Alignment align = Qt::AlignLeft;
    int indent = 0;
};

// The tint of the sorted column's data cells ($EEFFE0).
QColor sortedColumnTint();

// The look of a cell before a window changes it: the grid's fixed colour for fixed cells, else
// the grid's colour, tinted in the sorted column (sortCol -1: none); black text, left-aligned.
GridCellLook Grid_Cell_Look(const StringGrid& Grid, int ACol, GridDrawState State, int sortCol = -1);

// Paints one cell. stgPos: the grid text offset of the settings (-5..5; plus moves left).
void Draw_Grid_Cell(QPainter& Canvas, const QRect& Rect, const QString& Text, const GridCellLook& Look, int stgPos);
